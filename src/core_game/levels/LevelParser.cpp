/*
 * Turns a comma-separated level string into a Level, or into an error that says which token failed
 * and why. Parse and ParseAsBoard share ParseLevel, which splits the text, derives the board size
 * from the token count and then reads the cells in order, stopping at the first bad one. They
 * differ only in whether surplus tokens are refused.
 */
#include "core_game/levels/LevelParser.h"

#include <charconv>
#include <cmath>
#include <string>

namespace quendle::core_game::levels {
namespace {

bool IsWhiteSpace(char c) {
    // A fixed list keeps the result independent of the locale, unlike std::isspace.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsWhiteSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The whole-number square root, so that 24 tokens give 4 and 26 give 5 as on the board.
int TruncatedRoot(std::size_t count) {
    // The floating-point root may land one off for large counts, so the two loops correct it in
    // integers. For 24 tokens the cast gives 4, and it stays because 5 * 5 is more than 24.
    auto root = static_cast<std::size_t>(std::sqrt(static_cast<double>(count)));
    while (root * root > count) {
        --root;
    }
    while ((root + 1) * (root + 1) <= count) {
        ++root;
    }
    return static_cast<int>(root);
}

ParseResult<Level> ParseLevel(std::string_view text, bool exactCount) {
    // There is at least one token even for empty text, which therefore ends as an unsupported size
    // of 1.
    const std::vector<std::string_view> tokens = LevelParser::SplitTokens(text);
    const int size = TruncatedRoot(tokens.size());
    if (size != Level::Size3x3 && size != Level::Size4x4 && size != Level::Size5x5) {
        return LevelError{LevelErrorKind::UnsupportedSize,
                          std::to_string(tokens.size()) + " tokens make a board of size " +
                              std::to_string(size) + "; only 3x3, 4x4 and 5x5 are played"};
    }
    const auto cellCount = static_cast<std::size_t>(size * size);
    // Ten tokens give size 3 and nine cells: the strict reading fails here, while the board
    // reading goes on with the first nine and never looks at the tenth.
    if (exactCount && tokens.size() != cellCount) {
        return LevelError{LevelErrorKind::WrongCount,
                          std::to_string(tokens.size()) + " tokens; a " + std::to_string(size) +
                              "x" + std::to_string(size) + " level has exactly " +
                              std::to_string(cellCount)};
    }
    Level level;
    level.Size = size;
    level.Cells.reserve(cellCount);
    for (std::size_t i = 0; i < cellCount; ++i) {
        ParseResult<LevelCell> cell = LevelParser::ParseToken(tokens[i]);
        if (!cell) {
            return LevelError{cell.Error().Kind,
                              "token " + std::to_string(i + 1) + ": " + cell.Error().Reason};
        }
        level.Cells.push_back(cell.Value());
    }
    return level;
}

}  // namespace

ParseResult<Level> LevelParser::Parse(std::string_view text) {
    return ParseLevel(text, true);
}

ParseResult<Level> LevelParser::ParseAsBoard(std::string_view text) {
    return ParseLevel(text, false);
}

// The tokens are views into the caller's text, so that text must outlive them.
std::vector<std::string_view> LevelParser::SplitTokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    while (true) {
        const std::size_t comma = text.find(Level::DigitSeparator);
        // Without a further comma the length is npos and substr takes the whole rest. "1,,2,"
        // gives "1", "", "2" and "".
        tokens.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos) {
            return tokens;
        }
        text.remove_prefix(comma + 1);
    }
}

ParseResult<LevelCell> LevelParser::ParseToken(std::string_view token) {
    const bool editable = token.find(Level::EditableSign) != std::string_view::npos;
    // The editable sign is dropped as the first character wherever it stands, as the board
    // does; a "!" anywhere else therefore leaves a token that is not a number.
    const std::string_view digits = editable ? token.substr(1) : token;
    // White space may follow the sign but not precede it: "! 5" reads as 5, while " !5" loses its
    // space instead of the sign and fails on "!5".
    const std::optional<int> number = ParseNumber(digits);
    if (!number) {
        std::string reason = "\"";
        reason.append(token);
        reason.append(editable ? "\" is not \"!\" followed by a number" : "\" is not a number");
        return LevelError{LevelErrorKind::BadToken, std::move(reason)};
    }
    return LevelCell{*number, editable};
}

std::optional<int> LevelParser::ParseNumber(std::string_view text) {
    text = Trim(text);
    // std::from_chars accepts a minus but no plus, so the plus is removed by hand. Without the
    // inner test "+-5" would then read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    // A number beyond the int range sets the error, and stopping before the end rejects trailing
    // characters, as in "5x".
    if (text.empty() || error != std::errc() || last != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace quendle::core_game::levels
