/*
 * Checks which step a HintLadder answers when the hint button is pressed again and again. The
 * helpers build a hint that can be filled, one with a line but no cell, and one without a line.
 * The ladder keeps its step between presses, so each test depends on the order of its calls.
 */
#include <gtest/gtest.h>

#include "core_game/hints/HintLadder.h"

namespace quendle::core_game::hints {
namespace {

Hint Fillable() {
    Hint hint;
    hint.Reason = HintReason::LastEmptyCell;
    hint.Line = BoardLine{LineKind::Row, 0, {0, 1, 2}};
    hint.Cell = 2;
    hint.Number = 6;
    return hint;
}

Hint Unreachable() {
    Hint hint = Fillable();
    hint.Reason = HintReason::LineUnreachable;
    hint.Cell = -1;
    hint.Number = 0;
    return hint;
}

Hint Lineless() {
    Hint hint;
    hint.Reason = HintReason::NothingSure;
    return hint;
}

TEST(HintLadder, ClimbsFromTheLineToTheCellToTheFillAndStartsAgain) {
    HintLadder ladder;
    EXPECT_EQ(ladder.Press(Fillable()), HintStep::MarkLine);
    EXPECT_EQ(ladder.Press(Fillable()), HintStep::Explain);
    EXPECT_EQ(ladder.Press(Fillable()), HintStep::Fill);
    EXPECT_EQ(ladder.Press(Fillable()), HintStep::MarkLine);
}

TEST(HintLadder, AChangedBoardStartsAtTheLineAgain) {
    HintLadder ladder;
    ladder.Press(Fillable());
    ladder.Press(Fillable());
    // Two presses have reached Explain, so without the reset the next press would give Fill.
    ladder.Reset();
    EXPECT_EQ(ladder.Current(), HintStep::None);
    EXPECT_EQ(ladder.Press(Fillable()), HintStep::MarkLine);
}

TEST(HintLadder, StopsAtTheExplanationWithoutACellToFill) {
    HintLadder ladder;
    EXPECT_EQ(ladder.Press(Unreachable()), HintStep::MarkLine);
    EXPECT_EQ(ladder.Press(Unreachable()), HintStep::Explain);
    // A press with nothing further to offer returns no step and leaves the ladder at Explain. It
    // does not wrap round to MarkLine as it does after a Fill.
    EXPECT_EQ(ladder.Press(Unreachable()), std::nullopt);
    EXPECT_EQ(ladder.Current(), HintStep::Explain);
}

TEST(HintLadder, AHintWithoutALineGoesStraightToItsSentence) {
    HintLadder ladder;
    EXPECT_EQ(ladder.Press(Lineless()), HintStep::Explain);
    EXPECT_EQ(ladder.Press(Lineless()), std::nullopt);
}

}  // namespace
}  // namespace quendle::core_game::hints
