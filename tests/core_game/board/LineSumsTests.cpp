#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_game/board/BoardModel.h"
#include "core_game/board/LineSumState.h"
#include "core_game/board/LineSums.h"

namespace quendle::core_game::board {
namespace {

struct SumsCase {
    const char* name;
    const char* level;
    int size;
    /// The digits typed into each editable cell, in the order OK walks them; "" leaves one empty.
    std::vector<std::string> typed;
    LineSums expected;
};

class LineSumsTest : public ::testing::TestWithParam<SumsCase> {};

TEST_P(LineSumsTest, EveryRowColumnAndDiagonalAddsItsNumbersWithEmptyCellsAsZero) {
    const SumsCase& c = GetParam();
    BoardModel model(std::vector<int>(static_cast<std::size_t>(c.size * c.size), 0));
    model.SetStateListener([](const CellStateChange&) {});
    model.InitForGameScreen(c.level, c.size);
    model.NextStep();
    for (const std::string& digits : c.typed) {
        for (const char digit : digits) {
            model.TypeDigit(digit - '0');
        }
        model.NextStep();
    }
    const LineSums sums = LineSums::Of(model);
    EXPECT_EQ(sums.rows, c.expected.rows);
    EXPECT_EQ(sums.columns, c.expected.columns);
    EXPECT_EQ(sums.diagonal, c.expected.diagonal);
    EXPECT_EQ(sums.antiDiagonal, c.expected.antiDiagonal);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, LineSumsTest,
    ::testing::Values(
        // 2 7 6 / 9 _ 1 / 4 3 8: the middle is still empty.
        SumsCase{"EmptyMiddle", "2,7,6,9,!5,1,4,3,8", 3, {}, {{15, 10, 15}, {15, 10, 15}, 10, 10}},
        // The middle holds 9: its row, column and both diagonals run over 15.
        SumsCase{
            "MiddleTooBig", "2,7,6,9,!5,1,4,3,8", 3, {"9"}, {{15, 19, 15}, {15, 19, 15}, 19, 19}},
        // Two editable corners; the first gets 3 (the solution is 2), the second stays empty.
        SumsCase{"CornersOneEmpty",
                 "!2,7,6,9,5,1,4,3,!8",
                 3,
                 {"3", ""},
                 {{16, 15, 7}, {16, 15, 7}, 8, 15}},
        // A 4x4 with its two-digit cells typed right.
        SumsCase{"FourByFourSolved",
                 "!16,3,2,13,5,10,11,8,9,6,!7,12,4,15,14,!1",
                 4,
                 {"16", "7", "1"},
                 {{34, 34, 34, 34}, {34, 34, 34, 34}, 34, 34}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineSums, ABoardNotSetUpHasNoLines) {
    const BoardModel model(std::vector<int>(9, 0));
    EXPECT_TRUE(LineSums::Of(model).rows.empty());
    EXPECT_TRUE(LineSums::Of(model).columns.empty());
}

TEST(LineSumState, ASumIsBelowOnOrOverTheGroupSum) {
    EXPECT_EQ(LineSumStateOf(0, 15), LineSumState::Below);
    EXPECT_EQ(LineSumStateOf(14, 15), LineSumState::Below);
    EXPECT_EQ(LineSumStateOf(15, 15), LineSumState::Equal);
    EXPECT_EQ(LineSumStateOf(16, 15), LineSumState::Over);
    EXPECT_EQ(LineSumStateOf(65, 65), LineSumState::Equal);
}

}  // namespace
}  // namespace quendle::core_game::board
