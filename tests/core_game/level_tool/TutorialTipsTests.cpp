/*
 * Checks the tutorial's tips against real magic squares and against squares altered to break them.
 * The solver lists the squares of sizes 3 and 4, and none of them may break a tip. Altered 4x4
 * squares then show that a broken tip is found and named.
 */
#include <gtest/gtest.h>

#include "core_game/level_tool/TutorialTips.h"
#include "core_game/solver/MagicSquareSolver.h"

namespace quendle::core_game::level_tool {
namespace {

using Board = std::vector<int>;

// Zeros leave every cell open, so the solver returns all squares of the size. The limit of 1048576
// lies far above the 7040 expected for 4x4, so the list is not cut short.
std::vector<Board> AllSquares(int size) {
    solver::SolveOptions options;
    options.Limit = 1 << 20;
    return solver::MagicSquareSolver(size)
        .Solve(Board(static_cast<std::size_t>(size * size), 0), options)
        .Completions;
}

// What the tutorial tells the player holds for every solution a level can have, so no level
// (and no other completion of it) can contradict the tutorial.
TEST(TutorialTips, HoldForEveryMagicSquareOfSizesThreeAndFour) {
    for (int size : {3, 4}) {
        const std::vector<Board> squares = AllSquares(size);
        // The known totals, with turned and mirrored squares counted separately. Checking them
        // first also keeps an empty list from passing the loop without a single comparison.
        ASSERT_EQ(squares.size(), size == 3 ? 8u : 7040u);
        for (const Board& square : squares) {
            EXPECT_EQ(TutorialTips::FindBrokenTips(square, size), std::vector<std::string>{});
        }
    }
}

struct TipCase {
    const char* Name;
    Board Numbers;
    const char* Broken;
};

class TutorialTipsBroken : public ::testing::TestWithParam<TipCase> {};

TEST_P(TutorialTipsBroken, NamesTheTip) {
    // The size is fixed at 4, so each row of the table must hold 16 numbers.
    const std::vector<std::string> broken = TutorialTips::FindBrokenTips(GetParam().Numbers, 4);
    ASSERT_FALSE(broken.empty());
    // One change can break several tips, so any line may match. With 15 and 16 swapped the corners
    // add up to 33, and row 1 also holds three odd numbers.
    bool found = false;
    for (const std::string& line : broken) {
        found = found || line.find(GetParam().Broken) != std::string::npos;
    }
    EXPECT_TRUE(found) << broken.front();
}

// Each case swaps two numbers. For CentreSum these are 7 and 1, which leaves 10 + 11 + 6 + 1 = 28
// in the centre instead of 34.
INSTANTIATE_TEST_SUITE_P(
    Table, TutorialTipsBroken,
    ::testing::Values(
        // Duerer's square 16 3 2 13 / 5 10 11 8 / 9 6 7 12 / 4 15 14 1, altered.
        TipCase{"Corners",
                {15, 3, 2, 13, 5, 10, 11, 8, 9, 6, 7, 12, 4, 16, 14, 1},
                "corner numbers add up to 33"},
        TipCase{"CentreSum",
                {16, 3, 2, 13, 5, 10, 11, 8, 9, 6, 1, 12, 4, 15, 14, 7},
                "centre numbers add up to 28"},
        TipCase{"CentreParity",
                {16, 3, 2, 13, 5, 10, 11, 8, 9, 6, 12, 7, 4, 15, 14, 1},
                "the centre holds 1 odd and 3 even"},
        TipCase{"RowParity",
                {16, 10, 2, 13, 5, 3, 11, 8, 9, 6, 7, 12, 4, 15, 14, 1},
                "row 1 holds 1 odd"},
        TipCase{"ColumnParity",
                {16, 3, 2, 13, 5, 10, 11, 8, 9, 6, 7, 12, 15, 4, 14, 1},
                "column 1 holds 3 odd"}),
    [](const ::testing::TestParamInfo<TipCase>& info) { return info.param.Name; });

TEST(TutorialTips, FiveByFiveHasNoTipBeyondTheSum) {
    // Twenty-five ones are no magic square, yet nothing is reported, since these tips say nothing
    // about size 5. A board whose count does not match its size is refused with an exception.
    EXPECT_TRUE(TutorialTips::FindBrokenTips(Board(25, 1), 5).empty());
    EXPECT_THROW((void)TutorialTips::FindBrokenTips(Board(8, 1), 3), std::invalid_argument);
}

}  // namespace
}  // namespace quendle::core_game::level_tool
