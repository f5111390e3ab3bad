#pragma once

#include <filesystem>

#include "sdk/analytics/IAnalyticsSdk.h"
#include "sdk/desktop/JsonLinesFile.h"

namespace quendle::sdk::analytics {

/// The analytics SDK on the desktop: every logged event becomes one line of
/// `<data>/sdk/analytics/events.jsonl`,
///
///   {"time":"...","event":"ad_impression","parameters":[{"name":"value","floating":0.5},
///    {"name":"currency","text":"USD"},{"name":"level","integer":3}]}
///
/// with each parameter's kind as the member name, in the order given. Main thread only.
class DesktopAnalyticsSdk final : public IAnalyticsSdk {
public:
    explicit DesktopAnalyticsSdk(const std::filesystem::path& dataFolder);

    void LogEvent(std::string_view eventName,
                  const std::vector<AnalyticsParameter>& parameters) override;

    const std::filesystem::path& EventsFile() const noexcept { return _events.Path(); }

private:
    desktop::JsonLinesFile _events;
};

}  // namespace quendle::sdk::analytics
