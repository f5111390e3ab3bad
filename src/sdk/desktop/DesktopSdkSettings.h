#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>

namespace quendle::sdk::desktop {

/// The desktop SDK settings asset (`assets/configs/DesktopSdkSettings.json`): a JSON object with
/// one member per simulated SDK. Each simulator reads only its own member, so SDKs can add
/// their sections without touching the others.
class DesktopSdkSettings {
public:
    /// The asset key of the settings file.
    static constexpr std::string_view AssetKey = "DesktopSdkSettings";

    /// Parses the settings text. A text that is not a JSON object is a configuration fault:
    /// std::invalid_argument naming the problem.
    static DesktopSdkSettings Parse(std::string_view text);
    /// The same from JSON already parsed (a configuration asset read by the asset catalogue).
    static DesktopSdkSettings FromJson(nlohmann::ordered_json root);
    /// Reads and parses a settings file; std::invalid_argument when it cannot be read.
    static DesktopSdkSettings Load(const std::filesystem::path& file);

    /// The member `sdkName`, or an empty object when the file has none (the simulator then uses
    /// its defaults). A member that is not an object is a configuration fault
    /// (std::invalid_argument).
    nlohmann::ordered_json Section(std::string_view sdkName) const;

private:
    explicit DesktopSdkSettings(nlohmann::ordered_json root) : _root(std::move(root)) {}

    nlohmann::ordered_json _root;
};

}  // namespace quendle::sdk::desktop
