#pragma once

#include <string>

namespace quendle::sdk::ad_mediation {

/// What the mediation SDK tells about one loaded or shown ad.
struct AdInfo {
    /// The ad unit the ad belongs to.
    std::string adUnitIdentifier;
    /// The format's label as the SDK writes it: "BANNER", "MREC", "INTER" or "REWARDED".
    std::string adFormat;
    /// The ad network that filled the request.
    std::string networkName;
    /// The revenue of one impression of this ad, in US dollars.
    double revenue = 0.0;
};

}  // namespace quendle::sdk::ad_mediation
