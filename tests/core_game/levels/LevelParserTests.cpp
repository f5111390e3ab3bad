/*
 * Checks how a comma-separated text becomes a square board of given and editable cells, and back.
 * The text is split into tokens, their count gives the size, and each token then gives a number
 * with an optional leading "!". Parse insists on an exact count, while ParseAsBoard takes the
 * cells it needs and leaves the rest. Failures come back as a kind and a reason inside the result,
 * and asking a result for the half it does not hold throws.
 */
#include <gtest/gtest.h>

#include "core_game/levels/LevelParser.h"

namespace quendle::core_game::levels {
namespace {

TEST(LevelParser, ReadsGivenAndEditableCellsInTokenOrder) {
    const ParseResult<Level> level = LevelParser::Parse("2,7,6,9,!5,1,4,3,8");
    ASSERT_TRUE(level) << level.Error().Reason;
    EXPECT_EQ(level.Value().Size, 3);
    ASSERT_EQ(level.Value().Cells.size(), 9u);
    EXPECT_EQ(level.Value().Cells[0], (LevelCell{2, false}));
    EXPECT_EQ(level.Value().Cells[4], (LevelCell{5, true}));
    EXPECT_EQ(level.Value().Solution(), (std::vector<int>{2, 7, 6, 9, 5, 1, 4, 3, 8}));
    // An editable cell still knows its number: Solution lists the 5, while Givens puts 0 in its
    // place.
    EXPECT_EQ(level.Value().Givens(), (std::vector<int>{2, 7, 6, 9, 0, 1, 4, 3, 8}));
    EXPECT_EQ(level.Value().EditableCount(), 1);
}

TEST(LevelParser, ToStringParsesBackToTheSameLevel) {
    const std::string text = "!16,3,2,!13,5,!10,11,8,9,6,!7,12,4,!15,14,1";
    const ParseResult<Level> level = LevelParser::Parse(text);
    ASSERT_TRUE(level);
    EXPECT_EQ(level.Value().Size, 4);
    EXPECT_EQ(level.Value().ToString(), text);
    EXPECT_EQ(LevelParser::Parse(level.Value().ToString()).Value(), level.Value());
}

TEST(LevelParser, NumbersAllowSurroundingSpaceAndASign) {
    // Spaces, tabs and a line end around a number are skipped, also between "!" and its number,
    // and a plus sign is accepted.
    const ParseResult<Level> level = LevelParser::Parse(" 2 ,\t7,+6,9,! 5 ,1,4,3,8\n");
    ASSERT_TRUE(level) << level.Error().Reason;
    EXPECT_EQ(level.Value().Solution(), (std::vector<int>{2, 7, 6, 9, 5, 1, 4, 3, 8}));
    EXPECT_TRUE(level.Value().Cells[4].Editable);
    EXPECT_EQ(LevelParser::ParseNumber("-2147483648"), -2147483648);
    // One above the largest 32-bit int gives no number instead of wrapping round to a negative
    // one.
    EXPECT_EQ(LevelParser::ParseNumber("2147483648"), std::nullopt);
}

struct BadLevel {
    const char* Name;
    const char* Text;
    LevelErrorKind Kind;
    // A fragment of the reason is enough, such as the token's place, so the rest of the sentence
    // can be reworded.
    const char* ReasonPart;
};

class LevelParserRejects : public ::testing::TestWithParam<BadLevel> {};

TEST_P(LevelParserRejects, WithTheKindAndAReason) {
    const ParseResult<Level> level = LevelParser::Parse(GetParam().Text);
    ASSERT_FALSE(level);
    EXPECT_EQ(level.Error().Kind, GetParam().Kind);
    EXPECT_NE(level.Error().Reason.find(GetParam().ReasonPart), std::string::npos)
        << level.Error().Reason;
}

// The size is the whole part of the square root of the token count: 15 gives 3, which needs
// exactly 9, and 8 gives 2, which is not supported. The count is judged before the tokens are: an
// empty text is one empty token and fails as size 1, and a trailing comma fails as 10 tokens,
// neither as a bad token. Tokens are numbered from 1 in the reasons.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelParserRejects,
    ::testing::Values(
        BadLevel{"LetterToken", "2,7,6,9,x,1,4,3,8", LevelErrorKind::BadToken, "token 5"},
        // "!" must come first: the board drops the first character of an editable token.
        BadLevel{"MarkAfterTheNumber", "2,7,6,9,5!,1,4,3,8", LevelErrorKind::BadToken, "\"5!\""},
        BadLevel{"EmptyToken", "2,7,6,9,,1,4,3,8", LevelErrorKind::BadToken, "token 5"},
        BadLevel{"MarkWithoutANumber", "2,7,6,9,!,1,4,3,8", LevelErrorKind::BadToken, "token 5"},
        BadLevel{"NumberTooLarge", "2,7,6,9,5,1,4,3,99999999999", LevelErrorKind::BadToken,
                 "token 9"},
        // A trailing separator adds an empty tenth token.
        BadLevel{"TrailingSeparator", "2,7,6,9,5,1,4,3,8,", LevelErrorKind::WrongCount,
                 "10 tokens"},
        BadLevel{"FifteenTokens", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15", LevelErrorKind::WrongCount,
                 "exactly 9"},
        BadLevel{"EightTokens", "1,2,3,4,5,6,7,8", LevelErrorKind::UnsupportedSize, "size 2"},
        BadLevel{"EmptyText", "", LevelErrorKind::UnsupportedSize, "size 1"},
        BadLevel{"ThirtySixTokens",
                 "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1",
                 LevelErrorKind::UnsupportedSize, "size 6"}),
    [](const ::testing::TestParamInfo<BadLevel>& info) { return info.param.Name; });

TEST(LevelParser, ReadingAsABoardIgnoresTokensBeyondTheCells) {
    // 15 tokens hold a 3x3 board, as the board's truncated square root gives.
    const ParseResult<Level> level = LevelParser::ParseAsBoard("2,7,6,9,!5,1,4,3,8,junk,1,2,3,4,5");
    ASSERT_TRUE(level) << level.Error().Reason;
    EXPECT_EQ(level.Value().Size, 3);
    EXPECT_EQ(level.Value().Cells.size(), 9u);
    // The strict reading refuses the same start, as ten tokens are not the nine a 3x3 board needs.
    EXPECT_FALSE(LevelParser::Parse("2,7,6,9,!5,1,4,3,8,junk"));
}

// There is one entry more than there are commas, so "1,,2," gives four and an empty text gives
// one. The parser relies on this to notice missing numbers.
TEST(LevelParser, SplitKeepsEmptyEntries) {
    EXPECT_EQ(LevelParser::SplitTokens("1,,2,"), (std::vector<std::string_view>{"1", "", "2", ""}));
    EXPECT_EQ(LevelParser::SplitTokens(""), (std::vector<std::string_view>{""}));
}

TEST(ParseResult, AskingAFailedResultForItsValueIsAProgrammingFault) {
    const ParseResult<Level> level = LevelParser::Parse("x");
    EXPECT_THROW((void)level.Value(), std::logic_error);
    EXPECT_THROW((void)LevelParser::Parse("2,7,6,9,5,1,4,3,8").Error(), std::logic_error);
}

}  // namespace
}  // namespace quendle::core_game::levels
