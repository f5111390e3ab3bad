#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "sdk/desktop/JsonLinesFile.h"
#include "sdk/social/DesktopSocialSettings.h"
#include "sdk/social/ISocialSdk.h"

namespace quendle::sdk::social {

/// The social SDK on the desktop, behaving as its settings say (DesktopSocialSettings).
///
/// - IsInitialized: true from the start with "already", after a successful Init otherwise.
/// - Init: after `initDelaySeconds` of real time the SDK becomes initialized ("success") or
///   not ("failure") and the callback is delivered through the scheduler (Post), as the real
///   SDK answers; with "none" it never answers. A second Init while one runs is answered with
///   the first.
/// - Every call is recorded as a line of `<data>/sdk/social/calls.jsonl`, `{"time", "call"}`
///   ("init", "initialized", "initFailed", "activateApp", "activateAppIgnored").
///
/// No callback runs after the simulator is destroyed. Main thread only; Init needs a current
/// scheduler (std::logic_error otherwise).
class DesktopSocialSdk final : public ISocialSdk {
public:
    DesktopSocialSdk(DesktopSocialSettings settings, const std::filesystem::path& dataFolder);
    ~DesktopSocialSdk() override;

    DesktopSocialSdk(const DesktopSocialSdk&) = delete;
    DesktopSocialSdk& operator=(const DesktopSocialSdk&) = delete;

    bool IsInitialized() const override { return _initialized; }
    void Init(InitCompleted onInitComplete) override;
    void ActivateApp() override;

    /// How many activations the SDK accepted (while initialized).
    int ActivationCount() const noexcept { return _activations; }
    const std::filesystem::path& CallsFile() const noexcept { return _calls.Path(); }

private:
    void Record(const char* call) const;
    void OnInitEnded();

    DesktopSocialSettings _settings;
    desktop::JsonLinesFile _calls;
    bool _initialized = false;
    bool _initializing = false;
    int _activations = 0;
    std::vector<InitCompleted> _waiting;
    std::shared_ptr<DesktopSocialSdk*> _alive;
};

}  // namespace quendle::sdk::social
