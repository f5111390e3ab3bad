/*
 * Feeds single levels and whole catalogues to the validators and checks the verdict, the kind of
 * fault and the wording of the reason. A valid level also gets a difficulty, and a faulty one gets
 * none. Faults of single levels are listed in a table whose rows each become a test of their own.
 * The catalogue tests then show how a text that cannot be used differs from a readable list with a
 * bad level in it.
 */
#include <gtest/gtest.h>

#include "core_game/level_tool/CatalogueValidator.h"
#include "core_game/level_tool/LevelValidator.h"

namespace quendle::core_game::level_tool {
namespace {

// One completion means that the gap has a single answer. This level, with just the centre to find,
// gets a score of 1.
TEST(LevelValidator, AcceptsAUniqueLevelAndRatesIt) {
    const LevelReport report = LevelValidator().Validate("2,7,6,9,!5,1,4,3,8");
    EXPECT_TRUE(report.Ok()) << report.Reason();
    EXPECT_EQ(report.Completions, 1);
    ASSERT_TRUE(report.Difficulty.has_value());
    EXPECT_EQ(report.Difficulty->Score, 1);
}

// Name becomes part of the test's name, so it may hold only letters, digits and underscores and
// must be unique. ReasonPart needs to be just a piece of the full reason.
struct FaultyLevel {
    const char* Name;
    const char* Level;
    LevelFaultKind Kind;
    const char* ReasonPart;
};

class LevelValidatorRejects : public ::testing::TestWithParam<FaultyLevel> {};

TEST_P(LevelValidatorRejects, WithTheRightReason) {
    const LevelReport report = LevelValidator().Validate(GetParam().Level);
    EXPECT_FALSE(report.Ok());
    // Asks only that the fault is among those reported, because one level can have several.
    EXPECT_TRUE(report.Has(GetParam().Kind)) << report.Reason();
    EXPECT_NE(report.Reason().find(GetParam().ReasonPart), std::string::npos) << report.Reason();
    EXPECT_FALSE(report.Difficulty.has_value());
}

// Eight tokens count as size 2, hence "unsupported size", while ten count as size 3 with one token
// too many. In NotMagic the swap of 3 and 8 keeps row 3 at 15 but makes column 2 7 + 5 + 8 = 20.
// The squares with broken tips miss their sums as well: row 1 of the 4x4 one adds up to 41 instead
// of 34.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelValidatorRejects,
    ::testing::Values(
        FaultyLevel{"MalformedToken", "2,7,6,9,!x,1,4,3,8", LevelFaultKind::Format,
                    "bad token, token 5"},
        FaultyLevel{"SignAfterTheNumber", "2,7,6,9,5!,1,4,3,8", LevelFaultKind::Format,
                    "bad token"},
        FaultyLevel{"TooFewTokens", "2,7,6,9,!5,1,4,3", LevelFaultKind::Format, "unsupported size"},
        FaultyLevel{"ExtraToken", "2,7,6,9,!5,1,4,3,8,1", LevelFaultKind::Format,
                    "wrong token count"},
        FaultyLevel{"SixBySix",
                    "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,"
                    "29,30,31,32,33,34,35,!36",
                    LevelFaultKind::Format, "unsupported size"},
        FaultyLevel{"NotMagic", "2,7,6,9,!5,1,4,8,3", LevelFaultKind::NotMagic,
                    "column 2 adds up to 20"},
        FaultyLevel{"NotNormal", "2,7,6,9,!5,1,4,3,18", LevelFaultKind::NotMagic,
                    "cell 9 holds 18"},
        // 7 and 3 in the middle column fit the square and its left-right mirror.
        FaultyLevel{"Ambiguous", "!2,7,!6,!9,!5,!1,!4,3,!8", LevelFaultKind::Ambiguous,
                    "also complete to 6,7,2,1,5,9,8,3,4"},
        FaultyLevel{"NothingToPlay", "2,7,6,9,5,1,4,3,8", LevelFaultKind::NoEditableCell,
                    "every cell is given"},
        // Duerer's square with 3 and 10 swapped: row 1 keeps one odd number only.
        FaultyLevel{"TipBroken4x4", "16,10,2,13,5,3,11,8,9,6,7,12,4,15,14,!1",
                    LevelFaultKind::BrokenTip, "row 1 holds 1 odd and 3 even"},
        FaultyLevel{"TipBroken3x3", "2,7,6,9,!4,1,5,3,8", LevelFaultKind::BrokenTip,
                    "centre number is 4"}),
    [](const ::testing::TestParamInfo<FaultyLevel>& info) { return info.param.Name; });

// The index is zero-based, so 2 is the third level. The malformed "x" after it gets no report,
// which is why there are three reports for four levels.
TEST(CatalogueValidator, StopsAtTheFirstFaultyLevel) {
    const CatalogueReport report = CatalogueValidator::Validate(
        R"({"levels": ["2,7,6,9,!5,1,4,3,8", "!2,!7,6,9,5,1,4,3,8",
                       "!2,7,!6,!9,!5,!1,!4,3,!8", "x"]})");
    EXPECT_FALSE(report.Ok());
    EXPECT_FALSE(report.CatalogueError.has_value());
    EXPECT_EQ(report.FirstFaultyLevel(), 2u);
    ASSERT_EQ(report.Levels.size(), 3u);
    EXPECT_TRUE(report.Levels[2].Has(LevelFaultKind::Ambiguous));
}

TEST(CatalogueValidator, ReportsATextThatIsNoCatalogue) {
    EXPECT_EQ(CatalogueValidator::Validate("{").CatalogueError->Kind,
              levels::LevelErrorKind::BadJson);
    EXPECT_EQ(CatalogueValidator::Validate(R"({"levels": [1]})").CatalogueError->Kind,
              levels::LevelErrorKind::BadCatalogue);
    // An empty list is readable JSON of the right shape, but it must not count as valid merely
    // because no level in it is faulty.
    const CatalogueReport empty = CatalogueValidator::Validate(R"({"levels": []})");
    ASSERT_TRUE(empty.CatalogueError.has_value());
    EXPECT_NE(empty.CatalogueError->Reason.find("no level"), std::string::npos);
    EXPECT_FALSE(empty.Ok());
}

}  // namespace
}  // namespace quendle::core_game::level_tool
