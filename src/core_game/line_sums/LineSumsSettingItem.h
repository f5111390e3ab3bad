#pragma once

#include <memory>
#include <string>

#include "core_game/line_sums/ILineSumSettings.h"
#include "engine/events/ScopedSubscription.h"
#include "engine/layout/ComponentType.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"

namespace quendle::core_game::line_sums {

/// The line-sums row of a settings page (layout `LineSumsSettingItem`): its caption and a
/// switch showing the stored setting; flipping the switch (or `Flip`, the keyboard's way)
/// changes the setting, and a change made elsewhere shows at once. Fields are set in the
/// layout; the page connects it. Main thread only.
class LineSumsSettingItem : public engine::scene::Component {
public:
    engine::scene::Ref<engine::ui::Toggle> toggle;
    engine::scene::Ref<engine::ui::Label> caption;

    static void DescribeLayout(engine::layout::ComponentType<LineSumsSettingItem>& type);

    /// Shows `captionText` and the setting, and follows it until Disconnect (or the item's end);
    /// connecting again replaces the earlier connection.
    void Connect(std::shared_ptr<ILineSumSettings> settings, const std::string& captionText);
    void Disconnect();
    /// Turns the setting over, as a tap on the switch does.
    void Flip();

protected:
    void OnDestroy() override { Disconnect(); }

private:
    std::shared_ptr<ILineSumSettings> _settings;
    engine::events::ScopedSubscription _toggleChange;
    engine::events::ScopedSubscription _settingChange;
};

}  // namespace quendle::core_game::line_sums
