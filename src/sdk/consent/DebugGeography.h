#pragma once

namespace quendle::sdk::consent {

/// Which region the consent SDK pretends the device is in, for test requests.
enum class DebugGeography {
    Disabled = 0,  // the device's real region (the SDK's default)
    Eea = 1,       // inside the European Economic Area
    NotEea = 2,    // outside it
};

}  // namespace quendle::sdk::consent
