#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "sdk/firebase/DependencyStatus.h"

namespace quendle::sdk::firebase {

/// How the desktop Firebase simulator behaves: the "firebase" member of the desktop SDK
/// settings asset. Every member is optional; a missing one keeps the default below.
///
///   "firebase": {
///     "dependencyStatus": "available",  // the check's answer: "available", "disabled",
///                                       // "invalid", "missing", "permission", "updating",
///                                       // "update_required" or "other"
///     "dependencyDelaySeconds": 0.05,   // real seconds before the check answers
///     "appErrorMessage": "",            // not empty: the app calls fail with this message
///     "deliverToken": true,             // whether a messaging token comes at all
///     "tokenDelaySeconds": 1.0          // real seconds from the first subscription to it
///   }
struct DesktopFirebaseSettings {
    /// The name of the section in the desktop SDK settings asset.
    static constexpr const char* SectionName = "firebase";

    DependencyStatus dependencyStatus = DependencyStatus::Available;
    double dependencyDelaySeconds = 0.05;
    std::string appErrorMessage;
    bool deliverToken = true;
    double tokenDelaySeconds = 1.0;

    /// Reads a section. A member of the wrong type, an unknown status or a negative or
    /// non-finite delay is a configuration fault: std::invalid_argument naming it.
    static DesktopFirebaseSettings FromJson(const nlohmann::ordered_json& section);
};

}  // namespace quendle::sdk::firebase
