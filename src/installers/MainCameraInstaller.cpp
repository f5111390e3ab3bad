/*
 * Publishes the scene's main camera to the container through a slot object that consumers read by
 * interface.
 */
#include "installers/MainCameraInstaller.h"

#include <memory>

#include "engine/container/IDisposable.h"
#include "utils/instance_container/IInstanceContainer.h"
#include "utils/instance_container/InstanceContainer.h"

namespace quendle::installers {

void MainCameraInstaller::InstallBindings(engine::container::DiContainer& container) {
    using utils::instance_container::IInstanceContainer;
    using utils::instance_container::InstanceContainer;
    auto slot = std::make_shared<InstanceContainer<engine::scene::Camera>>();
    // Without a camera the slot is still bound, only empty, so consumers must be ready to find no
    // instance in it.
    if (engine::scene::Camera* camera = mainCamera.Get()) {
        // The slot's own disposal (by the container at teardown) empties it.
        (void)slot->Attach(*camera);
    }
    // Both interfaces lead to the same slot, so disposing it clears the very object that consumers
    // hold.
    container.Bind<InstanceContainer<engine::scene::Camera>>()
        .As<IInstanceContainer<engine::scene::Camera>, engine::container::IDisposable>()
        .FromInstance(slot);
}

}  // namespace quendle::installers
