#include <gtest/gtest.h>

#include "core_game/levels/LevelParser.h"
#include "core_game/solver/DifficultyRater.h"

namespace quendle::core_game::solver {
namespace {

Difficulty RateLevel(const char* text) {
    const levels::Level level = levels::LevelParser::Parse(text).Value();
    return DifficultyRater(level.Size).Rate(level.Givens(), level.Solution());
}

TEST(DifficultyRater, ALevelOfOneMissingNumberIsOneLineFill) {
    const Difficulty d = RateLevel("2,7,6,9,!5,1,4,3,8");
    EXPECT_EQ(d.Score, 1);
    EXPECT_EQ(d.LineFills, 1);
    EXPECT_EQ(d.Deductions, 0);
    EXPECT_EQ(d.Guesses, 0);
}

TEST(DifficultyRater, ReasoningOverCandidatesCostsMoreThanFillingALine) {
    // 2 and 7 on top: the row gives 6, then no line has a single gap until the centre is
    // found from the candidates (it is 5); the rest follows line by line.
    const Difficulty d = RateLevel("2,7,!6,!9,!5,!1,!4,!3,!8");
    EXPECT_EQ(d.LineFills, 6);
    EXPECT_EQ(d.Deductions, 1);
    EXPECT_EQ(d.Guesses, 0);
    EXPECT_EQ(d.Score, 6 + 3);
}

TEST(DifficultyRater, ASparseFiveByFiveNeedsGuessesThatCostTheirRefutation) {
    const Difficulty d = RateLevel(
        "12,!2,!3,23,!25,!15,22,!17,1,!10,!20,4,!16,11,!14,!13,!18,21,6,7,!5,!19,!8,24,!9");
    EXPECT_GE(d.Guesses, 1);
    EXPECT_GE(d.GuessCost, 10 * d.Guesses);
    EXPECT_EQ(d.Score, d.LineFills + 3 * d.Deductions + d.GuessCost);
    EXPECT_EQ(d.LineFills + d.Deductions + d.Guesses, 15);
    EXPECT_GT(d.Score, RateLevel("24,25,11,1,4,14,!3,!22,21,!5,6,17,!10,19,13,!9,!18,!7,!8,!23,"
                                 "12,2,!15,16,!20")
                           .Score);
}

TEST(DifficultyRater, TheTutorialGroupsOfFourByFourCountAsLines) {
    // Every row, column and diagonal with a gap has two; only the corners (16, 13, 4 and the
    // missing 1) and the centre (10, 11, 6 and the missing 7) have one. A player who learnt
    // that both groups add up to 34 fills them, and the rows then close.
    const char* text = "16,3,2,13,5,10,11,8,9,6,!7,!12,4,15,!14,!1";
    const levels::Level level = levels::LevelParser::Parse(text).Value();
    for (int r = 0; r < 4; ++r) {
        int rowGaps = 0;
        int columnGaps = 0;
        for (int c = 0; c < 4; ++c) {
            rowGaps += level.Cells[static_cast<std::size_t>(r * 4 + c)].Editable ? 1 : 0;
            columnGaps += level.Cells[static_cast<std::size_t>(c * 4 + r)].Editable ? 1 : 0;
        }
        EXPECT_NE(rowGaps, 1);
        EXPECT_NE(columnGaps, 1);
    }
    const Difficulty d = RateLevel(text);
    EXPECT_EQ(d.LineFills, 4);
    EXPECT_EQ(d.Deductions, 0);
    EXPECT_EQ(d.Guesses, 0);
}

TEST(DifficultyRater, RejectsASolutionThatDoesNotFitTheGivens) {
    const DifficultyRater rater(3);
    const std::vector<int> solution = {2, 7, 6, 9, 5, 1, 4, 3, 8};
    EXPECT_THROW((void)rater.Rate(std::vector<int>{6, 0, 0, 0, 0, 0, 0, 0, 0}, solution),
                 std::invalid_argument);
    EXPECT_THROW((void)rater.Rate(std::vector<int>(9, 0), std::vector<int>(9, 5)),
                 std::invalid_argument);
    EXPECT_THROW(DifficultyRater(6), std::invalid_argument);
}

}  // namespace
}  // namespace quendle::core_game::solver
