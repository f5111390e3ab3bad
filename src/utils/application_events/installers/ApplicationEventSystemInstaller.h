#pragma once

#include <functional>
#include <memory>

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"
#include "engine/events/Event.h"
#include "engine/scene/Node.h"

namespace quendle::utils::application_events::installers {

/// The application-events system: `IObjectEventsListener` as the ObjectEventsListener component
/// of a new instance of the template, made when first requested in the live scene
/// (engine::scene::Scene must be registered) and following the given pause and focus
/// notifications (the app loop's OnPause and OnFocus); then `ApplicationEventsInvoker` as one
/// instance under IApplicationEventsListenerCollector and the disposable role.
///
/// The component belongs to its screen object, which survives scene changes and lives until
/// the scene is torn down, after the container that hands it out.
class ApplicationEventSystemInstaller final : public engine::container::IInstaller {
public:
    /// Makes a detached tree that carries an ObjectEventsListener component somewhere in it.
    using Template = std::function<std::unique_ptr<engine::scene::Node>()>;

    /// The default template: one node "ApplicationEventsListener" with the component.
    static Template DefaultTemplate();

    /// The events are not owned and must outlive the component (the app loop's do).
    ApplicationEventSystemInstaller(engine::events::Event<bool>& onPause,
                                    engine::events::Event<bool>& onFocus,
                                    Template objectEventsListener = DefaultTemplate());

    void InstallBindings(engine::container::DiContainer& container) override;

private:
    engine::events::Event<bool>* _onPause;
    engine::events::Event<bool>* _onFocus;
    Template _objectEventsListener;
};

}  // namespace quendle::utils::application_events::installers
