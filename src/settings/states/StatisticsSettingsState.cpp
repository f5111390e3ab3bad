/*
 * Fills the statistics page with captions and figures, connects its ways out and fades it in. The
 * numbers come from two sources: wins, times and runs from the statistics service, the hint total
 * from the user's progress. They are written once per entry, so a change while the page is open
 * does not show until the page is entered again. The back button and the keys meet in Back(),
 * which disconnects before it asks for the main page.
 */
#include "settings/states/StatisticsSettingsState.h"

#include <SDL_keycode.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "core_game/statistics/DurationText.h"
#include "engine/async/Forget.h"

namespace quendle::settings::states {

using engine::async::CancellationToken;
using engine::async::Task;

namespace {

constexpr const char* NoTime = "–";

// Tests whether a time exists, not whether it is zero: 0.0 goes to DurationText, and an empty
// optional gives the dash.
std::string TimeText(const std::optional<double>& seconds) {
    return seconds ? core_game::statistics::DurationText(*seconds) : NoTime;
}

}  // namespace

StatisticsSettingsState::StatisticsSettingsState(
    std::shared_ptr<ScreenContainer> screenInstance,
    std::shared_ptr<ISettingsChangeNotifier> settingsChangeNotifier,
    std::shared_ptr<core_game::statistics::IStatisticsService> statistics,
    std::shared_ptr<common::localization::ILocalizedStringDatabase> strings,
    std::shared_ptr<engine::ui::EventSystem> eventSystem,
    std::shared_ptr<core_game::user::IUserDataProvider> progress)
    : _screenInstance(std::move(screenInstance)),
      _settingsChangeNotifier(std::move(settingsChangeNotifier)),
      _statistics(std::move(statistics)),
      _strings(std::move(strings)),
      _eventSystem(std::move(eventSystem)),
      _progress(std::move(progress)) {
    if (!_screenInstance || !_settingsChangeNotifier || !_statistics || !_strings ||
        !_eventSystem || !_progress) {
        throw std::invalid_argument("StatisticsSettingsState: every dependency must be given");
    }
}

utils::instance_container::ScreenWrapper<screens::StatisticsSettingsScreen>
StatisticsSettingsState::Page() const {
    const auto* wrapper = _screenInstance->Instance();
    if (wrapper == nullptr || !wrapper->IsAlive()) {
        throw std::logic_error("StatisticsSettingsState: the statistics page is not published");
    }
    return *wrapper;
}

// `page` is a reference used after suspensions, so the caller must keep the screen valid until the
// task ends; OnEnter does so by awaiting it while holding the wrapper.
Task<void> StatisticsSettingsState::Fill(screens::StatisticsSettingsScreen& page,
                                         CancellationToken cancellationToken) {
    using screens::StatisticsSettingsScreen;
    // Pairs the address of a label field with its string entry, so the loop writes to the page's
    // own labels.
    const std::pair<const engine::scene::Ref<engine::ui::Label>*, const char*> captions[] = {
        {&page.title, "StatisticsTitle"},
        {&page.wonHeader, "StatisticsWon"},
        {&page.bestHeader, "StatisticsBest"},
        {&page.medianHeader, "StatisticsMedian"},
        {&page.currentRunCaption, "StatisticsCurrentRun"},
        {&page.longestRunCaption, "StatisticsLongestRun"},
        {&page.hintsCaption, "StatisticsHints"},
    };
    for (const auto& [label, entry] : captions) {
        StatisticsSettingsScreen::Set(
            *label, co_await _strings->GetLocalizedString(entry, cancellationToken));
    }
    // Taken after the last await, so the reference is not held across a suspension while the
    // figures are read.
    const core_game::statistics::Statistics& statistics = _statistics->Current();
    for (std::size_t i = 0; i < StatisticsSettingsScreen::SizeCount; ++i) {
        // Row 0 stands for size 3, row 1 for size 4, and so on; the label arrays must keep this
        // order.
        const int size = static_cast<int>(i) + 3;
        StatisticsSettingsScreen::Set(page.won[i], std::to_string(statistics.Won(size)));
        StatisticsSettingsScreen::Set(page.best[i], TimeText(statistics.BestSeconds(size)));
        StatisticsSettingsScreen::Set(page.median[i], TimeText(statistics.MedianSeconds(size)));
    }
    StatisticsSettingsScreen::Set(page.currentRun, std::to_string(statistics.CurrentRun()));
    StatisticsSettingsScreen::Set(page.longestRun, std::to_string(statistics.LongestRun()));
    StatisticsSettingsScreen::Set(page.hints, std::to_string(_progress->TotalHintsUsed()));
}

Task<void> StatisticsSettingsState::OnEnter(CancellationToken cancellationToken) {
    // Looked up before anything is loaded, so an unpublished page fails the entry at once.
    const auto page = Page();
    co_await Fill(page.Screen(), cancellationToken);
    // Connected after the fill and before the fade: input does nothing while the texts load, but
    // can already leave the page while it fades in.
    _backClick = page.GeneralScreenComponent().BackButtonClick.SubscribeScoped([this] { Back(); });
    _closeClick = page.GeneralScreenComponent().CloseButtonClick.SubscribeScoped(
        [this] { _settingsChangeNotifier->RequestClose(); });
    _keys = _eventSystem->OnKeyDown.SubscribeScoped([this](const engine::ui::KeyEvent& key) {
        // Key repeats need no filter here, as the first press drops `_keys` in Back().
        if (key.key == SDLK_ESCAPE || key.key == SDLK_BACKSPACE) {
            Back();
        }
    });
    co_await page.GeneralScreenComponent().Enable(std::move(cancellationToken));
}

void StatisticsSettingsState::Back() {
    // Must precede the request, which raises its event within the call; a second click or key then
    // finds nothing connected.
    Disconnect();
    _settingsChangeNotifier->RequestMainScreen();
}

Task<void> StatisticsSettingsState::OnExit(CancellationToken cancellationToken) {
    Disconnect();
    if (const auto* wrapper = _screenInstance->Instance();
        wrapper != nullptr && wrapper->IsAlive()) {
        // The fade runs on by itself, so the machine can move to the next state without waiting
        // for it.
        engine::async::Forget(
            wrapper->GeneralScreenComponent().Disable(std::move(cancellationToken)),
            "StatisticsSettingsState: page fade-out");
    }
    return Task<void>::CompletedTask();
}

void StatisticsSettingsState::Dispose() {
    Disconnect();
}

void StatisticsSettingsState::Disconnect() {
    _backClick.Reset();
    _closeClick.Reset();
    _keys.Reset();
}

}  // namespace quendle::settings::states
