/*
 * Turns the consent section of the settings JSON into a DesktopConsentSettings value. FromJson
 * starts from the struct's defaults and overwrites a field only after its member was found and
 * passed its type check. The first bad member ends the read with an exception, so a caller gets
 * complete settings or none. Members with other names are ignored.
 */
#include "sdk/consent/DesktopConsentSettings.h"

#include <cmath>
#include <stdexcept>
#include <string_view>

namespace quendle::sdk::consent {

namespace {

// A wrong "formRequired", for example, gives: Desktop SDK settings: "consent"."formRequired" must
// be true or false.
[[noreturn]] void Fault(std::string_view member, std::string_view expected) {
    throw std::invalid_argument("Desktop SDK settings: \"consent\".\"" + std::string(member) +
                                "\" must be " + std::string(expected));
}

// Null means the member is missing and the default stays. The pointer refers into `section`, so it
// is valid only while that JSON lives unchanged. A member written as JSON null is found, and then
// fails its reader's type check.
const nlohmann::ordered_json* Member(const nlohmann::ordered_json& section, const char* name) {
    const auto found = section.find(name);
    return found == section.end() ? nullptr : &*found;
}

// There is no conversion: 1 or "true" is a fault, not true.
void ReadBool(const nlohmann::ordered_json& section, const char* name, bool& target) {
    if (const auto* value = Member(section, name)) {
        if (!value->is_boolean()) {
            Fault(name, "true or false");
        }
        target = value->get<bool>();
    }
}

void ReadText(const nlohmann::ordered_json& section, const char* name, std::string& target) {
    if (const auto* value = Member(section, name)) {
        if (!value->is_string()) {
            Fault(name, "a text");
        }
        target = value->get<std::string>();
    }
}

}  // namespace

DesktopConsentSettings DesktopConsentSettings::FromJson(const nlohmann::ordered_json& section) {
    DesktopConsentSettings settings;
    // Checked first because find() on an array or a number just reports nothing found, which would
    // pass as a section full of defaults.
    if (!section.is_object()) {
        throw std::invalid_argument("Desktop SDK settings: \"consent\" must be an object");
    }
    if (const auto* delay = Member(section, "answerDelaySeconds")) {
        // The type test must come first, as get<double>() throws the JSON library's own exception
        // on a text. Whole numbers pass too: 2 becomes 2.0. NaN needs the isfinite test because
        // NaN < 0 is false.
        if (!delay->is_number() || !std::isfinite(delay->get<double>()) ||
            delay->get<double>() < 0) {
            Fault("answerDelaySeconds", "a number of seconds, 0 or more");
        }
        settings.answerDelaySeconds = delay->get<double>();
    }
    if (const auto* update = Member(section, "informationUpdate")) {
        const std::string text = update->is_string() ? update->get<std::string>() : "";
        // The match is exact, case included: "Answer" ends in the fault below.
        if (text == "answer") {
            settings.informationUpdate = InformationUpdate::Answer;
        } else if (text == "error") {
            settings.informationUpdate = InformationUpdate::Error;
        } else if (text == "none") {
            settings.informationUpdate = InformationUpdate::None;
        } else {
            Fault("informationUpdate", "\"answer\", \"error\" or \"none\"");
        }
    }
    ReadText(section, "errorMessage", settings.errorMessage);
    ReadBool(section, "formRequired", settings.formRequired);
    ReadText(section, "formErrorMessage", settings.formErrorMessage);
    ReadBool(section, "canRequestAds", settings.canRequestAds);
    return settings;
}

}  // namespace quendle::sdk::consent
