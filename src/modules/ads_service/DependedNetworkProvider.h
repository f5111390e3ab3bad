#pragma once

#include <memory>
#include <string>

#include "modules/ads_service/IDependedNetworkArbiter.h"
#include "modules/ads_service/IDependedNetworkCollector.h"

namespace quendle::modules::ads_service {

/// The single slot for a depended network: the collector fills it, the arbiter consults it.
/// None is registered in this product, so the arbiter passes every load straight through.
class DependedNetworkProvider final : public IDependedNetworkArbiter,
                                      public IDependedNetworkCollector {
public:
    void AddNetwork(std::shared_ptr<IDependedNetwork> network) override;
    void InitializeNetworks() override;
    engine::async::Task<void> LoadAdsElements(AdElementType type, std::string unitId,
                                              engine::async::CancellationToken token) override;

private:
    std::shared_ptr<IDependedNetwork> _dependedNetwork;
};

}  // namespace quendle::modules::ads_service
