/*
 * Connects the statistics table's labels to names in the layout and writes their texts. Single
 * labels bind straight to fields, while the three columns bind in a loop, one row per board size.
 */
#include "settings/screens/StatisticsSettingsScreen.h"

namespace quendle::settings::screens {

void StatisticsSettingsScreen::DescribeLayout(
    engine::layout::ComponentType<StatisticsSettingsScreen>& type) {
    using S = StatisticsSettingsScreen;
    type.Reference("title", &S::title)
        .Reference("wonHeader", &S::wonHeader)
        .Reference("bestHeader", &S::bestHeader)
        .Reference("medianHeader", &S::medianHeader)
        .Reference("currentRunCaption", &S::currentRunCaption)
        .Reference("currentRun", &S::currentRun)
        .Reference("longestRunCaption", &S::longestRunCaption)
        .Reference("longestRun", &S::longestRun)
        .Reference("hintsCaption", &S::hintsCaption)
        .Reference("hints", &S::hints);
    // Index 0 is the 3x3 board, so the names carry `i + 3`: `i` = 0 binds `won3`, `best3` and
    // `median3`, and `i` = 2 binds `won5`, `best5` and `median5`.
    for (std::size_t i = 0; i < SizeCount; ++i) {
        const std::string size = std::to_string(i + 3);
        type.Reference<engine::ui::Label>("won" + size,
                                          [i](S& screen, engine::ui::Label* label) {
                                              // An array element has no pointer to member, hence a
                                              // setter. It copies `i`, since it may run after the
                                              // loop has ended.
                                              screen.won[i] =
                                                  engine::scene::Ref<engine::ui::Label>(label);
                                          })
            .Reference<engine::ui::Label>("best" + size,
                                          [i](S& screen, engine::ui::Label* label) {
                                              screen.best[i] =
                                                  engine::scene::Ref<engine::ui::Label>(label);
                                          })
            .Reference<engine::ui::Label>(
                "median" + size, [i](S& screen, engine::ui::Label* label) {
                    screen.median[i] = engine::scene::Ref<engine::ui::Label>(label);
                });
    }
}

// A missing label is ignored, so the caller can fill every text without checking the layout first.
void StatisticsSettingsScreen::Set(const engine::scene::Ref<engine::ui::Label>& label,
                                   const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

}  // namespace quendle::settings::screens
