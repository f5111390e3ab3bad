/*
 * Turns the JSON section of the desktop Firebase simulator into a checked settings value. FromJson
 * starts from the struct's defaults and lets each member that is present overwrite its own field.
 * The first bad member throws, so a caller gets either a complete settings value or none at all.
 */
#include "sdk/firebase/DesktopFirebaseSettings.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace quendle::sdk::firebase {

namespace {

// Never returns, so callers need no else branch after it. For example, a tokenDelaySeconds of -1
// gives: "firebase"."tokenDelaySeconds" must be a number of seconds, 0 or more.
[[noreturn]] void Fault(std::string_view member, std::string_view expected) {
    throw std::invalid_argument("Desktop SDK settings: \"firebase\".\"" + std::string(member) +
                                "\" must be " + std::string(expected));
}

// The pointer refers into the section and is valid only while that JSON value lives unchanged.
// Null means the member is absent; a member written as JSON null is present and so fails the
// caller's type check.
const nlohmann::ordered_json* Member(const nlohmann::ordered_json& section, const char* name) {
    const auto found = section.find(name);
    return found == section.end() ? nullptr : &*found;
}

void ReadDelay(const nlohmann::ordered_json& section, const char* name, double& target) {
    if (const auto* value = Member(section, name)) {
        // The type test must come first, because get<double> throws the JSON library's own
        // exception on a non-number. Whole numbers pass too: 2 is read as 2.0.
        if (!value->is_number() || !std::isfinite(value->get<double>()) ||
            value->get<double>() < 0) {
            Fault(name, "a number of seconds, 0 or more");
        }
        target = value->get<double>();
    }
}

// A new status needs an entry here and its name in the Fault text of FromJson.
constexpr std::array<std::pair<std::string_view, DependencyStatus>, 8> kStatusNames{{
    {"available", DependencyStatus::Available},
    {"disabled", DependencyStatus::UnavailableDisabled},
    {"invalid", DependencyStatus::UnavailableInvalid},
    {"missing", DependencyStatus::UnavailableMissing},
    {"permission", DependencyStatus::UnavailablePermission},
    {"updating", DependencyStatus::UnavailableUpdating},
    {"update_required", DependencyStatus::UnavailableUpdateRequired},
    {"other", DependencyStatus::UnavailableOther},
}};

}  // namespace

DesktopFirebaseSettings DesktopFirebaseSettings::FromJson(const nlohmann::ordered_json& section) {
    if (!section.is_object()) {
        throw std::invalid_argument("Desktop SDK settings: \"firebase\" must be an object");
    }
    DesktopFirebaseSettings settings;
    if (const auto* status = Member(section, "dependencyStatus")) {
        const std::string text = status->is_string() ? status->get<std::string>() : "";
        bool known = false;
        for (const auto& [name, value] : kStatusNames) {
            if (text == name) {
                settings.dependencyStatus = value;
                known = true;
            }
        }
        // An unmatched text is refused instead of quietly keeping the default status.
        if (!known) {
            Fault("dependencyStatus",
                  "\"available\", \"disabled\", \"invalid\", \"missing\", \"permission\", "
                  "\"updating\", \"update_required\" or \"other\"");
        }
    }
    ReadDelay(section, "dependencyDelaySeconds", settings.dependencyDelaySeconds);
    if (const auto* message = Member(section, "appErrorMessage")) {
        if (!message->is_string()) {
            Fault("appErrorMessage", "a text");
        }
        settings.appErrorMessage = message->get<std::string>();
    }
    if (const auto* deliver = Member(section, "deliverToken")) {
        if (!deliver->is_boolean()) {
            Fault("deliverToken", "true or false");
        }
        settings.deliverToken = deliver->get<bool>();
    }
    ReadDelay(section, "tokenDelaySeconds", settings.tokenDelaySeconds);
    return settings;
}

}  // namespace quendle::sdk::firebase
