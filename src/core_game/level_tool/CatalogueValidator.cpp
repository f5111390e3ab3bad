/*
 * Turns catalogue text into a report: the text is parsed first, and a parse failure or an empty
 * list ends the check before any level is looked at. Otherwise one validator checks the levels in
 * order until one is faulty. The report's own queries are also defined here.
 */
#include "core_game/level_tool/CatalogueValidator.h"

#include "core_game/level_tool/LevelValidator.h"
#include "core_game/levels/LevelCatalogue.h"

namespace quendle::core_game::level_tool {

bool CatalogueReport::Ok() const {
    return !CatalogueError && !FirstFaultyLevel();
}

std::optional<std::size_t> CatalogueReport::FirstFaultyLevel() const {
    for (std::size_t i = 0; i < Levels.size(); ++i) {
        if (!Levels[i].Ok()) {
            return i;
        }
    }
    return std::nullopt;
}

CatalogueReport CatalogueValidator::Validate(std::string_view json, const LevelCallback& onLevel) {
    CatalogueReport report;
    levels::ParseResult<levels::LevelCatalogue> catalogue = levels::LevelCatalogue::Parse(json);
    if (!catalogue) {
        report.CatalogueError = catalogue.Error();
        return report;
    }
    const std::vector<std::string>& levelTexts = catalogue.Value().Levels;
    if (levelTexts.empty()) {
        // The game opens the level of the stored number, 0 on a fresh install: an empty list
        // has nothing to open.
        report.CatalogueError =
            levels::LevelError{levels::LevelErrorKind::BadCatalogue, "the catalogue has no level"};
        return report;
    }
    const LevelValidator validator;
    for (std::size_t i = 0; i < levelTexts.size(); ++i) {
        report.Levels.push_back(validator.Validate(levelTexts[i]));
        if (onLevel) {
            // Also runs for the faulty level that ends the loop. The reference points into a
            // growing vector, so a callback must copy what it wants to keep.
            onLevel(i, report.Levels.back());
        }
        if (!report.Levels.back().Ok()) {
            break;
        }
    }
    return report;
}

}  // namespace quendle::core_game::level_tool
