#pragma once

#include <string_view>

#include "engine/layout/ComponentType.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"

namespace quendle::settings::screens {

/// The ads-preferences page: whether personalised ads are on, and how to change that on the
/// device. Fields are set in the layout.
class AdsPreferencesScreen : public engine::scene::Component {
public:
    static constexpr std::string_view InstructionText =
        "To update your preferences, please, open device settings, choose \"Google\" > \"Ads\" "
        "and turn on or off \"Ad personalization\".";

    static void DescribeLayout(engine::layout::ComponentType<AdsPreferencesScreen>& type) {
        type.Reference("_personalizationEnabledText",
                       &AdsPreferencesScreen::_personalizationEnabledText)
            .Reference("_personalizationDisabledText",
                       &AdsPreferencesScreen::_personalizationDisabledText)
            .Reference("_instructionBlockText", &AdsPreferencesScreen::_instructionBlockText);
    }

    /// Shows the enabled text and hides the disabled one.
    void EnablePersonalizationText() { ShowEnabled(true); }
    /// Shows the disabled text and hides the enabled one.
    void DisablePersonalizationText() { ShowEnabled(false); }
    /// Sets the instruction text.
    void SetInstructionBlockText() { _instructionBlockText->SetText(std::string(InstructionText)); }

    [[nodiscard]] const engine::ui::Label& PersonalizationEnabledText() const {
        return *_personalizationEnabledText;
    }
    [[nodiscard]] const engine::ui::Label& PersonalizationDisabledText() const {
        return *_personalizationDisabledText;
    }
    [[nodiscard]] const engine::ui::Label& InstructionBlockText() const {
        return *_instructionBlockText;
    }

private:
    void ShowEnabled(bool enabled) {
        _personalizationEnabledText->GetNode().SetActive(enabled);
        _personalizationDisabledText->GetNode().SetActive(!enabled);
    }

    engine::scene::Ref<engine::ui::Label> _personalizationEnabledText;
    engine::scene::Ref<engine::ui::Label> _personalizationDisabledText;
    engine::scene::Ref<engine::ui::Label> _instructionBlockText;
};

}  // namespace quendle::settings::screens
