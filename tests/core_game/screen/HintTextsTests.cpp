/*
 * Checks the sentences that explain a hint and the string tables they are translated in. The first
 * tests build Hint values with Make and compare what HintTexts makes of them, using its default
 * English patterns or one set by the test. The last one reads the JSON tables from the source tree
 * and compares each translation with the English table, entry by entry, through Table and
 * Placeholders.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "core_game/screen/HintTexts.h"

namespace quendle::core_game::screen {
namespace {

using hints::BoardLine;
using hints::Hint;
using hints::HintReason;
using hints::LineKind;

// Fixes the group sum at 65, that of a 5x5 board, since only the LineUnreachable sentence among
// these cases shows it.
Hint Make(HintReason reason, std::optional<BoardLine> line, int needed, int number) {
    Hint hint;
    hint.Reason = reason;
    hint.Line = std::move(line);
    hint.Needed = needed;
    hint.Number = number;
    hint.GroupSum = 65;
    return hint;
}

TEST(HintTexts, EachReasonSaysItsSentenceWithTheLineAndNumbersPutIn) {
    // Line indexes count from zero while the sentences count from one: row 1 reads "Row 2" and
    // column 4 reads "Column 5". Diagonals have names instead, and reasons without a line pass
    // nullopt.
    const HintTexts texts;
    const struct {
        Hint hint;
        const char* sentence;
    } cases[] = {
        {Make(HintReason::LastEmptyCell, BoardLine{LineKind::Row, 1, {}}, 9, 9),
         "Row 2 needs 9 more and only one cell is left"},
        {Make(HintReason::OnlyNumber, BoardLine{LineKind::Column, 4, {}}, 17, 8),
         "Column 5 needs 17 more and only 8 fits here"},
        {Make(HintReason::OnlyNumber, BoardLine{LineKind::Diagonal, 0, {}}, 30, 12),
         "The main diagonal needs 30 more and only 12 fits here"},
        {Make(HintReason::OnlyPlace, BoardLine{LineKind::AntiDiagonal, 0, {}}, 40, 21),
         "21 fits in no other empty cell"},
        {Make(HintReason::LineUnreachable, BoardLine{LineKind::AntiDiagonal, 0, {}}, -3, 0),
         "The other diagonal can no longer add up to 65"},
        {Make(HintReason::NumberOutOfRange, BoardLine{LineKind::Row, 0, {}}, 0, 0),
         "0 is not a number of this board"},
        {Make(HintReason::NumberTwice, BoardLine{LineKind::Row, 0, {}}, 0, 7),
         "7 is on the board twice"},
        {Make(HintReason::BoardWrong, std::nullopt, 0, 0), "A number on the board does not fit"},
        {Make(HintReason::NothingSure, std::nullopt, 0, 0), "No sure step here: try a number"},
        {Make(HintReason::BoardFull, std::nullopt, 0, 0), "Every cell is filled: press OK"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(texts.Sentence(c.hint), c.sentence);
    }
}

TEST(HintTexts, APatternKeepsBracesThatNameNoArgument) {
    HintTexts texts;
    // Only {0} names an argument here, the line. {9} has no argument, {x} is not a number and {2
    // is never closed, so these three must come out unchanged.
    texts.onlyNumber = "{0} {9} {x} {2";
    EXPECT_EQ(texts.Sentence(Make(HintReason::OnlyNumber, BoardLine{LineKind::Row, 0, {}}, 5, 4)),
              "Row 1 {9} {x} {2");
}

// Parsing throws when the file is missing or malformed, which fails the calling test.
nlohmann::json Table(const std::string& language) {
    std::ifstream file(std::filesystem::path(QUENDLE_SOURCE_DIR) / "assets" /
                       ("Strings." + language + ".json"));
    return nlohmann::json::parse(file);
}

// Collects the distinct one-digit placeholders. As a set it ignores order and repeats, so a
// translation may move them: "{1} of {0}" and "{0}: {1}" give the same result.
std::set<std::string> Placeholders(const std::string& text) {
    std::set<std::string> found;
    const std::regex placeholder(R"(\{[0-9]\})");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder);
         it != std::sregex_iterator(); ++it) {
        found.insert(it->str());
    }
    return found;
}

// Every shipped language has every entry of the English table, with the same numbers put in.
TEST(HintTexts, EveryLanguageHasEveryEntryWithTheSamePlaceholders) {
    const nlohmann::json english = Table("English");
    // The loop below takes its keys from the English table and would not notice an entry missing
    // there, so some entries are required by name.
    for (const char* key : {"HintButton", "UndoButton", "RedoButton", "HintRow", "HintOnlyNumber",
                            "HintLastEmptyCell", "HintLineUnreachable", "HintNothingSure"}) {
        EXPECT_TRUE(english.contains(key)) << key;
    }
    for (const std::string language : {"French", "German", "Russian", "Spanish"}) {
        SCOPED_TRACE(language);
        const nlohmann::json table = Table(language);
        for (const auto& [key, text] : english.items()) {
            // Must stop the test on a missing key, because operator[] on a const json object may
            // only be given a key that exists.
            ASSERT_TRUE(table.contains(key)) << key;
            EXPECT_EQ(Placeholders(table[key].get<std::string>()),
                      Placeholders(text.get<std::string>()))
                << key;
        }
        // Every English key has been found by now, so equal sizes mean the translation has no
        // extra entries.
        EXPECT_EQ(table.size(), english.size());
    }
}

}  // namespace
}  // namespace quendle::core_game::screen
