#pragma once

#include <string>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "modules/ads_service/AdElementType.h"

namespace quendle::modules::ads_service {

/// Lets the registered depended network, if any, go first. Main thread only.
class IDependedNetworkArbiter {
public:
    virtual ~IDependedNetworkArbiter() = default;

    /// Starts loading the registered network (its LoadNetwork); nothing without one.
    virtual void InitializeNetworks() = 0;
    /// Awaits the registered network's LoadAdsElement with the same arguments; completes at
    /// once without one.
    virtual engine::async::Task<void> LoadAdsElements(AdElementType type, std::string unitId,
                                                      engine::async::CancellationToken token) = 0;
};

}  // namespace quendle::modules::ads_service
