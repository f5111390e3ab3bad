#pragma once

#include <memory>
#include <optional>

#include "engine/device/IDeviceInfo.h"
#include "engine/events/Event.h"
#include "engine/prefs/IPreferenceStore.h"
#include "engine/theme/ThemeApplier.h"
#include "logger/ILogger.h"
#include "settings/theme/IThemeService.h"
#include "settings/theme/IThemeSource.h"

namespace quendle::settings::theme {

/// The player's theme in the preference store under `ThemePreferenceKey` (the theme's asset
/// key, a text), applied through the theme applier the game's layouts use. Without a stored pick (a
/// first start, or a stored text that names no theme) the device's appearance decides, asked
/// once, when the service is made; nothing is stored until the player picks. A failed write
/// keeps the pick for this run (the store logs it).
class ThemeService final : public IThemeService {
public:
    static constexpr const char* ThemePreferenceKey = "theme";

    ThemeService(std::shared_ptr<engine::prefs::IPreferenceStore> store,
                 std::shared_ptr<engine::device::IDeviceInfo> device,
                 std::shared_ptr<IThemeSource> themes,
                 std::shared_ptr<engine::theme::ThemeApplier> applier,
                 std::shared_ptr<logger::ILogger> logger);

    /// The pick stored in `store`; nullopt when the device's appearance decides.
    static std::optional<ThemeChoice> StoredChoice(const engine::prefs::IPreferenceStore& store);

    ThemeChoice Current() const override { return _current; }
    void Set(ThemeChoice choice) override;
    engine::events::Event<ThemeChoice>& ThemeChanged() override { return _themeChanged; }
    void ApplyCurrent() override;

private:
    /// Applies the choice's theme; false (logged) when it cannot be read or applied.
    bool Apply(ThemeChoice choice);
    bool IsApplied(ThemeChoice choice) const;

    std::shared_ptr<engine::prefs::IPreferenceStore> _store;
    std::shared_ptr<IThemeSource> _themes;
    std::shared_ptr<engine::theme::ThemeApplier> _applier;
    std::shared_ptr<logger::ILogger> _logger;
    ThemeChoice _current = ThemeChoice::Light;
    engine::events::Event<ThemeChoice> _themeChanged;
};

}  // namespace quendle::settings::theme
