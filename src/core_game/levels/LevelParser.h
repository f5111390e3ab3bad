#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core_game/levels/Level.h"
#include "core_game/levels/LevelCell.h"
#include "core_game/levels/ParseResult.h"

namespace quendle::core_game::levels {

// Reads level strings: cell tokens separated by ","; a token that contains "!" is an editable
// cell whose first character is dropped and whose rest is the hidden number; any other token is
// a given number. Numbers are signed 32-bit decimals, surrounding white space allowed. Never
// throws on bad input: every failure is a LevelError with a reason.
class LevelParser {
public:
    // A catalogue level: exactly n x n tokens for n = 3, 4 or 5.
    static ParseResult<Level> Parse(std::string_view text);

    // As a board reads a level: the size is the truncated square root of the token count and
    // tokens beyond the board's n x n cells are ignored (10 tokens make a 3x3 board).
    static ParseResult<Level> ParseAsBoard(std::string_view text);

    // Splits at every ","; empty entries stay (a trailing "," adds an empty token).
    static std::vector<std::string_view> SplitTokens(std::string_view text);

    static ParseResult<LevelCell> ParseToken(std::string_view token);

    // A signed 32-bit decimal with optional surrounding white space; none on anything else.
    static std::optional<int> ParseNumber(std::string_view text);
};

}  // namespace quendle::core_game::levels
