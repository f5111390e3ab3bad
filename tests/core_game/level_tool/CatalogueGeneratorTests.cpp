/*
 * Generates level catalogues from fixed seeds and checks that they are repeatable, valid and rise
 * gently in difficulty. Small settings serve most tests, while the shipped level file is compared
 * with a full run from its own seed. One helper holds the rules for a good catalogue and is
 * applied to generated and shipped levels alike. The random source underneath is tested by itself,
 * since repeatable catalogues rest on it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "core_game/level_tool/CatalogueGenerator.h"
#include "core_game/level_tool/CatalogueValidator.h"
#include "core_game/level_tool/DeterministicRandom.h"
#include "core_game/level_tool/LevelValidator.h"
#include "core_game/levels/LevelParser.h"
#include "core_game/tutorial/TutorialSlides.h"

namespace quendle::core_game::level_tool {
namespace {

// The seed assets/Levels.json was made from:
//   magic-levels generate --seed 2024 --out assets/Levels.json
constexpr std::uint64_t ShippedSeed = 2024;
// A lower bound only: the shipped file may grow freely, but a run that yields fewer levels fails
// the test.
constexpr std::size_t MinShippedLevels = 150;

// Cuts the work down to 50 levels and 12 solutions for each of the two larger sizes. Settings not
// named here keep their defaults.
GeneratorSettings SmallSettings(std::uint64_t seed) {
    GeneratorSettings settings;
    settings.Seed = seed;
    settings.LevelCount = 50;
    settings.Solutions4x4 = 12;
    settings.Solutions5x5 = 12;
    return settings;
}

// If the file cannot be opened, the text comes back empty and the caller's parse reports the
// failure. QUENDLE_SOURCE_DIR has to be defined by the build.
std::string ReadShipped() {
    std::ifstream file(std::string(QUENDLE_SOURCE_DIR) + "/assets/Levels.json");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Checks what every catalogue from the generator must keep: every level valid, the tutorial's
// example first, the first level of each size the tutorial's square and the easiest of that
// size, and 5x5 (which never rests) never getting easier.
void ExpectAGoodCurve(const levels::LevelCatalogue& catalogue) {
    // A failed assertion returns from this helper only, and the calling test goes on. An empty
    // catalogue must stop here because the next check reads its first level.
    ASSERT_FALSE(catalogue.Levels.empty());
    // The tutorial's example: only the centre to find.
    EXPECT_EQ(catalogue.Levels.front(), "2,7,6,9,!5,1,4,3,8");
    const CatalogueReport report = CatalogueValidator::Validate(catalogue.ToJson());
    // Validation stops at the first faulty level, so the last report is the one with the reason.
    // Once this passes, the parsed level and difficulty of each report can be read below.
    ASSERT_TRUE(report.Ok()) << "level " << report.FirstFaultyLevel().value_or(0) + 1 << ": "
                             << report.Levels.back().Reason();
    std::map<int, int> firstScore;
    int last5x5 = 0;
    for (std::size_t i = 0; i < report.Levels.size(); ++i) {
        const LevelReport& level = report.Levels[i];
        const int size = level.Parsed->Size;
        const int score = level.Difficulty->Score;
        // An entry is inserted only for the first level of a size, and later calls leave its score
        // alone. With scores 1, 4, 2 for one size, the 2 passes because it is compared with 1. For
        // 5x5 it would fail the stricter check below, which compares it with the 4.
        const auto [entry, isFirst] = firstScore.try_emplace(size, score);
        if (isFirst) {
            EXPECT_EQ(catalogue.Levels[i], CatalogueGenerator::OpeningLevel(size));
        }
        const int first = entry->second;
        EXPECT_GE(score, first) << "level " << i + 1 << " is easier than the first " << size << "x"
                                << size << " level";
        if (size == 5) {
            EXPECT_GE(score, last5x5) << "level " << i + 1;
            last5x5 = score;
        }
    }
}

// The different seed shows that the seed is really used. Without it, a generator that returned one
// fixed list would pass.
TEST(CatalogueGenerator, TheSameSeedMakesTheSameCatalogue) {
    const levels::LevelCatalogue first = CatalogueGenerator::Generate(SmallSettings(7));
    const levels::LevelCatalogue again = CatalogueGenerator::Generate(SmallSettings(7));
    const levels::LevelCatalogue other = CatalogueGenerator::Generate(SmallSettings(8));
    EXPECT_EQ(first.Levels, again.Levels);
    EXPECT_NE(first.Levels, other.Levels);
    EXPECT_EQ(first.Levels.size(), 50u);
}

TEST(CatalogueGenerator, MakesValidLevelsOnAGentleCurveWithoutRepeats) {
    const levels::LevelCatalogue catalogue = CatalogueGenerator::Generate(SmallSettings(11));
    ExpectAGoodCurve(catalogue);
    std::map<std::string, int> seen;
    for (const std::string& level : catalogue.Levels) {
        // The count of a new level starts at 0, so its first sight gives 1 and a repeat gives 2
        // and fails.
        EXPECT_EQ(++seen[level], 1) << "repeated level " << level;
    }
}

TEST(CatalogueGenerator, OpensEachSizeOnTheSquareItsTutorialShows) {
    for (int size : {3, 4, 5}) {
        const levels::Level level =
            levels::LevelParser::Parse(CatalogueGenerator::OpeningLevel(size)).Value();
        EXPECT_EQ(level.Solution(), tutorial::TutorialSlides::Picture(size, 0).Numbers);
        EXPECT_TRUE(LevelValidator().Validate(CatalogueGenerator::OpeningLevel(size)).Ok());
        // Each gap is the only one of its row, so the level is a matter of adding up.
        for (int r = 0; r < size; ++r) {
            // A lone gap follows from its row's sum. In the row 9, ?, 1 of the 3x3 square it is 15
            // - 9 - 1 = 5.
            int gaps = 0;
            for (int c = 0; c < size; ++c) {
                gaps += level.Cells[static_cast<std::size_t>(r * size + c)].Editable ? 1 : 0;
            }
            EXPECT_LE(gaps, 1);
        }
    }
}

TEST(CatalogueGenerator, ReportsProgressOfEveryPhase) {
    std::map<std::string, int> lastDone;
    std::map<std::string, int> totals;
    CatalogueGenerator::Generate(SmallSettings(3),
                                 [&](std::string_view phase, int done, int total) {
                                     // A phase not seen before reads as 0, so its first report
                                     // must be at least 1 and each later one must be higher than
                                     // the last.
                                     EXPECT_GT(done, lastDone[std::string(phase)]);
                                     lastDone[std::string(phase)] = done;
                                     totals[std::string(phase)] = total;
                                 });
    for (const char* phase : {"3x3 candidates", "4x4 candidates", "5x5 candidates", "catalogue"}) {
        // This must come before the comparison: for a phase that was never reported, both lookups
        // would create a 0 and compare as equal.
        ASSERT_TRUE(totals.count(phase)) << phase;
        EXPECT_EQ(lastDone[phase], totals[phase]) << phase;
    }
}

// Apart from the seed, the default settings are used. A change to those defaults or to the
// generator that alters its output therefore needs a newly generated level file.
TEST(ShippedCatalogue, IsWhatTheToolMakesFromItsSeedAndKeepsTheCurve) {
    const levels::ParseResult<levels::LevelCatalogue> shipped =
        levels::LevelCatalogue::Parse(ReadShipped());
    ASSERT_TRUE(shipped) << shipped.Error().Reason;
    EXPECT_GE(shipped.Value().Levels.size(), MinShippedLevels);
    GeneratorSettings settings;
    settings.Seed = ShippedSeed;
    EXPECT_EQ(CatalogueGenerator::Generate(settings).Levels, shipped.Value().Levels)
        << "regenerate with: magic-levels generate --seed 2024 --out assets/Levels.json";
    ExpectAGoodCurve(shipped.Value());
}

TEST(DeterministicRandom, GivesAFixedSequenceAndUniformBounds) {
    DeterministicRandom a(5);
    DeterministicRandom b(5);
    std::vector<int> counts(3, 0);
    for (int i = 0; i < 3000; ++i) {
        const std::uint64_t x = a.Below(3);
        // Both generators must be asked in step, since each call moves its own sequence on.
        EXPECT_EQ(x, b.Below(3));
        ++counts[static_cast<std::size_t>(x)];
    }
    for (int count : counts) {
        // 3000 draws over three values give about 1000 each. The bound of 850 leaves room for
        // chance but catches a clear bias.
        EXPECT_GT(count, 850);
    }
    // No number lies below 0, so a bound of zero has no valid result and is refused.
    EXPECT_THROW((void)a.Below(0), std::invalid_argument);
}

}  // namespace
}  // namespace quendle::core_game::level_tool
