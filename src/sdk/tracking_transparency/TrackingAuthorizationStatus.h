#pragma once

namespace quendle::sdk::tracking_transparency {

/// Whether the player allowed this app to track them across other companies' apps.
enum class TrackingAuthorizationStatus {
    NotDetermined = 0,
    Restricted = 1,
    Denied = 2,
    Authorized = 3,
};

}  // namespace quendle::sdk::tracking_transparency
