#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace quendle::sdk::consent {

/// How the desktop consent simulator behaves: the "consent" member of the desktop SDK settings
/// asset. Every member is optional; a missing one keeps the default below.
///
///   "consent": {
///     "answerDelaySeconds": 0.5,     // real seconds before the information update answers
///     "informationUpdate": "answer", // "answer", "error" or "none" (the server never answers)
///     "errorMessage": "...",         // the message of the "error" answer
///     "formRequired": true,          // a form is required while no answer is stored
///     "formErrorMessage": "",        // not empty: showing the form fails with this message
///     "canRequestAds": true          // ads allowed once consent is gathered
///   }
struct DesktopConsentSettings {
    enum class InformationUpdate { Answer, Error, None };

    /// The name of the section in the desktop SDK settings asset.
    static constexpr const char* SectionName = "consent";

    double answerDelaySeconds = 0.5;
    InformationUpdate informationUpdate = InformationUpdate::Answer;
    std::string errorMessage = "The consent server could not be reached (simulated).";
    bool formRequired = true;
    std::string formErrorMessage;
    bool canRequestAds = true;

    /// Reads a section. A member of the wrong type, an unknown "informationUpdate" text or a
    /// negative or non-finite delay is a configuration fault: std::invalid_argument naming it.
    static DesktopConsentSettings FromJson(const nlohmann::ordered_json& section);
};

}  // namespace quendle::sdk::consent
