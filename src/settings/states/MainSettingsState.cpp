#include "settings/states/MainSettingsState.h"

#include <stdexcept>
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
    std::shared_ptr<common::localization::ILocalizedStringDatabase> strings)
    : _screenInstance(std::move(screenInstance)),
      _settingsChangeNotifier(std::move(settingsChangeNotifier)),
      _soundSettings(std::move(soundSettings)),
      _themes(std::move(themes)),
      _strings(std::move(strings)) {
    if (!_screenInstance || !_settingsChangeNotifier || !_soundSettings || !_themes || !_strings) {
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
    theme::ThemeTexts themeTexts = co_await theme::ThemeTexts::Load(*_strings, cancellationToken);
    const auto page = Page();
    page.Screen().SetSoundToggle(_soundSettings->IsSoundOn());
    if (page.Screen().themeItem) {
        page.Screen().themeItem->Connect(_themes, std::move(themeTexts));
    }
    co_await page.GeneralScreenComponent().Enable(std::move(cancellationToken));
    _howToPlayClick =
        page.Screen().HowToPlayButtonClick.SubscribeScoped([this] { OnHowToPlayButtonClick(); });
    _aboutClick = page.Screen().AboutButtonClick.SubscribeScoped([this] { OnAboutButtonClick(); });
    _backClick = page.GeneralScreenComponent().BackButtonClick.SubscribeScoped(
        [this] { _settingsChangeNotifier->RequestClose(); });
    _soundChange = page.Screen().SoundToggleChange.SubscribeScoped(
        [this](bool on) { _soundSettings->SetSoundOn(on); });
}

Task<void> MainSettingsState::OnExit(CancellationToken cancellationToken) {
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
    _backClick.Reset();
    _soundChange.Reset();
    if (const auto* wrapper = _screenInstance->Instance();
        wrapper != nullptr && wrapper->IsAlive() && wrapper->Screen().themeItem) {
        wrapper->Screen().themeItem->Disconnect();
    }
}

void MainSettingsState::OnHowToPlayButtonClick() {
    _howToPlayClick.Reset();
    _aboutClick.Reset();
    _backClick.Reset();
    _settingsChangeNotifier->RequestTutorial();
}

void MainSettingsState::OnAboutButtonClick() {
    _howToPlayClick.Reset();
    _aboutClick.Reset();
    _backClick.Reset();
    _settingsChangeNotifier->RequestAboutScreen();
}

}  // namespace quendle::settings::states
