#pragma once

#include <memory>

#include "modules/ads_service/IDependedNetwork.h"

namespace quendle::modules::ads_service {

/// Where a depended network registers itself.
class IDependedNetworkCollector {
public:
    virtual ~IDependedNetworkCollector() = default;

    /// Registers `network`, replacing the one registered before.
    virtual void AddNetwork(std::shared_ptr<IDependedNetwork> network) = 0;
};

}  // namespace quendle::modules::ads_service
