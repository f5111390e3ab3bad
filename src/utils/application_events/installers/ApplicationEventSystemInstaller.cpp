/*
 * Registers the chain that carries app pause and focus events to listeners. The first request for
 * IObjectEventsListener instantiates the template in the live scene, finds its component and hooks
 * it to the two events; the invoker then subscribes to that component. InstallBindings itself
 * creates nothing, so the scene is needed only at that first request.
 */
#include "utils/application_events/installers/ApplicationEventSystemInstaller.h"

#include <stdexcept>
#include <utility>

#include "engine/container/ContainerException.h"
#include "engine/scene/Scene.h"
#include "utils/application_events/ApplicationEventsInvoker.h"
#include "utils/application_events/ObjectEventsListener.h"

namespace quendle::utils::application_events::installers {

ApplicationEventSystemInstaller::Template ApplicationEventSystemInstaller::DefaultTemplate() {
    // Builds a fresh node per call, since the caller takes ownership of the tree.
    return [] {
        auto node = std::make_unique<engine::scene::Node>("ApplicationEventsListener");
        node->AddComponent<ObjectEventsListener>();
        return node;
    };
}

ApplicationEventSystemInstaller::ApplicationEventSystemInstaller(
    engine::events::Event<bool>& onPause, engine::events::Event<bool>& onFocus,
    Template objectEventsListener)
    : _onPause(&onPause),
      _onFocus(&onFocus),
      _objectEventsListener(std::move(objectEventsListener)) {
    if (!_objectEventsListener) {
        throw std::invalid_argument("ApplicationEventSystemInstaller: no template given");
    }
}

void ApplicationEventSystemInstaller::InstallBindings(engine::container::DiContainer& container) {
    // The factory captures copies of the template and the event pointers, not `this`, so it can
    // run after the installer is gone.
    container.Bind<IObjectEventsListener>()
        .FromMethod([makeTemplate = _objectEventsListener, pause = _onPause,
                     focus = _onFocus](const engine::container::InjectContext& request) {
            auto scene = request.Container().Resolve<engine::scene::Scene>();
            engine::scene::Node& instance = scene->Instantiate(makeTemplate(), nullptr);
            auto* component = instance.GetComponentInChildren<ObjectEventsListener>(true);
            if (component == nullptr) {
                throw engine::container::ContainerException(
                    "ApplicationEventSystemInstaller: the template '" + instance.Name() +
                    "' carries no ObjectEventsListener");
            }
            // Connected before the component is handed out, so whoever receives it gets a working
            // source. The returned pointer owns nothing but is not null, so it passes the
            // invoker's constructor check.
            component->ListenTo(*pause, *focus);
            // The screen object owns the component; the container only refers to it.
            return std::shared_ptr<IObjectEventsListener>(std::shared_ptr<void>(), component);
        })
        .AsSingle();
    container.Bind<ApplicationEventsInvoker>()
        .As<IApplicationEventsListenerCollector, engine::container::IDisposable>()
        .AsSingle();
}

}  // namespace quendle::utils::application_events::installers
