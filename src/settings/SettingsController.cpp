/*
 * Runs the settings area from loading to teardown. Initialize loads the pages, background and
 * popup under the main canvas, then subscribes to the notifier. Open starts the state machine and
 * waits on a completion source, while notifier requests either fire a page trigger or complete
 * that source with a result. What Initialize makes is listed in _disposables, which Dispose
 * empties from the back, so the order of the pushes decides the order of release.
 */
#include "settings/SettingsController.h"

#include <stdexcept>
#include <utility>

#include "engine/async/Forget.h"
#include "engine/async/NextFrame.h"
#include "engine/async/WhenAll.h"
#include "engine/layout/LayoutAssetTraits.h"
#include "engine/layout/ScreenLayout.h"
#include "settings/states/AboutSettingsState.h"
#include "settings/states/AdsPreferencesState.h"
#include "settings/states/MainSettingsState.h"
#include "settings/states/PrivacySettingsState.h"
#include "settings/states/StatisticsSettingsState.h"
#include "utils/instance_container/SceneObjectDisposable.h"

namespace quendle::settings {

using engine::async::CancellationToken;
using engine::async::Task;
using utils::instance_container::ScreenWrapper;

SettingsController::SettingsController(
    std::shared_ptr<common::asset_provider::IAssetProvider> assetProvider,
    std::shared_ptr<
        runtime_state_machine::implementations::StateMachine<SettingsStateMachineTrigger>>
        settingsStateMachine,
    std::shared_ptr<utils::instance_container::IInstanceContainer<main::ui::MainCanvas>>
        mainCanvasInstanceProvider,
    std::shared_ptr<PageContainer<screens::SettingsMainScreen>> mainScreenInstance,
    std::shared_ptr<PageContainer<screens::PrivacySettingsScreen>> privacyScreenInstance,
    std::shared_ptr<PageContainer<screens::AboutSettingsScreen>> aboutScreenInstance,
    std::shared_ptr<PageContainer<screens::AdsPreferencesScreen>> adsPreferencesScreenInstance,
    std::shared_ptr<PageContainer<screens::StatisticsSettingsScreen>> statisticsScreenInstance,
    std::shared_ptr<states::ISettingsChangeNotifier> settingsChangeNotifier,
    std::shared_ptr<engine::container::IFactory<common::generic_popup::IGenericPopupController>>
        genericPopupControllerFactory,
    std::shared_ptr<utils::instance_container::IInstanceContainer<states::DeleteDataPopupWrapper>>
        deletePopupWrapperInstanceContainer)
    : _assetProvider(std::move(assetProvider)),
      _settingsStateMachine(std::move(settingsStateMachine)),
      _mainCanvasInstanceProvider(std::move(mainCanvasInstanceProvider)),
      _mainScreenInstance(std::move(mainScreenInstance)),
      _privacyScreenInstance(std::move(privacyScreenInstance)),
      _aboutScreenInstance(std::move(aboutScreenInstance)),
      _adsPreferencesScreenInstance(std::move(adsPreferencesScreenInstance)),
      _statisticsScreenInstance(std::move(statisticsScreenInstance)),
      _settingsChangeNotifier(std::move(settingsChangeNotifier)),
      _genericPopupControllerFactory(std::move(genericPopupControllerFactory)),
      _deletePopupWrapperInstanceContainer(std::move(deletePopupWrapperInstanceContainer)) {
    // Checks the members and not the parameters, which have been moved from and are null by now.
    if (!_assetProvider || !_settingsStateMachine || !_mainCanvasInstanceProvider ||
        !_mainScreenInstance || !_privacyScreenInstance || !_aboutScreenInstance ||
        !_adsPreferencesScreenInstance || !_statisticsScreenInstance || !_settingsChangeNotifier ||
        !_genericPopupControllerFactory || !_deletePopupWrapperInstanceContainer) {
        throw std::invalid_argument("SettingsController: every dependency must be given");
    }
}

// Describes which page leads to which. Main opens About or Statistics, About opens Privacy,
// Privacy opens AdsPreferences, and each page leads back one step. There is no shortcut home: from
// AdsPreferences to Main takes the triggers Privacy, About and Main in turn.
void SettingsController::InitializeStateMachine() {
    using states::AboutSettingsState;
    using states::AdsPreferencesState;
    using states::MainSettingsState;
    using states::PrivacySettingsState;
    using states::StatisticsSettingsState;
    using Trigger = SettingsStateMachineTrigger;
    auto& machine = *_settingsStateMachine;
    machine.SetInitialState<MainSettingsState>();
    // clang-format off
    machine.Configure<MainSettingsState>()
        .AllowTransition<AboutSettingsState>(Trigger::About)
        .AllowTransition<StatisticsSettingsState>(Trigger::Statistics);
    machine.Configure<StatisticsSettingsState>()
        .AllowTransition<MainSettingsState>(Trigger::Main);
    machine.Configure<AboutSettingsState>()
        .AllowTransition<MainSettingsState>(Trigger::Main)
        .AllowTransition<PrivacySettingsState>(Trigger::Privacy);
    machine.Configure<PrivacySettingsState>()
        .AllowTransition<AboutSettingsState>(Trigger::About)
        .AllowTransition<AdsPreferencesState>(Trigger::AdsPreferences);
    machine.Configure<AdsPreferencesState>()
        .AllowTransition<PrivacySettingsState>(Trigger::Privacy);
    // clang-format on
}

Task<void> SettingsController::Initialize(SettingsPayload payload,
                                          CancellationToken cancellationToken) {
    // Pushed first so that Dispose reaches it last, after the nodes made from the assets it
    // loaded.
    _disposables.push_back(_assetProvider);
    InitializeStateMachine();

    // The six preparations are gathered and awaited together, so the loads need not wait for one
    // another and may finish in any order.
    std::vector<Task<void>> preparations;
    preparations.push_back(PrepareScreen<screens::SettingsMainScreen>(
        SettingsMainScreenAssetKey, _mainScreenInstance, cancellationToken));
    preparations.push_back(PrepareScreen<screens::AboutSettingsScreen>(
        SettingsAboutScreenAssetKey, _aboutScreenInstance, cancellationToken));
    preparations.push_back(PrepareScreen<screens::PrivacySettingsScreen>(
        SettingsPrivacyScreenAssetKey, _privacyScreenInstance, cancellationToken));
    preparations.push_back(PrepareScreen<screens::AdsPreferencesScreen>(
        SettingsAdsPreferencesScreenAssetKey, _adsPreferencesScreenInstance, cancellationToken));
    preparations.push_back(PrepareScreen<screens::StatisticsSettingsScreen>(
        SettingsStatisticsScreenAssetKey, _statisticsScreenInstance, cancellationToken));
    preparations.push_back(PrepareBackground(cancellationToken));
    preparations.push_back(PreparePopup(cancellationToken));
    co_await engine::async::WhenAll(std::move(preparations));

    // Relies on PrepareScreen having attached the main page, so it must stay after the WhenAll.
    const auto* main = _mainScreenInstance->Instance();
    if (!payload.NeedShowHowToPlay()) {
        main->Screen().DisableHowToPlayButton();
    }
    // Not awaited: Initialize completes without waiting for the next frame.
    engine::async::Forget(DisableGroupsWithDelay(cancellationToken),
                          "SettingsController: layout freeze");
    // The order in which the loads finish decides where each node lands under the canvas, so the
    // background is moved to the first place only once all of them exist.
    _backgroundScreen->GetNode().SetAsFirstSibling();
    // Comes last because a request may fire the state machine, whose pages have to be attached by
    // then.
    SubscribeOnChange();
}

// Places a loaded layout under the canvas's foreground container and registers its node for
// disposal. Registration happens before the caller looks for components, so a layout that turns
// out to lack one is still removed by Dispose. A null layout or a canvas not yet attached throws
// std::logic_error.
engine::scene::Node& SettingsController::InstantiateInForeground(
    const std::shared_ptr<const engine::layout::ScreenLayout>& layout,
    const std::string& assetKey) {
    if (!layout) {
        throw std::logic_error("SettingsController: \"" + assetKey + "\" is not a screen layout");
    }
    main::ui::MainCanvas* canvas = _mainCanvasInstanceProvider->Instance();
    if (canvas == nullptr) {
        throw std::logic_error("SettingsController: the main canvas is not attached");
    }
    engine::scene::Node& instance = layout->Instantiate(canvas->ForegroundContainer());
    _disposables.push_back(
        std::make_shared<utils::instance_container::SceneObjectDisposable>(instance));
    return instance;
}

// Loads one page, disables it and publishes it through its container. The key and the container
// are taken by value because the coroutine uses them after the await, when a caller's temporaries
// would be gone. The node must carry both the page component and the general SettingsScreen, as
// the wrapper refers to both.
template <class TScreen>
Task<void> SettingsController::PrepareScreen(std::string assetKey,
                                             std::shared_ptr<PageContainer<TScreen>> container,
                                             CancellationToken cancellationToken) {
    // NOLINTNEXTLINE(bugprone-use-after-move): a coroutine's parameter copy, not a use
    const auto layout = co_await _assetProvider->LoadAsset<engine::layout::ScreenLayout>(
        assetKey, std::move(cancellationToken));
    engine::scene::Node& instance = InstantiateInForeground(layout, assetKey);
    auto* screen = instance.GetComponent<TScreen>();
    auto* general = instance.GetComponent<screens::SettingsScreen>();
    if (screen == nullptr || general == nullptr) {
        throw std::logic_error("SettingsController: \"" + assetKey +
                               "\" lacks its page component or its SettingsScreen");
    }
    general->ForceDisable();
    // Pushed after the page's node, so on disposal the container lets go of the page before the
    // node itself is disposed of.
    _disposables.push_back(container->Attach(ScreenWrapper<TScreen>(*general, *screen)));
}

// The background belongs to no page state, so it goes into no container. The controller keeps a
// reference instead, which Open also uses as its sign that Initialize has run.
Task<void> SettingsController::PrepareBackground(CancellationToken cancellationToken) {
    const auto layout = co_await _assetProvider->LoadAsset<engine::layout::ScreenLayout>(
        SettingsBackgroundAssetKey, std::move(cancellationToken));
    engine::scene::Node& instance = InstantiateInForeground(layout, SettingsBackgroundAssetKey);
    auto* background = instance.GetComponent<screens::SettingsScreen>();
    if (background == nullptr) {
        throw std::logic_error("SettingsController: \"SettingsBackground\" has no SettingsScreen");
    }
    background->ForceDisable();
    _backgroundScreen = engine::scene::Ref<screens::SettingsScreen>(background);
}

Task<void> SettingsController::PreparePopup(CancellationToken cancellationToken) {
    std::shared_ptr<common::generic_popup::IGenericPopupController> popup =
        _genericPopupControllerFactory->Create();
    // Registered before the await, so a popup whose initialization fails or is cancelled is still
    // disposed of. The wrapper is attached only after it succeeds, and is therefore detached
    // before the popup is disposed of.
    _disposables.push_back(popup);
    states::DeleteDataPopupWrapper wrapper(popup);
    co_await popup->Initialize(DeleteDataPopupAssetKey, std::move(cancellationToken));
    _disposables.push_back(_deletePopupWrapperInstanceContainer->Attach(wrapper));
}

// Leaves the layout groups working for the current frame and switches them off in the next. The
// page may have been released during that wait, hence the checks for null and for a live screen.
Task<void> SettingsController::DisableGroupsWithDelay(CancellationToken cancellationToken) {
    co_await engine::async::NextFrame(std::move(cancellationToken));
    if (const auto* main = _mainScreenInstance->Instance(); main != nullptr && main->IsAlive()) {
        main->Screen().DisableLayoutGroups();
    }
}

// Maps each request to an outcome: close, deletion and tutorial end the Open with a result, the
// other five change the page. Each event is stored with its subscription, since both are needed to
// unsubscribe.
void SettingsController::SubscribeOnChange() {
    using Trigger = SettingsStateMachineTrigger;
    auto& notifier = *_settingsChangeNotifier;
    const auto subscribe = [this](engine::events::Event<>& event, std::function<void()> handler) {
        _notifierSubscriptions.emplace_back(&event, event.Subscribe(std::move(handler)));
    };
    subscribe(notifier.RequestedClose(), [this] { Complete(SettingsResult::None); });
    subscribe(notifier.RequestedMainScreen(), [this] { Fire(Trigger::Main); });
    subscribe(notifier.RequestedAboutScreen(), [this] { Fire(Trigger::About); });
    subscribe(notifier.RequestedPrivacySettingsScreen(), [this] { Fire(Trigger::Privacy); });
    subscribe(notifier.RequestedAdsPreferencesScreen(), [this] { Fire(Trigger::AdsPreferences); });
    subscribe(notifier.RequestedDeletion(), [this] { Complete(SettingsResult::Reload); });
    subscribe(notifier.RequestedTutorial(), [this] { Complete(SettingsResult::RepeatTutorial); });
    subscribe(notifier.RequestedStatisticsScreen(), [this] { Fire(Trigger::Statistics); });
}

void SettingsController::UnsubscribeOnChange() {
    for (auto& [event, subscription] : _notifierSubscriptions) {
        event->Unsubscribe(subscription);
    }
    // Clearing the list makes a repeated call do nothing.
    _notifierSubscriptions.clear();
}

// The requester does not wait for the page change. It runs with no cancellation token, so
// cancelling the Open does not cut it short through a token.
void SettingsController::Fire(SettingsStateMachineTrigger trigger) {
    engine::async::Forget(_settingsStateMachine->Fire(trigger, CancellationToken::None()),
                          "SettingsController: page change");
}

// A request made before the first Open is dropped, as there is no source yet. Afterwards the first
// outcome stands: a close followed by a deletion still gives None, not Reload.
void SettingsController::Complete(SettingsResult result) {
    if (_resultCompletionSource) {
        _resultCompletionSource->TrySetResult(result);
    }
}

Task<SettingsResult> SettingsController::Open(CancellationToken cancellationToken) {
    if (!_backgroundScreen) {
        throw std::logic_error("SettingsController::Open: the settings area is not initialised");
    }
    // Each Open gets a fresh source, so a result left from an earlier one cannot end it. The local
    // copy shares its state with the member: Complete sets the result through the member and this
    // method awaits it through the copy.
    _resultCompletionSource.emplace();
    engine::async::CompletionSource<SettingsResult> result = *_resultCompletionSource;
    engine::async::Forget(_backgroundScreen->Enable(CancellationToken::None()),
                          "SettingsController: background fade-in");
    // Stops the machine only if cancellation comes before a result. If a result was set first,
    // TrySetCanceled returns false and the normal path below does the stopping, so the two do not
    // both stop it.
    const auto onCancelled = [this, result]() mutable {
        if (result.TrySetCanceled()) {
            engine::async::Forget(_settingsStateMachine->Stop(CancellationToken::None()),
                                  "SettingsController: stop after cancellation");
        }
    };
    const engine::async::CancellationRegistration cancelled =
        cancellationToken.Register(onCancelled);
    co_await _settingsStateMachine->Start(cancellationToken);
    // A request handled while Start was still running is not lost, because the source holds its
    // result until this await.
    const SettingsResult settingsResult = co_await result.GetTask();
    // Checked again because the background may have gone while the player was in the settings.
    if (_backgroundScreen) {
        engine::async::Forget(_backgroundScreen->Disable(CancellationToken::None()),
                              "SettingsController: background fade-out");
    }
    // Awaited, unlike the fade-out, so the caller gets the result only after the state machine has
    // stopped. It takes no caller token, so a late cancellation cannot interrupt the stop.
    co_await _settingsStateMachine->Stop(CancellationToken::None());
    co_return settingsResult;
}

// Tears down in dependency order: the pending Open, the notifier handlers that capture this
// controller, the state machine, and then the loaded objects.
void SettingsController::Dispose() {
    // An Open still waiting for its result ends as cancelled: nothing would ever complete it,
    // and its waiting frame would outlive the controller.
    if (_resultCompletionSource) {
        engine::async::CompletionSource<SettingsResult> pending = *_resultCompletionSource;
        pending.TrySetCanceled();
    }
    UnsubscribeOnChange();
    // A page state still current (an Open cut short) lets go of its page before the pages go.
    _settingsStateMachine->Dispose();
    while (!_disposables.empty()) {
        // Taken off the list before its Dispose runs, so a second Dispose cannot meet it again.
        // For a single page the list reads provider, node, attachment, and is released as
        // attachment, node, provider.
        std::shared_ptr<engine::container::IDisposable> last = std::move(_disposables.back());
        _disposables.pop_back();
        last->Dispose();
    }
}

}  // namespace quendle::settings
