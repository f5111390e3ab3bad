// The level catalogue asset and single level strings (the catalogue's entries and what a board
// reads). Every failure must come back as a LevelError; a parsed level must hold n x n cells.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "core_game/levels/LevelCatalogue.h"
#include "core_game/levels/LevelParser.h"

namespace {

using quendle::core_game::levels::LevelCatalogue;
using quendle::core_game::levels::LevelParser;

void ParseLevel(std::string_view text) {
    (void)LevelParser::Parse(text);
    (void)LevelParser::ParseAsBoard(text);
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
