#pragma once

#include <string>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "modules/ads_service/AdElementType.h"

namespace quendle::modules::ads_service {

/// A second ad network that has to be brought up before the mediation loads an ad unit. Main
/// thread only.
class IDependedNetwork {
public:
    virtual ~IDependedNetwork() = default;

    virtual void Initialize() = 0;
    virtual void LoadNetwork() = 0;
    /// Completes when the network is ready for the mediation to load `unitId`.
    virtual engine::async::Task<void> LoadAdsElement(AdElementType type, std::string unitId,
                                                     engine::async::CancellationToken token) = 0;
};

}  // namespace quendle::modules::ads_service
