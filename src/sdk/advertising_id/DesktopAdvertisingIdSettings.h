#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace quendle::sdk::advertising_id {

/// How the desktop advertising-id simulator answers: the "advertisingId" member of the desktop
/// SDK settings asset. Every member is optional.
///
///   "advertisingId": {
///     "identifier": "",          // empty: an identifier made once for this data folder
///     "limitAdTracking": false,  // the player's limit-ad-tracking switch
///     "error": ""                // not empty: every query fails with this message
///   }
struct DesktopAdvertisingIdSettings {
    /// The name of the section in the desktop SDK settings asset.
    static constexpr const char* SectionName = "advertisingId";

    std::string identifier;
    bool limitAdTracking = false;
    std::string error;

    /// Reads a section; a member of the wrong type is a configuration fault
    /// (std::invalid_argument naming it).
    static DesktopAdvertisingIdSettings FromJson(const nlohmann::ordered_json& section);
};

}  // namespace quendle::sdk::advertising_id
