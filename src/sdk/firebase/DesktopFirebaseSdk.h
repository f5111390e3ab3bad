#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "sdk/desktop/JsonLinesFile.h"
#include "sdk/firebase/DesktopFirebaseSettings.h"
#include "sdk/firebase/IFirebaseSdk.h"

namespace quendle::sdk::firebase {

/// The Firebase SDK on the desktop, behaving as its settings say (DesktopFirebaseSettings).
///
/// - CheckAndFixDependencies answers `dependencyStatus` after `dependencyDelaySeconds` of the
///   scheduler's real time (the script driver's step under a script) from a thread of its own,
///   as the real SDK does; from the delay's end until that thread has called back, the check
///   is busy outside the loop (engine::async::BusyResources). It needs a current scheduler.
/// - SetLogLevel, SetCrashlyticsCollectionEnabled and AddTokenReceivedHandler fail with
///   std::runtime_error(`appErrorMessage`) when that is set (an app that cannot be created).
/// - The device token is made at the first launch over a data folder and kept in
///   `<data>/sdk/firebase/install.json`; `tokenDelaySeconds` after the first subscription (when
///   `deliverToken` is on) it is delivered through the scheduler (Post) to every handler.
///   RefreshToken makes a new one and delivers it at once.
/// - Calls are recorded in `<data>/sdk/firebase/calls.jsonl` (`{"time", "call", ...}`); the
///   token itself is never written there.
///
/// The destructor stops and joins the checking threads (an answer not yet given is dropped);
/// no callback runs after it. Main thread only but for the checking threads; the check and
/// token delivery need a current scheduler (std::logic_error otherwise).
class DesktopFirebaseSdk final : public IFirebaseSdk {
public:
    DesktopFirebaseSdk(DesktopFirebaseSettings settings, const std::filesystem::path& dataFolder);
    ~DesktopFirebaseSdk() override;

    DesktopFirebaseSdk(const DesktopFirebaseSdk&) = delete;
    DesktopFirebaseSdk& operator=(const DesktopFirebaseSdk&) = delete;

    void CheckAndFixDependencies(DependenciesChecked onChecked) override;
    void SetLogLevel(FirebaseLogLevel level) override;
    void SetCrashlyticsCollectionEnabled(bool enabled) override;
    std::uint64_t AddTokenReceivedHandler(TokenReceived handler) override;
    void RemoveTokenReceivedHandler(std::uint64_t id) override;

    /// Makes a new device token, keeps it and delivers it to the handlers in a later frame.
    void RefreshToken();

    const std::string& Token() const noexcept { return _token; }
    FirebaseLogLevel LogLevel() const noexcept { return _logLevel; }
    bool IsCrashlyticsCollectionEnabled() const noexcept { return _crashlyticsEnabled; }
    std::size_t TokenHandlerCount() const noexcept { return _handlers.size(); }
    const std::filesystem::path& CallsFile() const noexcept { return _calls.Path(); }

private:
    void ThrowIfAppFails(const char* call) const;
    void Record(nlohmann::ordered_json line) const;
    void LoadOrCreateToken();
    void DeliverToken();
    void StartCheckThread(DependencyStatus status, DependenciesChecked onChecked);

    DesktopFirebaseSettings _settings;
    std::filesystem::path _folder;
    desktop::JsonLinesFile _calls;
    std::string _token;
    FirebaseLogLevel _logLevel = FirebaseLogLevel::Info;
    bool _crashlyticsEnabled = false;
    bool _tokenScheduled = false;
    std::uint64_t _nextHandlerId = 1;
    std::vector<std::pair<std::uint64_t, TokenReceived>> _handlers;
    std::shared_ptr<DesktopFirebaseSdk*> _alive;

    std::mutex _stopMutex;
    bool _stopping = false;
    std::vector<std::thread> _checks;
};

}  // namespace quendle::sdk::firebase
