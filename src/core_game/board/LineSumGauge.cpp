/*
 * Puts a line's sum on a gauge's labels and switches its three faces so that only the one for the
 * line's state is active. The last sum and state are kept for Sum and State.
 */
#include "core_game/board/LineSumGauge.h"

#include <string>

namespace quendle::core_game::board {

void LineSumGauge::DescribeLayout(engine::layout::ComponentType<LineSumGauge>& type) {
    type.Reference("below", &LineSumGauge::below)
        .Reference("equal", &LineSumGauge::equal)
        .Reference("over", &LineSumGauge::over)
        .Reference("belowText", &LineSumGauge::belowText)
        .Reference("equalText", &LineSumGauge::equalText)
        .Reference("overText", &LineSumGauge::overText);
}

void LineSumGauge::Show(int sum, LineSumState state) {
    _sum = sum;
    _state = state;
    const std::string text = std::to_string(sum);
    // The labels of the inactive faces get the text too. Labels and faces are each checked before
    // use, so a layout may leave some of them unset.
    for (const auto* label : {&belowText, &equalText, &overText}) {
        if (*label) {
            (*label)->SetText(text);
        }
    }
    if (below) {
        below->SetActive(state == LineSumState::Below);
    }
    if (equal) {
        equal->SetActive(state == LineSumState::Equal);
    }
    if (over) {
        over->SetActive(state == LineSumState::Over);
    }
}

}  // namespace quendle::core_game::board
