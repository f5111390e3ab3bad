#pragma once

#include <string>

namespace quendle::sdk::advertising_id {

/// The platform's answer about the device's advertising identifier.
struct AdvertisingIdInfo {
    std::string id;
    /// The player asked apps not to use the identifier for personalised advertising.
    bool isLimitAdTrackingEnabled = false;
};

}  // namespace quendle::sdk::advertising_id
