#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "sdk/attribution/IAttributionSdk.h"
#include "sdk/desktop/JsonLinesFile.h"

namespace quendle::sdk::attribution {

/// The attribution SDK on the desktop. It keeps its files in `<data>/sdk/attribution/`:
///
/// - `install.json`: the attribution id, made at the first launch over a data folder and read
///   back at every later one (a file that is missing or unreadable is made anew);
/// - `events.jsonl`: one line per event received, `{"time", "event", "values"}` with the values
///   as an object in the order they were sent, or null when the event had no value map;
/// - `sdk.log`: the lines given to Log, and the SDK's own notes (init, start, debug switch).
///
/// After Start it answers the listener once with organic conversion data, delivered through the
/// scheduler (Post) as the real SDK's answer comes from another thread; without a developer key
/// it answers with a conversion failure instead. Main thread only.
class DesktopAttributionSdk final : public IAttributionSdk {
public:
    explicit DesktopAttributionSdk(std::filesystem::path dataFolder);
    ~DesktopAttributionSdk() override;

    DesktopAttributionSdk(const DesktopAttributionSdk&) = delete;
    DesktopAttributionSdk& operator=(const DesktopAttributionSdk&) = delete;

    void Init(const std::optional<std::string>& developerKey,
              const std::optional<std::string>& applicationId,
              IAttributionConversionListener* listener) override;
    void Start() override;
    void SendEvent(std::string_view eventName,
                   const std::optional<AttributionEventValues>& values) override;
    std::string GetAttributionId() override;
    void SetIsDebug(bool isDebug) override;
    void Log(std::string_view tag, std::string_view message) override;

    const std::filesystem::path& EventsFile() const noexcept { return _events.Path(); }
    bool IsStarted() const noexcept { return _started; }
    bool IsDebug() const noexcept { return _isDebug; }

private:
    std::string LoadOrCreateAttributionId();

    std::filesystem::path _folder;
    desktop::JsonLinesFile _events;
    std::optional<std::string> _attributionId;
    std::optional<std::string> _developerKey;
    std::optional<std::string> _applicationId;
    IAttributionConversionListener* _listener = nullptr;
    bool _started = false;
    bool _isDebug = false;
    bool _firstLaunch = false;
    // Callbacks posted to the scheduler check it, so none runs after the SDK is gone.
    std::shared_ptr<DesktopAttributionSdk*> _alive;
};

}  // namespace quendle::sdk::attribution
