#pragma once

#include <vector>

#include "engine/events/Event.h"
#include "settings/theme/IThemeService.h"
#include "settings/theme/ThemeChoice.h"

namespace quendle::tests {

/// A theme service that keeps the player's picks in memory and applies nothing.
class FakeThemeService final : public settings::theme::IThemeService {
public:
    settings::theme::ThemeChoice Current() const override { return current; }
    void Set(settings::theme::ThemeChoice choice) override {
        picks.push_back(choice);
        if (choice != current) {
            current = choice;
            _changed.Raise(choice);
        }
    }
    engine::events::Event<settings::theme::ThemeChoice>& ThemeChanged() override {
        return _changed;
    }
    void ApplyCurrent() override {}

    settings::theme::ThemeChoice current = settings::theme::ThemeChoice::Light;
    std::vector<settings::theme::ThemeChoice> picks;

private:
    engine::events::Event<settings::theme::ThemeChoice> _changed;
};

}  // namespace quendle::tests
