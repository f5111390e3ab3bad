/*
 * Keeps a toggle and the line-sums setting in step through two subscriptions: the toggle's changes
 * go to the setting, and the setting's changes come back to the toggle.
 */
#include "core_game/line_sums/LineSumsSettingItem.h"

#include <stdexcept>
#include <utility>

namespace quendle::core_game::line_sums {

void LineSumsSettingItem::DescribeLayout(engine::layout::ComponentType<LineSumsSettingItem>& type) {
    type.Reference("toggle", &LineSumsSettingItem::toggle)
        .Reference("caption", &LineSumsSettingItem::caption);
}

void LineSumsSettingItem::Connect(std::shared_ptr<ILineSumSettings> settings,
                                  const std::string& captionText) {
    if (!settings) {
        throw std::invalid_argument("LineSumsSettingItem::Connect needs the line-sums setting");
    }
    // Drops the old subscriptions before the new setting is stored, so an earlier setting can no
    // longer move the toggle.
    Disconnect();
    _settings = std::move(settings);
    if (caption) {
        caption->SetText(captionText);
    }
    if (toggle) {
        // Setting the toggle without notifying keeps this display update from being written back
        // as if the player had tapped.
        toggle->SetIsOnWithoutNotify(_settings->AreLineSumsOn());
        _toggleChange = toggle->OnValueChanged.SubscribeScoped([this](bool on) {
            if (_settings) {
                _settings->SetLineSumsOn(on);
            }
        });
    }
    _settingChange = _settings->Changed().SubscribeScoped([this](bool on) {
        if (toggle) {
            toggle->SetIsOnWithoutNotify(on);
        }
    });
}

void LineSumsSettingItem::Disconnect() {
    _toggleChange.Reset();
    _settingChange.Reset();
    _settings.reset();
}

// Changes only the setting; the toggle follows through the Changed subscription. Does nothing
// while disconnected.
void LineSumsSettingItem::Flip() {
    if (_settings) {
        _settings->SetLineSumsOn(!_settings->AreLineSumsOn());
    }
}

}  // namespace quendle::core_game::line_sums
