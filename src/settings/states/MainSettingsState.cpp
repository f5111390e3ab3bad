/*
 * Drives the main settings page from entry to exit: fetches the localized captions, fills and
 * connects the rows, fades the page in and then subscribes to its buttons and the keyboard. There
 * are two kinds of connection: subscriptions held by this object, and the theme and line-sums
 * rows, which belong to the page and are disconnected through it. A navigation handler drops the
 * navigation subscriptions before it raises its request, so one entry leads to at most one of
 * tutorial, about or statistics.
 */
#include "settings/states/MainSettingsState.h"

#include <SDL_keycode.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/async/Forget.h"

namespace quendle::settings::states {

using engine::async::CancellationToken;
using engine::async::Task;

MainSettingsState::MainSettingsState(
    std::shared_ptr<ScreenContainer> screenInstance,
    std::shared_ptr<ISettingsChangeNotifier> settingsChangeNotifier,
    std::shared_ptr<core_game::sound::ISoundSettings> soundSettings,
    std::shared_ptr<theme::IThemeService> themes,
    std::shared_ptr<common::localization::ILocalizedStringDatabase> strings,
    std::shared_ptr<core_game::line_sums::ILineSumSettings> lineSums,
    std::shared_ptr<engine::ui::EventSystem> eventSystem)
    : _screenInstance(std::move(screenInstance)),
      _settingsChangeNotifier(std::move(settingsChangeNotifier)),
      _soundSettings(std::move(soundSettings)),
      _themes(std::move(themes)),
      _strings(std::move(strings)),
      _lineSums(std::move(lineSums)),
      _eventSystem(std::move(eventSystem)) {
    // The members are tested because the parameters have been moved from and are empty by now.
    if (!_screenInstance || !_settingsChangeNotifier || !_soundSettings || !_themes || !_strings ||
        !_lineSums || !_eventSystem) {
        throw std::invalid_argument("MainSettingsState: every dependency must be given");
    }
}

utils::instance_container::ScreenWrapper<screens::SettingsMainScreen> MainSettingsState::Page()
    const {
    const auto* wrapper = _screenInstance->Instance();
    if (wrapper == nullptr || !wrapper->IsAlive()) {
        throw std::logic_error("MainSettingsState: the main settings page is not published");
    }
    return *wrapper;
}

Task<void> MainSettingsState::OnEnter(CancellationToken cancellationToken) {
    // The texts are awaited before the page is touched, so nothing suspends between looking up the
    // page and starting its fade. The token is copied into these loads and moved only at its last
    // use, the fade.
    theme::ThemeTexts themeTexts = co_await theme::ThemeTexts::Load(*_strings, cancellationToken);
    const std::string lineSumsCaption =
        co_await _strings->GetLocalizedString("LineSumsSetting", cancellationToken);
    const std::string statisticsCaption =
        co_await _strings->GetLocalizedString("StatisticsSetting", cancellationToken);
    const auto page = Page();
    if (page.Screen().lineSumsItem) {
        page.Screen().lineSumsItem->Connect(_lineSums, lineSumsCaption);
    }
    if (page.Screen().statisticsButton) {
        // A button without a "Caption" node, or a node without a label, keeps the text it has.
        if (auto* caption = page.Screen().statisticsButton->GetNode().Find("Caption")) {
            if (auto* label = caption->GetComponent<engine::ui::Label>()) {
                label->SetText(statisticsCaption);
            }
        }
    }
    // Set before `SoundToggleChange` is subscribed, so showing the stored value cannot write it
    // back through this state's handler.
    page.Screen().SetSoundToggle(_soundSettings->IsSoundOn());
    if (page.Screen().themeItem) {
        page.Screen().themeItem->Connect(_themes, std::move(themeTexts));
    }
    co_await page.GeneralScreenComponent().Enable(std::move(cancellationToken));
    // Subscribed after the fade, so clicks and keys during it are not handled by this state; the
    // theme and line-sums rows are connected already.
    _howToPlayClick =
        page.Screen().HowToPlayButtonClick.SubscribeScoped([this] { OnHowToPlayButtonClick(); });
    _aboutClick = page.Screen().AboutButtonClick.SubscribeScoped([this] { OnAboutButtonClick(); });
    _statisticsClick =
        page.Screen().StatisticsButtonClick.SubscribeScoped([this] { OnStatisticsButtonClick(); });
    _keys = _eventSystem->OnKeyDown.SubscribeScoped(
        [this](const engine::ui::KeyEvent& key) { OnKey(key); });
    _backClick = page.GeneralScreenComponent().BackButtonClick.SubscribeScoped(
        [this] { _settingsChangeNotifier->RequestClose(); });
    _soundChange = page.Screen().SoundToggleChange.SubscribeScoped(
        [this](bool on) { _soundSettings->SetSoundOn(on); });
}

Task<void> MainSettingsState::OnExit(CancellationToken cancellationToken) {
    // Comes before the fade-out, so a page that is still visible while fading raises no further
    // requests through this state.
    Disconnect();
    if (const auto* wrapper = _screenInstance->Instance();
        wrapper != nullptr && wrapper->IsAlive()) {
        engine::async::Forget(
            wrapper->GeneralScreenComponent().Disable(std::move(cancellationToken)),
            "MainSettingsState: page fade-out");
    }
    return Task<void>::CompletedTask();
}

void MainSettingsState::Dispose() {
    Disconnect();
}

void MainSettingsState::Disconnect() {
    _howToPlayClick.Reset();
    _aboutClick.Reset();
    _statisticsClick.Reset();
    _keys.Reset();
    _backClick.Reset();
    _soundChange.Reset();
    // Both OnExit and Dispose come through here, and the page may be gone by the second time,
    // hence the check before reaching for its rows.
    if (const auto* wrapper = _screenInstance->Instance();
        wrapper != nullptr && wrapper->IsAlive()) {
        if (wrapper->Screen().themeItem) {
            wrapper->Screen().themeItem->Disconnect();
        }
        if (wrapper->Screen().lineSumsItem) {
            wrapper->Screen().lineSumsItem->Disconnect();
        }
    }
}

void MainSettingsState::OnHowToPlayButtonClick() {
    // The resets come first because the request raises its event within this call, and the
    // subscribers may change the state before it returns. The sound switch stays connected until
    // Disconnect().
    _howToPlayClick.Reset();
    _aboutClick.Reset();
    _backClick.Reset();
    _statisticsClick.Reset();
    _keys.Reset();
    _settingsChangeNotifier->RequestTutorial();
}

void MainSettingsState::OnAboutButtonClick() {
    _howToPlayClick.Reset();
    _aboutClick.Reset();
    _backClick.Reset();
    _statisticsClick.Reset();
    _keys.Reset();
    _settingsChangeNotifier->RequestAboutScreen();
}

void MainSettingsState::OnStatisticsButtonClick() {
    _howToPlayClick.Reset();
    _aboutClick.Reset();
    _backClick.Reset();
    _statisticsClick.Reset();
    _keys.Reset();
    _settingsChangeNotifier->RequestStatisticsScreen();
}

void MainSettingsState::OnKey(const engine::ui::KeyEvent& key) {
    // Without this, holding L would flip the setting on each repeat: on, off, on, and so on.
    if (key.repeat) {
        return;
    }
    if (key.key == SDLK_l) {
        _lineSums->SetLineSumsOn(!_lineSums->AreLineSumsOn());
    } else if (key.key == SDLK_s) {
        // Takes the same path as a click, so it also drops `_keys`: an L pressed after S does
        // nothing until the next entry.
        OnStatisticsButtonClick();
    }
}

}  // namespace quendle::settings::states
