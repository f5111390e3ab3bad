/*
 * Works out the next rung from the current one and the hint; a press after Fill starts again as
 * from None.
 */
#include "core_game/hints/HintLadder.h"

namespace quendle::core_game::hints {

std::optional<HintStep> HintLadder::Press(const Hint& hint) {
    HintStep next = HintStep::None;
    switch (_step) {
        case HintStep::None:
        case HintStep::Fill:
            next = hint.Line ? HintStep::MarkLine : HintStep::Explain;
            break;
        case HintStep::MarkLine:
            next = HintStep::Explain;
            break;
        case HintStep::Explain:
            if (!hint.CanFill()) {
                // Leaving `_step` at Explain makes further presses return none until Reset or a
                // fillable hint.
                return std::nullopt;
            }
            next = HintStep::Fill;
            break;
    }
    _step = next;
    return next;
}

}  // namespace quendle::core_game::hints
