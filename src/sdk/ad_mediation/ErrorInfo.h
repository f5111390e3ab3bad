#pragma once

#include <string>

namespace quendle::sdk::ad_mediation {

/// Why a load or a display failed, as the mediation SDK reports it.
struct ErrorInfo {
    /// The SDK's error code (204: no fill, -1009: no network connection, -4205: the ad failed to
    /// display, -23: another full-screen ad is showing, -24: the ad was not ready).
    int code = 0;
    std::string message;
};

}  // namespace quendle::sdk::ad_mediation
