#pragma once

#include "common/ads_facade/AdsEventProviderBootstrap.h"
#include "common/ads_facade/AdsServiceFacade.h"
#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"

namespace quendle::common::ads_facade::installers {

/// IAdsServiceFacade -> AdsServiceFacade, then AdsEventProviderBootstrap under its interfaces
/// (modules::ads_service::IAdsEventsProvider and the bootstrap initializer role), both single.
/// Needs the ads service (modules::ads_service::IAdsService), the remote configuration service and
/// the preference store.
class AdsServiceFacadeInstaller final : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override {
        container.Bind<IAdsServiceFacade>().To<AdsServiceFacade>().AsSingle();
        container.Bind<AdsEventProviderBootstrap>()
            .As<modules::ads_service::IAdsEventsProvider,
                bootstrap::abstractions::IBootstrapInitialize>()
            .AsSingle();
    }
};

}  // namespace quendle::common::ads_facade::installers
