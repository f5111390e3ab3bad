/*
 * Decides which theme is in effect and keeps the applier, the stored pick and _current in step.
 * The constructor only chooses a theme; the screens get it when ApplyCurrent runs. Set later loads
 * and applies a theme first, and stores and announces it only if that worked.
 */
#include "settings/theme/ThemeService.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

namespace quendle::settings::theme {

ThemeService::ThemeService(std::shared_ptr<engine::prefs::IPreferenceStore> store,
                           std::shared_ptr<engine::device::IDeviceInfo> device,
                           std::shared_ptr<IThemeSource> themes,
                           std::shared_ptr<engine::theme::ThemeApplier> applier,
                           std::shared_ptr<logger::ILogger> logger)
    : _store(std::move(store)),
      _themes(std::move(themes)),
      _applier(std::move(applier)),
      _logger(std::move(logger)) {
    if (!_store || !device || !_themes || !_applier || !_logger) {
        throw std::invalid_argument("ThemeService: every dependency must be given");
    }
    const std::optional<ThemeChoice> stored = StoredChoice(*_store);
    if (stored) {
        _current = *stored;
    } else {
        _current = device->PrefersDarkAppearance() ? ThemeChoice::Dark : ThemeChoice::Light;
    }
}

std::optional<ThemeChoice> ThemeService::StoredChoice(
    const engine::prefs::IPreferenceStore& store) {
    // The match is exact: "Dark" gives ThemeChoice::Dark, while "dark" or an unknown text gives
    // nullopt.
    return ThemeChoiceOfKey(store.GetString(ThemePreferenceKey));
}

void ThemeService::Set(ThemeChoice choice) {
    // A theme already applied is not loaded again but is still stored, which turns a device
    // default into a pick.
    if (!IsApplied(choice) && !Apply(choice)) {
        return;
    }
    (void)_store->SetString(ThemePreferenceKey, ThemeKey(choice));
    if (choice != _current) {
        // Updated before the event is raised, so a handler that calls Current() gets the new
        // choice.
        _current = choice;
        _themeChanged.Raise(choice);
    }
}

void ThemeService::ApplyCurrent() {
    if (!Apply(_current)) {
        // The screens are built in the default theme instead; say so.
        _current = ThemeChoice::Light;
    }
}

bool ThemeService::IsApplied(ThemeChoice choice) const {
    // Asks the applier rather than _current, which can name a theme not applied yet.
    const auto& applied = _applier->Current();
    return applied && applied->Key() == ThemeKey(choice);
}

bool ThemeService::Apply(ThemeChoice choice) {
    const std::string key(ThemeKey(choice));
    try {
        _applier->Apply(_themes->Load(key));
        return true;
    } catch (const std::exception& error) {
        _logger->Error(error, "The theme {0} cannot be used; the screens keep theirs", key);
        return false;
    }
}

}  // namespace quendle::settings::theme
