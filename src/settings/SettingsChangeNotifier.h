/*
 * Passes settings requests from the code that makes them to the code that acts on them, so neither
 * needs to know the other. Each request is a pair of methods over one private event: one hands the
 * event out for subscribing, the other raises it. The class adds no queue or state of its own.
 */
#pragma once

#include "engine/events/Event.h"
#include "settings/states/ISettingsChangeNotifier.h"

namespace quendle::settings {

/// The settings notifier: one event per request (see ISettingsChangeNotifier). A subscriber
/// that throws stops the raise and the exception reaches the requester.
class SettingsChangeNotifier final : public states::ISettingsChangeNotifier {
public:
    // Handed out by reference because a subscriber must join the very event that the matching
    // request method raises. SettingsController also keeps the event's address for unsubscribing,
    // so the notifier must outlive its subscriptions.
    engine::events::Event<>& RequestedMainScreen() override { return _requestedMainScreen; }
    engine::events::Event<>& RequestedAboutScreen() override { return _requestedAboutScreen; }
    engine::events::Event<>& RequestedPrivacySettingsScreen() override {
        return _requestedPrivacySettingsScreen;
    }
    engine::events::Event<>& RequestedAdsPreferencesScreen() override {
        return _requestedAdsPreferencesScreen;
    }
    engine::events::Event<>& RequestedClose() override { return _requestedClose; }
    engine::events::Event<>& RequestedDeletion() override { return _requestedDeletion; }
    engine::events::Event<>& RequestedTutorial() override { return _requestedTutorial; }
    engine::events::Event<>& RequestedStatisticsScreen() override {
        return _requestedStatisticsScreen;
    }

    // Handlers run inside the call: with SettingsController subscribed, Trigger::Main has been
    // passed to the state machine by the time this returns.
    void RequestMainScreen() override { _requestedMainScreen.Raise(); }
    void RequestAboutScreen() override { _requestedAboutScreen.Raise(); }
    void RequestPrivacySettingsScreen() override { _requestedPrivacySettingsScreen.Raise(); }
    void RequestAdsPreferencesScreen() override { _requestedAdsPreferencesScreen.Raise(); }
    void RequestClose() override { _requestedClose.Raise(); }
    void RequestDeletion() override { _requestedDeletion.Raise(); }
    void RequestTutorial() override { _requestedTutorial.Raise(); }
    void RequestStatisticsScreen() override { _requestedStatisticsScreen.Raise(); }

private:
    engine::events::Event<> _requestedMainScreen;
    engine::events::Event<> _requestedAboutScreen;
    engine::events::Event<> _requestedPrivacySettingsScreen;
    engine::events::Event<> _requestedAdsPreferencesScreen;
    engine::events::Event<> _requestedClose;
    engine::events::Event<> _requestedDeletion;
    engine::events::Event<> _requestedTutorial;
    engine::events::Event<> _requestedStatisticsScreen;
};

}  // namespace quendle::settings
