#pragma once

#include "sdk/advertising_id/AdvertisingIdInfo.h"

namespace quendle::sdk::advertising_id {

/// The platform's advertising-identifier client (on a phone: the advertising-id client of the
/// store's services, asked with the current activity, which the platform layer supplies).
class IAdvertisingIdSdk {
public:
    virtual ~IAdvertisingIdSdk() = default;

    /// Asks the platform; a synchronous call. Throws std::runtime_error when the platform cannot
    /// answer (no store services, no activity, a failing query).
    virtual AdvertisingIdInfo GetAdvertisingIdInfo() = 0;
};

}  // namespace quendle::sdk::advertising_id
