/*
 * Simulates an ad-mediation SDK with timers, random draws and a presenter. A load starts a timer;
 * when it ends, FinishLoad settles the outcome and moves the unit from Loading to Ready or back to
 * Idle. Showing a ready ad hands it to the presenter, whose events come back as closures and lead
 * to more callbacks. Unit state changes first, then Deliver queues the matching event on the
 * callback thread, so handlers run apart from the code that caused them. Start-up has to finish
 * before a load does, or that load fails.
 */
#include "sdk/ad_mediation/DesktopAdMediationSdk.h"

#include <stdexcept>
#include <utility>

#include "engine/async/Delay.h"
#include "engine/async/Forget.h"
#include "engine/async/Scheduler.h"
#include "sdk/desktop/SdkFolder.h"
#include "sdk/desktop/UtcTimestamp.h"

namespace quendle::sdk::ad_mediation {

namespace {

// Error codes as the real SDK numbers them.
constexpr int kNoNetwork = -1009;
constexpr int kNotInitialized = -5601;
constexpr int kFullscreenAlreadyShowing = -23;
constexpr int kNotReady = -24;

// The parameters are taken by value because the coroutine outlives the call to After: its frame
// has to own the token and the action while the delay runs. A reference to the caller's closure
// would dangle at the first suspension.
engine::async::Task<void> RunAfter(double seconds, engine::async::CancellationToken token,
                                   std::function<void()> action) {
    co_await engine::async::DelayRealtime(seconds, token);
    action();
}

// Called by the operations that start a timer, before they record or change anything, so a refused
// call leaves no line in the calls file and no half-started unit.
void RequireScheduler(const char* operation) {
    if (engine::async::Scheduler::TryCurrent() == nullptr) {
        throw std::logic_error(std::string("DesktopAdMediationSdk::") + operation +
                               ": no scheduler is current");
    }
}

const char* PositionName(AdViewPosition position) {
    return position == AdViewPosition::TopCenter ? "TopCenter" : "BottomCenter";
}

}  // namespace

// The seed is read from _settings and not from the parameter, which has been moved from by then;
// this relies on _settings being declared before _random. A nonzero seed makes the sequence of
// draws repeatable, while 0 takes one from std::random_device.
DesktopAdMediationSdk::DesktopAdMediationSdk(DesktopAdMediationSettings settings,
                                             const std::filesystem::path& dataFolder,
                                             std::shared_ptr<IAdPresenter> presenter,
                                             std::function<bool()> isNetworkReachable)
    : _settings(std::move(settings)),
      _calls(desktop::SdkFolder(dataFolder, "ad_mediation") / "calls.jsonl"),
      _presenter(std::move(presenter)),
      _isNetworkReachable(std::move(isNetworkReachable)),
      _random(_settings.randomSeed != 0 ? _settings.randomSeed : std::random_device{}()),
      _alive(std::make_shared<bool>(true)) {
    if (!_presenter) {
        throw std::invalid_argument("DesktopAdMediationSdk: an ad presenter is required");
    }
}

DesktopAdMediationSdk::~DesktopAdMediationSdk() {
    // The presenter is shared and may outlive this object, still holding closures that capture
    // `this`. Expiring _alive first turns those closures into no-ops, even if hiding a banner
    // below sets one off. Cancelling _lifetime then stops the pending start-up and load timers.
    _alive.reset();
    _lifetime.Cancel();
    for (const auto& [id, unit] : _units) {
        if (unit.onScreen) {
            _presenter->HideBanner();  // the banner view goes with the SDK
        }
    }
}

// --- privacy and start-up ---------------------------------------------------------------

void DesktopAdMediationSdk::SetHasUserConsent(bool hasUserConsent) {
    Record({{"call", "SetHasUserConsent"}, {"hasUserConsent", hasUserConsent}});
}

void DesktopAdMediationSdk::SetSdkKey(const std::string& sdkKey) {
    _sdkKey = sdkKey;
    // The key is a setting of the studio's account: only whether one was given is recorded.
    Record({{"call", "SetSdkKey"}, {"sdkKeyGiven", !sdkKey.empty()}});
}

void DesktopAdMediationSdk::SetUserId(const std::string& userId) {
    Record({{"call", "SetUserId"}, {"userId", userId}});
}

void DesktopAdMediationSdk::SetIsAgeRestrictedUser(bool isAgeRestrictedUser) {
    Record({{"call", "SetIsAgeRestrictedUser"}, {"isAgeRestrictedUser", isAgeRestrictedUser}});
}

void DesktopAdMediationSdk::InitializeSdk() {
    RequireScheduler("InitializeSdk");
    Record({{"call", "InitializeSdk"}});
    // A repeated call is recorded but starts no second timer, so the initialized event is raised
    // once at most.
    if (_initializing || _initialized) {
        return;
    }
    _initializing = true;
    After(_settings.initializationDelaySeconds, [this] {
        _initializing = false;
        _initialized = true;
        // The key is looked at when the delay ends, not when InitializeSdk is called, so a key set
        // in between still counts. Only whether it is empty goes into the configuration.
        const SdkConfiguration configuration{!_sdkKey.empty()};
        Deliver([configuration](AdMediationCallbacks& callbacks) {
            callbacks.Sdk.OnSdkInitializedEvent.Raise(configuration);
        });
    });
}

// --- banner -----------------------------------------------------------------------------

void DesktopAdMediationSdk::CreateBanner(const std::string& adUnitId, AdViewPosition position) {
    RequireScheduler("CreateBanner");
    Record(
        {{"call", "CreateBanner"}, {"adUnitId", adUnitId}, {"position", PositionName(position)}});
    // Throws if the id already belongs to another format. The call has been recorded by then, so
    // the calls file shows the attempt.
    Unit& unit = UnitOf(adUnitId, Format::Banner);
    if (unit.onScreen) {
        _presenter->HideBanner();
    }
    // A new banner view: hidden, loading, its old load forgotten.
    unit.generation += 1;
    // The generation has just gone up, which is what lets StartLoad begin at once even if an
    // earlier load of this unit is still waiting. Clearing wantsShown means the game has to call
    // ShowBanner again for the new view.
    unit.position = position;
    unit.state = UnitState::Idle;
    unit.wantsShown = false;
    unit.onScreen = false;
    StartLoad(adUnitId, unit);
}

void DesktopAdMediationSdk::SetBannerExtraParameter(const std::string& adUnitId,
                                                    const std::string& key,
                                                    const std::string& value) {
    Record({{"call", "SetBannerExtraParameter"},
            {"adUnitId", adUnitId},
            {"key", key},
            {"value", value}});
    // Parameters are kept only for a unit that already exists; one set before CreateBanner is
    // recorded and then dropped.
    if (const auto found = _units.find(adUnitId); found != _units.end()) {
        found->second.extraParameters[key] = value;
    }
}

void DesktopAdMediationSdk::ShowBanner(const std::string& adUnitId) {
    Record({{"call", "ShowBanner"}, {"adUnitId", adUnitId}});
    const auto found = _units.find(adUnitId);
    if (found == _units.end() || found->second.format != Format::Banner) {
        return;  // no banner was created for the unit
    }
    Unit& unit = found->second;
    // The wish is remembered even when the ad is not loaded yet: FinishLoad reads it and puts the
    // banner up on arrival.
    unit.wantsShown = true;
    // The onScreen test keeps a repeated ShowBanner from presenting the banner twice and raising a
    // second paid event. A banner stays Ready while it is up, so hiding and showing it again
    // reuses the same ad.
    if (unit.state == UnitState::Ready && !unit.onScreen) {
        PutUpBanner(adUnitId, unit);
    }
}

void DesktopAdMediationSdk::HideBanner(const std::string& adUnitId) {
    Record({{"call", "HideBanner"}, {"adUnitId", adUnitId}});
    const auto found = _units.find(adUnitId);
    if (found == _units.end() || found->second.format != Format::Banner) {
        return;
    }
    Unit& unit = found->second;
    // Cleared even when nothing is on screen, so a banner hidden while loading does not appear
    // when its load ends.
    unit.wantsShown = false;
    if (unit.onScreen) {
        unit.onScreen = false;
        _presenter->HideBanner();
    }
}

// --- interstitial and rewarded ------------------------------------------------------------

void DesktopAdMediationSdk::LoadInterstitial(const std::string& adUnitId) {
    RequireScheduler("LoadInterstitial");
    Record({{"call", "LoadInterstitial"}, {"adUnitId", adUnitId}});
    Unit& unit = UnitOf(adUnitId, Format::Interstitial);
    if (unit.state == UnitState::Idle) {
        StartLoad(adUnitId, unit);
    }
}

bool DesktopAdMediationSdk::IsInterstitialReady(const std::string& adUnitId) {
    // Looks the unit up without UnitOf, so a query neither creates a unit nor throws for an id of
    // another format. It is not recorded either.
    const auto found = _units.find(adUnitId);
    return found != _units.end() && found->second.format == Format::Interstitial &&
           found->second.state == UnitState::Ready;
}

void DesktopAdMediationSdk::ShowInterstitial(const std::string& adUnitId,
                                             const std::optional<std::string>& placement,
                                             const std::optional<std::string>& customData) {
    // A missing placement or custom data is written as JSON null, which keeps it distinct from an
    // empty string. Both values go to the calls file only; ShowFullscreen does not receive them.
    Record({{"call", "ShowInterstitial"},
            {"adUnitId", adUnitId},
            {"placement", placement ? nlohmann::ordered_json(*placement) : nullptr},
            {"customData", customData ? nlohmann::ordered_json(*customData) : nullptr}});
    ShowFullscreen(adUnitId, Format::Interstitial);
}

void DesktopAdMediationSdk::LoadRewardedAd(const std::string& adUnitId) {
    RequireScheduler("LoadRewardedAd");
    Record({{"call", "LoadRewardedAd"}, {"adUnitId", adUnitId}});
    Unit& unit = UnitOf(adUnitId, Format::Rewarded);
    if (unit.state == UnitState::Idle) {
        StartLoad(adUnitId, unit);
    }
}

bool DesktopAdMediationSdk::IsRewardedAdReady(const std::string& adUnitId) {
    const auto found = _units.find(adUnitId);
    return found != _units.end() && found->second.format == Format::Rewarded &&
           found->second.state == UnitState::Ready;
}

void DesktopAdMediationSdk::ShowRewardedAd(const std::string& adUnitId,
                                           const std::optional<std::string>& placement,
                                           const std::optional<std::string>& customData) {
    Record({{"call", "ShowRewardedAd"},
            {"adUnitId", adUnitId},
            {"placement", placement ? nlohmann::ordered_json(*placement) : nullptr},
            {"customData", customData ? nlohmann::ordered_json(*customData) : nullptr}});
    ShowFullscreen(adUnitId, Format::Rewarded);
}

// --- inside -----------------------------------------------------------------------------

const DesktopAdMediationSettings::Format& DesktopAdMediationSdk::SettingsOf(Format format) const {
    // Rewarded leaves the switch for the final return, so every path yields a value. A format
    // added to the enum would get the rewarded settings until it has a case here.
    switch (format) {
        case Format::Banner:
            return _settings.banner;
        case Format::Interstitial:
            return _settings.interstitial;
        case Format::Rewarded:
            break;
    }
    return _settings.rewarded;
}

DesktopAdMediationSdk::Unit& DesktopAdMediationSdk::UnitOf(const std::string& adUnitId,
                                                           Format format) {
    // The first use of an id fixes its format, since units are never erased. References into the
    // std::map stay valid when other units are added, so callers may hold on to the result.
    auto [found, added] = _units.try_emplace(adUnitId);
    if (added) {
        found->second.format = format;
    } else if (found->second.format != format) {
        // One ad unit serves one format in the real SDK; a unit id used for two formats is a
        // configuration fault of the game.
        throw std::invalid_argument("DesktopAdMediationSdk: the ad unit \"" + adUnitId +
                                    "\" is used for two ad formats");
    }
    return found->second;
}

void DesktopAdMediationSdk::Record(nlohmann::ordered_json line) {
    nlohmann::ordered_json stamped;
    stamped["time"] = desktop::UtcTimestamp();
    // The time is put in first because ordered_json keeps insertion order, so every line starts
    // with it. Values are moved out of `line`, which is this function's own copy.
    for (auto& [key, value] : line.items()) {
        stamped[key] = std::move(value);
    }
    _calls.Append(stamped);
}

void DesktopAdMediationSdk::StartLoad(const std::string& adUnitId, Unit& unit) {
    unit.state = UnitState::Loading;
    // The timer carries the id and the generation instead of a reference to the unit, so
    // FinishLoad can tell whether its load is still the current one. Example: a banner created
    // twice in quick succession has loads of generations 1 and 2; when the first ends, 1 differs
    // from 2 and it is ignored, though the state is Loading for both.
    const std::uint64_t generation = unit.generation;
    After(SettingsOf(unit.format).loadLatencySeconds,
          [this, adUnitId, generation] { FinishLoad(adUnitId, generation); });
}

void DesktopAdMediationSdk::FinishLoad(const std::string& adUnitId, std::uint64_t generation) {
    const auto found = _units.find(adUnitId);
    if (found == _units.end() || found->second.generation != generation ||
        found->second.state != UnitState::Loading) {
        return;
    }
    Unit& unit = found->second;
    const Format format = unit.format;
    std::optional<ErrorInfo> error;
    // Conditions are judged when the latency has passed, not when the load was asked for. With the
    // default delays of 1 second, a load requested 0.5 seconds after InitializeSdk ends at 1.5 and
    // finds the SDK initialized at 1.0. The order matters for a fixed seed too: a load that fails
    // for start-up or network takes no random draw.
    if (!_initialized) {
        error = ErrorInfo{kNotInitialized, "The SDK has not been initialized (simulated)."};
    } else if (_isNetworkReachable && !_isNetworkReachable()) {
        error = ErrorInfo{kNoNetwork, "No network connection (simulated)."};
    } else if (!Draw(SettingsOf(format).fillRate)) {
        error = ErrorInfo{SettingsOf(format).noFillErrorCode, "No fill (simulated)."};
    }
    if (error) {
        // Back to Idle before the event is queued, so a handler's request to load again is not
        // ignored as a load in progress.
        unit.state = UnitState::Idle;
        Deliver([adUnitId, format, error = *error](AdMediationCallbacks& callbacks) {
            switch (format) {
                case Format::Banner:
                    callbacks.Banner.OnAdLoadFailedEvent.Raise(adUnitId, error);
                    break;
                case Format::Interstitial:
                    callbacks.Interstitial.OnAdLoadFailedEvent.Raise(adUnitId, error);
                    break;
                case Format::Rewarded:
                    callbacks.Rewarded.OnAdLoadFailedEvent.Raise(adUnitId, error);
                    break;
            }
        });
        return;
    }
    const auto& ads = SettingsOf(format).ads;
    // The position is kept per format, not per unit, and only a filled load advances it. With
    // three ads, successive fills take indexes 0, 1, 2 and then 0 again. The list must not be
    // empty, as the modulo divides by its size.
    std::size_t& next = _nextAd[format];
    const DesktopAdMediationSettings::Ad& filled = ads[next % ads.size()];
    next = (next + 1) % ads.size();
    // Indexed by the numeric value of Format, so the labels must stay in the order of the enum.
    static constexpr const char* Labels[] = {"BANNER", "INTER", "REWARDED"};
    unit.ad =
        AdInfo{adUnitId, Labels[static_cast<int>(format)], filled.networkName, filled.revenue};
    unit.state = UnitState::Ready;
    Deliver([adUnitId, format, ad = unit.ad](AdMediationCallbacks& callbacks) {
        switch (format) {
            case Format::Banner:
                callbacks.Banner.OnAdLoadedEvent.Raise(adUnitId, ad);
                break;
            case Format::Interstitial:
                callbacks.Interstitial.OnAdLoadedEvent.Raise(adUnitId, ad);
                break;
            case Format::Rewarded:
                callbacks.Rewarded.OnAdLoadedEvent.Raise(adUnitId, ad);
                break;
        }
    });
    // Done after the loaded event is queued, so the game hears of the load before the revenue that
    // PutUpBanner reports.
    if (format == Format::Banner && unit.wantsShown) {
        PutUpBanner(adUnitId, unit);
    }
}

void DesktopAdMediationSdk::ShowFullscreen(const std::string& adUnitId, Format format) {
    const bool rewarded = format == Format::Rewarded;
    const auto displayFailed = [this, adUnitId, rewarded](ErrorInfo error, AdInfo ad) {
        Deliver([adUnitId, rewarded, error = std::move(error),
                 ad = std::move(ad)](AdMediationCallbacks& callbacks) {
            if (rewarded) {
                callbacks.Rewarded.OnAdDisplayFailedEvent.Raise(adUnitId, error, ad);
            } else {
                callbacks.Interstitial.OnAdDisplayFailedEvent.Raise(adUnitId, error, ad);
            }
        });
    };
    // Readiness is checked before the full-screen slot, which decides the error code. While unit A
    // is showing, a second show of A gets -24, because its state is Showing; a show of another
    // unit B that is ready gets -23.
    const auto found = _units.find(adUnitId);
    if (found == _units.end() || found->second.format != format ||
        found->second.state != UnitState::Ready) {
        displayFailed(ErrorInfo{kNotReady, "The ad is not ready (simulated)."},
                      AdInfo{adUnitId, rewarded ? "REWARDED" : "INTER", "", 0.0});
        return;
    }
    Unit& unit = found->second;
    // The unit stays Ready here, so its ad can still be shown once the other one has closed.
    if (_fullscreenShowing) {
        displayFailed(
            ErrorInfo{kFullscreenAlreadyShowing, "Another full-screen ad is showing (simulated)."},
            unit.ad);
        return;
    }
    if (Draw(SettingsOf(format).displayFailureRate)) {
        unit.state = UnitState::Idle;  // a failed display uses the ad up
        displayFailed(
            ErrorInfo{SettingsOf(format).displayErrorCode, "The ad failed to display (simulated)."},
            unit.ad);
        return;
    }
    // Both marks are set before the presenter is called, so that a close reported from within that
    // call is not overwritten afterwards.
    unit.state = UnitState::Showing;
    _fullscreenShowing = adUnitId;
    const AdInfo ad = unit.ad;

    PresentedAd presented;
    presented.isRewarded = rewarded;
    presented.adUnitIdentifier = adUnitId;
    presented.networkName = ad.networkName;
    presented.revenue = ad.revenue;
    if (rewarded) {
        presented.rewardCountdownSeconds = _settings.rewardCountdownSeconds;
        // With the default settings this reads "1 coins": the label is used as it stands, without
        // adapting it to the amount.
        presented.rewardText = std::to_string(_settings.rewardAmount) + " " + _settings.rewardLabel;
    }
    // The closures hold a weak pointer and test it before they touch `this`, since the presenter
    // may call them after the SDK is gone.
    std::weak_ptr<bool> alive = _alive;
    IAdPresenter::FullscreenEvents events;
    events.onClicked = [this, alive, adUnitId, rewarded, ad] {
        if (alive.expired() || !rewarded) {
            return;  // the game listens to clicks on rewarded ads only
        }
        Deliver([adUnitId, ad](AdMediationCallbacks& callbacks) {
            callbacks.Rewarded.OnAdClickedEvent.Raise(adUnitId, ad);
        });
    };
    // For an interstitial onRewardGranted stays unset. The reward is copied in now, in the same
    // amount and label that the presenter is given to display.
    if (rewarded) {
        const Reward reward{_settings.rewardLabel, _settings.rewardAmount};
        events.onRewardGranted = [this, alive, adUnitId, ad, reward] {
            if (alive.expired()) {
                return;
            }
            Deliver([adUnitId, ad, reward](AdMediationCallbacks& callbacks) {
                callbacks.Rewarded.OnAdReceivedRewardEvent.Raise(adUnitId, reward, ad);
            });
        };
    }
    events.onClosed = [this, alive, adUnitId] {
        if (!alive.expired()) {
            OnFullscreenClosed(adUnitId);
        }
    };
    _presenter->ShowFullscreen(presented, std::move(events));

    // Both events are raised within one queued action, so displayed comes before paid with nothing
    // in between. The paid event gets a pointer to the closure's own copy of the ad; a handler
    // that needs the data later has to copy it.
    Deliver([adUnitId, rewarded, ad](AdMediationCallbacks& callbacks) {
        if (rewarded) {
            callbacks.Rewarded.OnAdDisplayedEvent.Raise(adUnitId, ad);
            callbacks.Rewarded.OnAdRevenuePaidEvent.Raise(adUnitId, &ad);
        } else {
            callbacks.Interstitial.OnAdDisplayedEvent.Raise(adUnitId, ad);
            callbacks.Interstitial.OnAdRevenuePaidEvent.Raise(adUnitId, &ad);
        }
    });
}

void DesktopAdMediationSdk::OnFullscreenClosed(const std::string& adUnitId) {
    // Frees the slot first, before the unit is looked up, so that another full-screen ad can be
    // shown whatever the lookup finds.
    _fullscreenShowing.reset();
    const auto found = _units.find(adUnitId);
    if (found == _units.end()) {
        return;
    }
    Unit& unit = found->second;
    // The ad is used up: the unit needs a new load before it can be shown again. The hidden event
    // still carries the old ad's details.
    unit.state = UnitState::Idle;
    const bool rewarded = unit.format == Format::Rewarded;
    Deliver([adUnitId, rewarded, ad = unit.ad](AdMediationCallbacks& callbacks) {
        if (rewarded) {
            callbacks.Rewarded.OnAdHiddenEvent.Raise(adUnitId, ad);
        } else {
            callbacks.Interstitial.OnAdHiddenEvent.Raise(adUnitId, ad);
        }
    });
}

// Expects a Ready unit that is not on screen; both callers see to that. Each call raises a paid
// event, so a banner hidden and shown again is paid for twice with the same ad.
void DesktopAdMediationSdk::PutUpBanner(const std::string& adUnitId, Unit& unit) {
    unit.onScreen = true;
    std::weak_ptr<bool> alive = _alive;
    const AdInfo ad = unit.ad;
    _presenter->ShowBanner(PresentedBanner{adUnitId, ad.networkName, ad.revenue, unit.position},
                           [this, alive, adUnitId, ad] {
                               if (alive.expired()) {
                                   return;
                               }
                               Deliver([adUnitId, ad](AdMediationCallbacks& callbacks) {
                                   callbacks.Banner.OnAdClickedEvent.Raise(adUnitId, ad);
                               });
                           });
    Deliver([adUnitId, ad](AdMediationCallbacks& callbacks) {
        callbacks.Banner.OnAdRevenuePaidEvent.Raise(adUnitId, &ad);
    });
}

// Rates of 0 or less and 1 or more are settled without touching the generator, so they do not
// shift the sequence of a fixed seed. In between, the draw lies in [0, 1): at a rate of 0.9, a
// draw of 0.85 succeeds and 0.95 does not.
bool DesktopAdMediationSdk::Draw(double probability) {
    if (probability <= 0.0) {
        return false;
    }
    if (probability >= 1.0) {
        return true;
    }
    return std::uniform_real_distribution<double>(0.0, 1.0)(_random) < probability;
}

void DesktopAdMediationSdk::After(double seconds, std::function<void()> action) {
    // The token ties the wait to _lifetime, which the destructor cancels; that is why actions
    // passed here may capture a plain `this`.
    engine::async::Forget(RunAfter(seconds, _lifetime.Token(), std::move(action)),
                          "DesktopAdMediationSdk");
}

void DesktopAdMediationSdk::Deliver(std::function<void(AdMediationCallbacks&)> raise) {
    // `raise` runs later and on another thread, so it must own what it uses: callers capture
    // values, never references to a Unit. Capturing `this` relies on _callbackThread being
    // destroyed before _callbacks.
    _callbackThread.Enqueue([this, raise = std::move(raise)] { raise(_callbacks); });
}

}  // namespace quendle::sdk::ad_mediation
