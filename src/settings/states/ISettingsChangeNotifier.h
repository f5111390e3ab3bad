#pragma once

#include "engine/events/Event.h"

namespace quendle::settings::states {

/// How the settings pages ask for a change of the settings area: each request raises its event
/// at once, in the caller's call, calling the subscribers in subscription order (nothing happens
/// without one). The settings controller subscribes; no page touches another. Main thread only.
///
/// | request                        | raised by                                              |
/// |--------------------------------|--------------------------------------------------------|
/// | RequestMainScreen()            | the about page's back button                           |
/// | RequestAboutScreen()           | the main page's about button; the privacy page's back  |
/// | RequestPrivacySettingsScreen() | the about page's privacy button; the ads page's back   |
/// | RequestAdsPreferencesScreen()  | the privacy page's ads-preferences button              |
/// | RequestClose()                 | the main page's back button; the other pages' close    |
/// | RequestDeletion()              | the delete popup's yes button                          |
/// | RequestTutorial()              | the main page's how-to-play button                     |
/// | RequestStatisticsScreen()      | the main page's statistics button (and its S key)      |
class ISettingsChangeNotifier {
public:
    virtual ~ISettingsChangeNotifier() = default;

    virtual engine::events::Event<>& RequestedMainScreen() = 0;
    virtual engine::events::Event<>& RequestedAboutScreen() = 0;
    virtual engine::events::Event<>& RequestedPrivacySettingsScreen() = 0;
    virtual engine::events::Event<>& RequestedAdsPreferencesScreen() = 0;
    virtual engine::events::Event<>& RequestedClose() = 0;
    virtual engine::events::Event<>& RequestedDeletion() = 0;
    virtual engine::events::Event<>& RequestedTutorial() = 0;
    virtual engine::events::Event<>& RequestedStatisticsScreen() = 0;

    virtual void RequestMainScreen() = 0;
    virtual void RequestAboutScreen() = 0;
    virtual void RequestPrivacySettingsScreen() = 0;
    virtual void RequestAdsPreferencesScreen() = 0;
    virtual void RequestClose() = 0;
    virtual void RequestDeletion() = 0;
    virtual void RequestTutorial() = 0;
    virtual void RequestStatisticsScreen() = 0;
};

}  // namespace quendle::settings::states
