#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "sdk/tracking_transparency/ITrackingTransparencySdk.h"
#include "sdk/tracking_transparency/TrackingAuthorizationStatus.h"

namespace quendle::sdk::tracking_transparency {

/// The tracking-transparency module on the desktop, answering from the "trackingTransparency"
/// member of the desktop SDK settings asset (every member optional):
///
///   "trackingTransparency": {
///     "status": "NotDetermined",  // NotDetermined, Restricted, Denied or Authorized
///     "identifier": "..."         // the identifier for advertising when authorized
///   }
///
/// Unless authorized, the identifier reads as all zeros, as on a phone. It keeps no files.
class DesktopTrackingTransparencySdk final : public ITrackingTransparencySdk {
public:
    static constexpr const char* SectionName = "trackingTransparency";
    static constexpr const char* ZeroIdentifier = "00000000-0000-0000-0000-000000000000";

    /// Throws std::invalid_argument for a member of the wrong type or an unknown status.
    explicit DesktopTrackingTransparencySdk(const nlohmann::ordered_json& section);

    TrackingAuthorizationStatus GetTrackingAuthorizationStatus() override { return _status; }
    std::string GetIdentifierForAdvertising() override {
        return _status == TrackingAuthorizationStatus::Authorized ? _identifier : ZeroIdentifier;
    }

private:
    TrackingAuthorizationStatus _status = TrackingAuthorizationStatus::NotDetermined;
    std::string _identifier = ZeroIdentifier;
};

}  // namespace quendle::sdk::tracking_transparency
