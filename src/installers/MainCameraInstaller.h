#pragma once

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"
#include "engine/layout/ComponentType.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quendle::installers {

/// The first scene's installer of its main camera (field `mainCamera`, set in the scene): an
/// `InstanceContainer<Camera>` with the camera attached, registered under its interfaces as
/// one given instance.
class MainCameraInstaller : public engine::scene::Component, public engine::container::IInstaller {
public:
    engine::scene::Ref<engine::scene::Camera> mainCamera;

    static void DescribeLayout(engine::layout::ComponentType<MainCameraInstaller>& type) {
        type.Reference("mainCamera", &MainCameraInstaller::mainCamera);
    }

    void InstallBindings(engine::container::DiContainer& container) override;
};

}  // namespace quendle::installers
