// The level catalogue asset and single level strings (the catalogue's entries and what a board
// reads). Every failure must come back as a LevelError; a parsed level must hold n x n cells.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "core_game/levels/LevelCatalogue.h"
#include "core_game/levels/LevelParser.h"

namespace {

using quendle::core_game::levels::Level;
using quendle::core_game::levels::LevelCatalogue;
using quendle::core_game::levels::LevelParser;

void CheckLevel(const Level& level) {
    FUZZ_CHECK(level.Size >= Level::Size3x3 && level.Size <= Level::Size5x5);
    FUZZ_CHECK(level.Cells.size() == static_cast<std::size_t>(level.Size * level.Size));
    FUZZ_CHECK(level.Solution().size() == level.Cells.size());
    FUZZ_CHECK(level.Givens().size() == level.Cells.size());
    // The level string parses back to an equal level.
    auto again = LevelParser::ParseAsBoard(level.ToString());
    FUZZ_CHECK(again);
    FUZZ_CHECK(again.Value() == level);
}

void ParseLevel(std::string_view text) {
    if (auto level = LevelParser::Parse(text)) {
        CheckLevel(level.Value());
    }
    if (auto board = LevelParser::ParseAsBoard(text)) {
        CheckLevel(board.Value());
    }
    for (const std::string_view token : LevelParser::SplitTokens(text)) {
        (void)LevelParser::ParseToken(token);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ParseLevel(text);
    auto catalogue = LevelCatalogue::Parse(text);
    if (catalogue) {
        for (const auto& level : catalogue.Value().Levels) {
            ParseLevel(level);
        }
        // What the level tool writes reads back as the same catalogue.
        auto again = LevelCatalogue::Parse(catalogue.Value().ToJson());
        FUZZ_CHECK(again);
        FUZZ_CHECK(again.Value().Levels == catalogue.Value().Levels);
    }
    return 0;
}
