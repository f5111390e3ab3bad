#pragma once

#include <string>
#include <vector>

#include "sdk/consent/DebugGeography.h"

namespace quendle::sdk::consent {

/// Debug settings of a test consent request: a pretended region and the hashed ids of the
/// devices that get test behaviour.
struct ConsentDebugSettings {
    DebugGeography debugGeography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

}  // namespace quendle::sdk::consent
