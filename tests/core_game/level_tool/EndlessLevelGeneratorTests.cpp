// The endless levels: the same board for the same index on any instance, each proved unique,
// harder along the index, and stopped when asked.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <vector>

#include "core_game/level_tool/CatalogueValidator.h"
#include "core_game/level_tool/EndlessLevelGenerator.h"
#include "core_game/level_tool/LevelValidator.h"

namespace quendle::core_game::level_tool {
namespace {

// Two separate generators stand for two runs: a level is not stored anywhere between them, so
// equal text shows that the index and the settings alone decide the board.
TEST(EndlessLevelGenerator, LevelKIsTheSameBoardOnEveryInstanceAndNeighboursDiffer) {
    const EndlessLevelGenerator first;
    const EndlessLevelGenerator second;
    std::vector<std::string> texts;
    for (const int index : {1, 2, 3, 17}) {
        const auto a = first.Make(index);
        const auto b = second.Make(index);
        // Make returns an optional, and both must hold a level before their texts are compared.
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->Text, b->Text) << "endless level " << index;
        EXPECT_EQ(a->Index, index);
        texts.push_back(a->Text);
    }
    // std::unique finds equal neighbours only, so the texts are sorted first to bring any two
    // equal boards together.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(std::unique(texts.begin(), texts.end()), texts.end()) << "two indices, one board";

    EndlessSettings other;
    other.Seed += 1;
    EXPECT_NE(EndlessLevelGenerator(other).Make(2)->Text, first.Make(2)->Text)
        << "the seed takes part";
}

// The generator's own claims are not taken on trust: each text goes through the validator, which
// parses it, counts its completions and rates it again.
TEST(EndlessLevelGenerator, EveryLevelHasExactlyOneCompletionAndTheSizeOfItsPlace) {
    const EndlessLevelGenerator generator;
    const LevelValidator validator;
    for (int index = 1; index <= 30; ++index) {
        const auto level = generator.Make(index);
        ASSERT_TRUE(level);
        const LevelReport report = validator.Validate(level->Text);
        ASSERT_TRUE(report.Ok()) << "endless level " << index << ": " << report.Reason();
        EXPECT_EQ(report.Completions, 1) << "endless level " << index;
        // Sizes repeat in threes, one 4x4 and then two 5x5. Index 4 gives 3 % 3 = 0 and so size 4,
        // index 5 gives 1 and so size 5.
        EXPECT_EQ(report.Parsed->Size, (index - 1) % 3 == 0 ? 4 : 5) << "endless level " << index;
        EXPECT_EQ(level->Size, report.Parsed->Size);
        EXPECT_EQ(level->Difficulty.Score, report.Difficulty->Score)
            << "the score handed out is the rater's";
    }
}

TEST(EndlessLevelGenerator, TheDifficultyRisesWithTheIndex) {
    const EndlessLevelGenerator generator;
    // The aim rises per size and stops at its top.
    for (int index = 1; index + 3 <= 90; ++index) {
        EXPECT_LE(generator.TargetScoreOf(index), generator.TargetScoreOf(index + 3) + 1e-9)
            << index;
    }
    // 62 and 92 are thirty apart and so also share a place in the pattern. Equal aims mean the
    // rise has ended by 62.
    EXPECT_DOUBLE_EQ(generator.TargetScoreOf(62), generator.TargetScoreOf(92));

    // The levels follow: per size, the mean score of the later levels is well above that of
    // the first ones, and each level that reaches its aim is counted.
    std::map<int, std::vector<int>> early;
    std::map<int, std::vector<int>> late;
    int reached = 0;
    for (int index = 1; index <= 12; ++index) {
        const auto level = generator.Make(index);
        early[level->Size].push_back(level->Difficulty.Score);
        // Counts the levels that got as hard as they were meant to be. The small margin keeps
        // rounding in the aim from turning a hit into a miss.
        reached += level->Difficulty.Score >= level->TargetScore - 1e-9 ? 1 : 0;
    }
    // Twelve indices again, so like the early group they run through the three-step size pattern
    // four times.
    for (int index = 49; index <= 60; ++index) {
        const auto level = generator.Make(index);
        late[level->Size].push_back(level->Difficulty.Score);
        reached += level->Difficulty.Score >= level->TargetScore - 1e-9 ? 1 : 0;
    }
    // An empty list gives 0 / 0, which is not a number and fails the comparison below, so a size
    // that never turned up cannot pass unnoticed.
    const auto mean = [](const std::vector<int>& scores) {
        double sum = 0;
        for (const int score : scores) {
            sum += score;
        }
        return sum / static_cast<double>(scores.size());
    };
    for (const int size : {4, 5}) {
        EXPECT_GT(mean(late[size]), 2.0 * mean(early[size])) << size << "x" << size;
    }
    // Some levels may fall short of their aim: 18 of the 24 made here must reach it, which leaves
    // room for six.
    EXPECT_GE(reached, 18) << "most levels reach the difficulty aimed at";
}

TEST(EndlessLevelGenerator, AStopAskedForEndsTheLevelWithNothing) {
    std::stop_source stop;
    // The stop is requested before Make starts, so the result does not depend on timing.
    stop.request_stop();
    EXPECT_FALSE(EndlessLevelGenerator().Make(5, stop.get_token()).has_value());
}

TEST(EndlessLevelGenerator, RefusesWhatIsNoEndlessLevel) {
    const EndlessLevelGenerator generator;
    // Indices start at 1, so 0 is refused with an exception, while a requested stop gives an empty
    // result.
    EXPECT_THROW((void)generator.Make(0), std::invalid_argument);
    EXPECT_THROW((void)generator.Catalogue(0), std::invalid_argument);
    EndlessSettings none;
    none.SquaresPerLevel = 0;
    // The braces matter: with round brackets the statement would declare a new variable called
    // none, built from the default settings, and nothing would be thrown.
    EXPECT_THROW(EndlessLevelGenerator{none}, std::invalid_argument);
}

TEST(EndlessLevelGenerator, TheCatalogueOfTheFirstLevelsIsAValidCatalogueInIndexOrder) {
    const EndlessLevelGenerator generator;
    const levels::LevelCatalogue catalogue = generator.Catalogue(6);
    ASSERT_EQ(catalogue.Levels.size(), 6U);
    for (int index = 1; index <= 6; ++index) {
        // The list counts from 0 and the indices from 1, so level 1 is the first entry.
        EXPECT_EQ(catalogue.Levels[static_cast<std::size_t>(index - 1)],
                  generator.Make(index)->Text);
    }
    const CatalogueReport report = CatalogueValidator::Validate(catalogue.ToJson());
    EXPECT_FALSE(report.CatalogueError);
    EXPECT_FALSE(report.FirstFaultyLevel());
}

}  // namespace
}  // namespace quendle::core_game::level_tool
