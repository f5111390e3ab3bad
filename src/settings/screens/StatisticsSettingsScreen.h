#pragma once

#include <array>
#include <string>

#include "engine/layout/ComponentType.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"

namespace quendle::settings::screens {

/// The statistics page: a table of the levels won and the best and median times per board
/// size (3x3, 4x4, 5x5), then the current and the longest run of levels won without a failed
/// check and the hints used, each row with its caption. The page's state fills every text.
/// Fields are set in the layout.
class StatisticsSettingsScreen : public engine::scene::Component {
public:
    static constexpr std::size_t SizeCount = 3;

    engine::scene::Ref<engine::ui::Label> title;
    engine::scene::Ref<engine::ui::Label> wonHeader;
    engine::scene::Ref<engine::ui::Label> bestHeader;
    engine::scene::Ref<engine::ui::Label> medianHeader;
    /// Per board size, 3x3 first.
    std::array<engine::scene::Ref<engine::ui::Label>, SizeCount> won;
    std::array<engine::scene::Ref<engine::ui::Label>, SizeCount> best;
    std::array<engine::scene::Ref<engine::ui::Label>, SizeCount> median;
    engine::scene::Ref<engine::ui::Label> currentRunCaption;
    engine::scene::Ref<engine::ui::Label> currentRun;
    engine::scene::Ref<engine::ui::Label> longestRunCaption;
    engine::scene::Ref<engine::ui::Label> longestRun;
    engine::scene::Ref<engine::ui::Label> hintsCaption;
    engine::scene::Ref<engine::ui::Label> hints;

    static void DescribeLayout(engine::layout::ComponentType<StatisticsSettingsScreen>& type);

    /// Sets `label`'s text when the layout has it.
    static void Set(const engine::scene::Ref<engine::ui::Label>& label, const std::string& text);
};

}  // namespace quendle::settings::screens
