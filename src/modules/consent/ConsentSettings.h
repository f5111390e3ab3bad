#pragma once

#include <boost/describe/class.hpp>
#include <string>
#include <vector>

#include "sdk/consent/DebugGeography.h"

namespace quendle::modules::consent {

/// The consent settings, held by the consent installer's settings asset (read with field JSON;
/// the debug geography as its number).
struct ConsentSettings {
    /// Stored in the asset; not consulted (see IsTestModeEnabled).
    bool isTestModeEnabled = false;
    sdk::consent::DebugGeography debugGeography = sdk::consent::DebugGeography::Disabled;
    std::vector<std::string> testDevicesHashedId;
    bool useTimeoutLogic = true;
    float timeoutSeconds = 4.0F;

    /// Whether test requests are made: off in every build, whatever `isTestModeEnabled` holds.
    bool IsTestModeEnabled() const noexcept { return false; }
    sdk::consent::DebugGeography DebugGeography() const noexcept { return debugGeography; }
    const std::vector<std::string>& TestDevicesHashedId() const noexcept {
        return testDevicesHashedId;
    }
    bool UseTimeoutLogic() const noexcept { return useTimeoutLogic; }
    float TimeoutSeconds() const noexcept { return timeoutSeconds; }
};
BOOST_DESCRIBE_STRUCT(ConsentSettings, (),
                      (isTestModeEnabled, debugGeography, testDevicesHashedId, useTimeoutLogic,
                       timeoutSeconds))

}  // namespace quendle::modules::consent
