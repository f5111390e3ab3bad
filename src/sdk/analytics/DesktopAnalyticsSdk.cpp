/*
 * Turns each logged event into one JSON object and appends it to a JSON-lines file. LogEvent
 * builds the whole object in memory first, visiting each parameter's variant to choose the member
 * name that records its kind, and hands the finished line to the file object in one call.
 */
#include "sdk/analytics/DesktopAnalyticsSdk.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "sdk/desktop/SdkFolder.h"
#include "sdk/desktop/UtcTimestamp.h"

namespace quendle::sdk::analytics {

DesktopAnalyticsSdk::DesktopAnalyticsSdk(const std::filesystem::path& dataFolder)
    : _events(desktop::SdkFolder(dataFolder, "analytics") / "events.jsonl") {}

void DesktopAnalyticsSdk::LogEvent(std::string_view eventName,
                                   const std::vector<AnalyticsParameter>& parameters) {
    nlohmann::ordered_json line;
    line["time"] = desktop::UtcTimestamp();
    line["event"] = eventName;
    // Starting from an explicit array makes an event without parameters write [] rather than null.
    // The reference points into `line`, so add no further member to `line` while `list` is in use:
    // an ordered_json object may move its members when it grows.
    auto& list = line["parameters"] = nlohmann::ordered_json::array();
    for (const auto& parameter : parameters) {
        nlohmann::ordered_json entry;
        entry["name"] = parameter.name;
        std::visit(
            [&entry](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, std::int64_t>) {
                    entry["integer"] = value;
                } else if constexpr (std::is_same_v<T, double>) {
                    // JSON has no NaN or infinity; they are kept as texts.
                    if (std::isfinite(value)) {
                        entry["floating"] = value;
                    } else {
                        entry["floating"] = std::isnan(value) ? "NaN"
                                            : value > 0       ? "Infinity"
                                                              : "-Infinity";
                    }
                } else {
                    entry["text"] = value;
                }
            },
            parameter.value);
        list.push_back(std::move(entry));
    }
    _events.Append(line);
}

}  // namespace quendle::sdk::analytics
