/*
 * Fills the simulator's fixed answers from its settings section once, at construction; the getters
 * then only read them.
 */
#include "sdk/tracking_transparency/DesktopTrackingTransparencySdk.h"

#include <stdexcept>

namespace quendle::sdk::tracking_transparency {

// Members that are absent keep the initializers from the class. A throw here means that no object
// comes into being, so a half-read section is never used.
DesktopTrackingTransparencySdk::DesktopTrackingTransparencySdk(
    const nlohmann::ordered_json& section) {
    if (!section.is_object()) {
        throw std::invalid_argument(
            "Desktop SDK settings: \"trackingTransparency\" is not an object");
    }
    if (const auto status = section.find("status"); status != section.end()) {
        const std::string text = status->is_string() ? status->get<std::string>() : "";
        // The names are compared exactly, so "authorized" in lower case is refused.
        if (text == "NotDetermined") {
            _status = TrackingAuthorizationStatus::NotDetermined;
        } else if (text == "Restricted") {
            _status = TrackingAuthorizationStatus::Restricted;
        } else if (text == "Denied") {
            _status = TrackingAuthorizationStatus::Denied;
        } else if (text == "Authorized") {
            _status = TrackingAuthorizationStatus::Authorized;
        } else {
            throw std::invalid_argument(
                "Desktop SDK settings: \"trackingTransparency\".\"status\" is not a known status");
        }
    }
    if (const auto identifier = section.find("identifier"); identifier != section.end()) {
        if (!identifier->is_string()) {
            throw std::invalid_argument(
                "Desktop SDK settings: \"trackingTransparency\".\"identifier\" is not a text");
        }
        // Stored whatever the status is, and its format is not checked. The getter hands it out
        // only when the status is Authorized, so setting it alongside "Denied" has no visible
        // effect.
        _identifier = identifier->get<std::string>();
    }
}

}  // namespace quendle::sdk::tracking_transparency
