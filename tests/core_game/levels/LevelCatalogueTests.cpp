/*
 * Checks that the list of levels is read from JSON and written back unchanged. Parse reports
 * failure through its result and not by throwing, so the tests ask for success before they take
 * the value or the error. The catalogue looks only at the shape of the JSON; whether an entry is a
 * playable level is not decided here.
 */
#include <gtest/gtest.h>

#include "core_game/levels/LevelCatalogue.h"

namespace quendle::core_game::levels {
namespace {

TEST(LevelCatalogue, ReadsTheLevelsInOrderAndIgnoresOtherMembers) {
    const ParseResult<LevelCatalogue> catalogue = LevelCatalogue::Parse(
        R"({"version": 3, "levels": ["2,7,6,9,!5,1,4,3,8", "!2,7,6,9,5,1,4,3,8"]})");
    ASSERT_TRUE(catalogue) << catalogue.Error().Reason;
    EXPECT_EQ(catalogue.Value().Levels,
              (std::vector<std::string>{"2,7,6,9,!5,1,4,3,8", "!2,7,6,9,5,1,4,3,8"}));
}

TEST(LevelCatalogue, WrittenJsonReadsBackToTheSameLevels) {
    LevelCatalogue catalogue;
    // The second text is no level at all. Its quotes make the writer escape them and the reader
    // undo that.
    catalogue.Levels = {"2,7,6,9,!5,1,4,3,8", "a \"quoted\" level"};
    const ParseResult<LevelCatalogue> again = LevelCatalogue::Parse(catalogue.ToJson());
    ASSERT_TRUE(again);
    EXPECT_EQ(again.Value().Levels, catalogue.Levels);
    // Even an empty catalogue has to write its "levels" member, because Parse rejects an object
    // without one.
    EXPECT_TRUE(LevelCatalogue::Parse(LevelCatalogue{}.ToJson()));
}

struct BadCatalogue {
    const char* Name;
    const char* Json;
    LevelErrorKind Kind;
    const char* ReasonPart;
};

class LevelCatalogueRejects : public ::testing::TestWithParam<BadCatalogue> {};

TEST_P(LevelCatalogueRejects, WithoutThrowing) {
    const ParseResult<LevelCatalogue> catalogue = LevelCatalogue::Parse(GetParam().Json);
    ASSERT_FALSE(catalogue);
    EXPECT_EQ(catalogue.Error().Kind, GetParam().Kind);
    EXPECT_NE(catalogue.Error().Reason.find(GetParam().ReasonPart), std::string::npos)
        << catalogue.Error().Reason;
}

// BadJson stands for text that is no complete JSON, BadCatalogue for sound JSON of the wrong
// shape. Entries are counted from 1 in the reason, so the 7 after one good text is "entry 2".
INSTANTIATE_TEST_SUITE_P(
    Table, LevelCatalogueRejects,
    ::testing::Values(
        BadCatalogue{"EmptyText", "", LevelErrorKind::BadJson, "JSON"},
        BadCatalogue{"CutShort", R"({"levels": ["1,2",)", LevelErrorKind::BadJson, "JSON"},
        BadCatalogue{"ListAtTheTop", R"(["2,7,6,9,5,1,4,3,8"])", LevelErrorKind::BadCatalogue,
                     "object"},
        BadCatalogue{"NoLevelsMember", R"({"level": []})", LevelErrorKind::BadCatalogue, "levels"},
        BadCatalogue{"LevelsNotAList", R"({"levels": "2,7,6"})", LevelErrorKind::BadCatalogue,
                     "levels"},
        BadCatalogue{"EntryNotAText", R"({"levels": ["2,7,6,9,5,1,4,3,8", 7]})",
                     LevelErrorKind::BadCatalogue, "entry 2"}),
    [](const ::testing::TestParamInfo<BadCatalogue>& info) { return info.param.Name; });

}  // namespace
}  // namespace quendle::core_game::levels
