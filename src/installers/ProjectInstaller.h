#pragma once

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"
#include "engine/scene/Component.h"

namespace quendle::installers {

/// The scene context's installer of the application's own services. It installs, in this
/// order: the state machine, the root flow (with the start-up sequence), the main menu, the
/// asset provider, the level flow's states, the loading screen's hook factory, the logging hook
/// factory, the player's progress, the storage, the settings area, the advertising identifier,
/// the generic popup, the cleanup, the game configuration, the user-data deletion, the cheat
/// redirector, the level and login events and the ads facade. The ads facade needs the ads
/// service, which the scene context's asset installer "ApplovinAdsServiceInstaller" registers.
class ProjectInstaller : public engine::scene::Component, public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override;
};

}  // namespace quendle::installers
