/*
 * Installs a factory that looks up the scene's preloader only when a slot is requested, not at
 * installation.
 */
#include "preloader/PreloaderInstaller.h"

#include <memory>

#include "engine/container/IDisposable.h"
#include "utils/instance_container/IInstanceContainer.h"
#include "utils/instance_container/InstanceContainer.h"

namespace quendle::preloader {

void PreloaderInstaller::InstallBindings(engine::container::DiContainer& container) {
    using utils::instance_container::IInstanceContainer;
    using utils::instance_container::InstanceContainer;
    container.Bind<InstanceContainer<Preloader>>()
        .As<IInstanceContainer<Preloader>, engine::container::IDisposable>()
        .FromMethod([scenePreloader = preloader] {
            auto slot = std::make_shared<InstanceContainer<Preloader>>();
            // If the preloader is gone by the time of the request, the requester gets an empty
            // slot instead of an error.
            if (Preloader* live = scenePreloader.Get()) {
                // The slot's own disposal empties it; the attachment's disposable is not needed.
                (void)slot->Attach(*live);
            }
            return slot;
        })
        .AsTransient();
}

}  // namespace quendle::preloader
