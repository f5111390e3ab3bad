#pragma once

namespace quendle::sdk::ad_mediation {

/// What the mediation SDK reports when its initialisation has ended.
struct SdkConfiguration {
    bool isSuccessfullyInitialized = false;
};

}  // namespace quendle::sdk::ad_mediation
