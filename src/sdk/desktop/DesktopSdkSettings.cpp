/*
 * Loads the settings JSON and hands out one section per SDK. Load passes the file's text to Parse,
 * and Parse passes the JSON to FromJson, so all three entries share the check that the root is an
 * object. Section relies on that check.
 */
#include "sdk/desktop/DesktopSdkSettings.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace quendle::sdk::desktop {

DesktopSdkSettings DesktopSdkSettings::Parse(std::string_view text) {
    // With exceptions switched off, bad syntax yields a discarded value, which becomes the same
    // exception type as the other faults.
    auto root = nlohmann::ordered_json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        throw std::invalid_argument("Desktop SDK settings: the text is not JSON");
    }
    return FromJson(std::move(root));
}

DesktopSdkSettings DesktopSdkSettings::FromJson(nlohmann::ordered_json root) {
    if (!root.is_object()) {
        throw std::invalid_argument("Desktop SDK settings: the text is not a JSON object");
    }
    return DesktopSdkSettings(std::move(root));
}

DesktopSdkSettings DesktopSdkSettings::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::invalid_argument("Desktop SDK settings: cannot read '" + file.string() + "'");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

// Returns a copy, so a caller can keep or change the section without affecting these settings.
nlohmann::ordered_json DesktopSdkSettings::Section(std::string_view sdkName) const {
    const auto found = _root.find(sdkName);
    if (found == _root.end()) {
        return nlohmann::ordered_json::object();
    }
    if (!found->is_object()) {
        throw std::invalid_argument("Desktop SDK settings: the member \"" + std::string(sdkName) +
                                    "\" is not an object");
    }
    return *found;
}

}  // namespace quendle::sdk::desktop
