#pragma once

// Stand-ins for services whose own modules are not built yet, each installed where its real
// installer will be. The task that builds the real service replaces its stand-in here.

#include "common/ads_facade/IAdsServiceFacade.h"
#include "common/ads_facade/NoAdsServiceFacade.h"
#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"

namespace quendle::installers {

/// In place of the ads facade's installer: `IAdsServiceFacade` -> `NoAdsServiceFacade`.
class AdsServiceFacadeStandInInstaller final : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override {
        container.Bind<common::ads_facade::IAdsServiceFacade>()
            .To<common::ads_facade::NoAdsServiceFacade>()
            .AsSingle();
    }
};

}  // namespace quendle::installers
