#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace quendle::sdk::ad_mediation {

/// How the desktop ad-mediation simulator behaves: the "adMediation" member of the desktop SDK
/// settings asset. Every member is optional; a missing one keeps the default below.
///
///   "adMediation": {
///     "initializationDelaySeconds": 1.5,  // real seconds from InitializeSdk to its callback
///     "randomSeed": 0,                    // fill and display draws; 0: a new seed every launch
///     "interstitial": {
///       "loadLatencySeconds": 2.0,        // real seconds from a load request to its answer
///       "fillRate": 0.9,                  // chance that a load is filled (0..1)
///       "noFillErrorCode": 204,           // the code of a load that was not filled
///       "displayFailureRate": 0.0,        // chance that showing a ready ad fails (0..1)
///       "displayErrorCode": -4205,        // the code of such a display failure
///       "ads": [ { "networkName": "...", "revenue": 0.012 } ]  // used in turn, one per load
///     },
///     "rewarded": { ...the same..., "rewardCountdownSeconds": 5, "rewardLabel": "coins",
///                   "rewardAmount": 1 },
///     "banner": { ...the same (no display failures)... }
///   }
struct DesktopAdMediationSettings {
    /// One ad the simulated networks can fill a request with.
    struct Ad {
        std::string networkName;
        double revenue = 0.0;
    };

    /// The behaviour of one ad format.
    struct Format {
        double loadLatencySeconds = 1.0;
        double fillRate = 1.0;
        int noFillErrorCode = 204;
        double displayFailureRate = 0.0;
        int displayErrorCode = -4205;
        std::vector<Ad> ads;
    };

    /// The name of the section in the desktop SDK settings asset.
    static constexpr const char* SectionName = "adMediation";

    double initializationDelaySeconds = 1.0;
    std::uint32_t randomSeed = 0;
    Format interstitial = DefaultFormat("Desktop Interstitial Network", 0.012);
    Format rewarded = DefaultFormat("Desktop Video Network", 0.025);
    Format banner = DefaultFormat("Desktop Banner Network", 0.0015);
    // Read from the "rewarded" member: how long a rewarded ad must stay on screen before its
    // reward is granted, and what the reward is.
    double rewardCountdownSeconds = 5.0;
    std::string rewardLabel = "coins";
    int rewardAmount = 1;

    /// Reads a section. A member of the wrong type, a rate outside 0..1, a negative or
    /// non-finite number of seconds or revenue, or an empty "ads" list is a configuration fault:
    /// std::invalid_argument naming the member.
    static DesktopAdMediationSettings FromJson(const nlohmann::ordered_json& section);

private:
    static Format DefaultFormat(std::string networkName, double revenue) {
        Format format;
        format.ads.push_back(Ad{std::move(networkName), revenue});
        return format;
    }
};

}  // namespace quendle::sdk::ad_mediation
