/*
 * Reads the "social" section over the struct's defaults and throws std::invalid_argument at the
 * first member that does not fit.
 */
#include "sdk/social/DesktopSocialSettings.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quendle::sdk::social {

namespace {

// Puts the member's name and the accepted values into the message, so the settings asset can be
// corrected from the error alone.
[[noreturn]] void Fault(std::string_view member, std::string_view expected) {
    throw std::invalid_argument("Desktop SDK settings: \"social\".\"" + std::string(member) +
                                "\" must be " + std::string(expected));
}

}  // namespace

DesktopSocialSettings DesktopSocialSettings::FromJson(const nlohmann::ordered_json& section) {
    if (!section.is_object()) {
        throw std::invalid_argument("Desktop SDK settings: \"social\" must be an object");
    }
    DesktopSocialSettings settings;
    // An absent member skips the whole block and keeps Success. A present one must match one of
    // the four names exactly, including case: "Success" is refused.
    if (const auto found = section.find("initialization"); found != section.end()) {
        const std::string text = found->is_string() ? found->get<std::string>() : "";
        if (text == "success") {
            settings.initialization = Initialization::Success;
        } else if (text == "failure") {
            settings.initialization = Initialization::Failure;
        } else if (text == "already") {
            settings.initialization = Initialization::Already;
        } else if (text == "none") {
            settings.initialization = Initialization::None;
        } else {
            Fault("initialization", "\"success\", \"failure\", \"already\" or \"none\"");
        }
    }
    if (const auto found = section.find("initDelaySeconds"); found != section.end()) {
        // is_number guards the get<double> calls after it, which would throw a different exception
        // type on a text. A delay of 0 is accepted, -0.5 is not.
        if (!found->is_number() || !std::isfinite(found->get<double>()) ||
            found->get<double>() < 0) {
            Fault("initDelaySeconds", "a number of seconds, 0 or more");
        }
        settings.initDelaySeconds = found->get<double>();
    }
    return settings;
}

}  // namespace quendle::sdk::social
