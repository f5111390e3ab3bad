#pragma once

#include <string>

#include "sdk/tracking_transparency/TrackingAuthorizationStatus.h"

namespace quendle::sdk::tracking_transparency {

/// The phone's app-tracking-transparency module: the player's tracking answer and the
/// identifier for advertising (all zeros unless tracking is authorized).
class ITrackingTransparencySdk {
public:
    virtual ~ITrackingTransparencySdk() = default;

    virtual TrackingAuthorizationStatus GetTrackingAuthorizationStatus() = 0;
    virtual std::string GetIdentifierForAdvertising() = 0;
};

}  // namespace quendle::sdk::tracking_transparency
