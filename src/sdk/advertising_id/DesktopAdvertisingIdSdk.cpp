/*
 * Answers advertising-identifier queries from the settings and logs each one. A configured error
 * is logged and thrown; otherwise a configured identifier wins, and only without one is an
 * identifier taken from memory, then from device.json, then made at random. The settings are fixed
 * at construction, so the answer stays the same for the life of the object.
 */
#include "sdk/advertising_id/DesktopAdvertisingIdSdk.h"

#include <cstdint>
#include <random>
#include <stdexcept>
#include <utility>

#include "engine/files/AtomicFileWriter.h"
#include "sdk/desktop/SdkFolder.h"
#include "sdk/desktop/StoredString.h"
#include "sdk/desktop/UtcTimestamp.h"

namespace quendle::sdk::advertising_id {

namespace {

constexpr const char* kIdMember = "advertisingId";

// Advertising identifiers are random version-4 UUIDs in lower case.
std::string MakeIdentifier() {
    std::random_device device;
    // The cast comes before the shift because a 32-bit value cannot be shifted by 32; the two
    // draws fill the high and low halves of the seed.
    std::mt19937_64 random((static_cast<std::uint64_t>(device()) << 32) ^ device());
    std::uniform_int_distribution<int> nibble(0, 15);
    constexpr const char* digits = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) {
        int value = nibble(random);
        if (i == 12) {
            value = 4;
        } else if (i == 16) {
            // Maps the draw onto 8, 9, a or b, the digits a version-4 UUID allows here: a draw of
            // 13 gives 8 + 1 = 9.
            value = 8 + value % 4;
        }
        // The dash goes in before digits 8, 12, 16 and 20, which gives groups of 8-4-4-4-12 and 36
        // characters in all.
        if (i == 8 || i == 12 || i == 16 || i == 20) {
            id.push_back('-');
        }
        id.push_back(digits[value]);
    }
    return id;
}

template <class T>
T Member(const nlohmann::ordered_json& section, const char* name, T fallback) {
    const auto found = section.find(name);
    // An explicit null counts as an absent member, so neither is a fault.
    if (found == section.end() || found->is_null()) {
        return fallback;
    }
    // The library's exception is turned into std::invalid_argument so that the message names the
    // faulty member.
    try {
        return found->get<T>();
    } catch (const nlohmann::json::exception&) {
        throw std::invalid_argument(std::string("Desktop SDK settings: \"advertisingId\".\"") +
                                    name + "\" has the wrong type");
    }
}

}  // namespace

DesktopAdvertisingIdSettings DesktopAdvertisingIdSettings::FromJson(
    const nlohmann::ordered_json& section) {
    DesktopAdvertisingIdSettings settings;
    if (!section.is_object()) {
        throw std::invalid_argument("Desktop SDK settings: \"advertisingId\" is not an object");
    }
    settings.identifier = Member<std::string>(section, "identifier", {});
    settings.limitAdTracking = Member<bool>(section, "limitAdTracking", false);
    settings.error = Member<std::string>(section, "error", {});
    return settings;
}

DesktopAdvertisingIdSdk::DesktopAdvertisingIdSdk(DesktopAdvertisingIdSettings settings,
                                                 const std::filesystem::path& dataFolder)
    : _settings(std::move(settings)),
      _folder(desktop::SdkFolder(dataFolder, "advertising_id")),
      _requests(_folder / "requests.jsonl") {}

AdvertisingIdInfo DesktopAdvertisingIdSdk::GetAdvertisingIdInfo() {
    auto line = nlohmann::ordered_json::object();
    line["time"] = desktop::UtcTimestamp();
    if (!_settings.error.empty()) {
        line["error"] = _settings.error;
        // Logged before the throw, so a failed query leaves its line too.
        _requests.Append(line);
        throw std::runtime_error(_settings.error);
    }
    AdvertisingIdInfo info;
    // With a configured identifier device.json is neither read nor written, so a stored one comes
    // back once the setting is emptied.
    info.id = _settings.identifier.empty() ? LoadOrCreateIdentifier() : _settings.identifier;
    info.isLimitAdTrackingEnabled = _settings.limitAdTracking;
    line["id"] = info.id;
    line["limitAdTracking"] = info.isLimitAdTrackingEnabled;
    _requests.Append(line);
    return info;
}

std::string DesktopAdvertisingIdSdk::LoadOrCreateIdentifier() {
    if (_identifier) {
        return *_identifier;
    }
    const std::filesystem::path file = _folder / "device.json";
    if (auto stored = desktop::StoredString(file, kIdMember)) {
        _identifier = std::move(stored);
        return *_identifier;
    }
    // Kept in memory before the write, so later queries agree with this one even if storing fails.
    _identifier = MakeIdentifier();
    auto json = nlohmann::ordered_json::object();
    json[kIdMember] = *_identifier;
    std::error_code error;
    // The error is not examined: without the folder the write below has nowhere to go, and that
    // outcome is accepted.
    std::filesystem::create_directories(_folder, error);
    const engine::files::AtomicFileWriter writer;
    // Not kept: the identifier still holds for this run, and the next run makes a new one, as
    // a phone whose advertising identifier was reset.
    (void)writer.Write(file, json.dump(2) + "\n");
    return *_identifier;
}

}  // namespace quendle::sdk::advertising_id
