#pragma once

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"
#include "engine/layout/ComponentType.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "preloader/Preloader.h"

namespace quendle::preloader {

/// The first scene's installer of its preloader (field `preloader`, set in the scene). It
/// registers `IInstanceContainer<Preloader>` (and the disposable role) from a method that makes
/// a new container with the preloader attached on every request, so each requester has its own
/// slot over the same preloader and emptying one does not empty the others.
class PreloaderInstaller : public engine::scene::Component, public engine::container::IInstaller {
public:
    engine::scene::Ref<Preloader> preloader;

    static void DescribeLayout(engine::layout::ComponentType<PreloaderInstaller>& type) {
        type.Reference("preloader", &PreloaderInstaller::preloader);
    }

    void InstallBindings(engine::container::DiContainer& container) override;
};

}  // namespace quendle::preloader
