/*
 * Checks one level string and collects its faults in a report. Parsing comes first, since all
 * other checks need the board; the solver runs only on a magic solution, and the rating only when
 * no fault was found. The texts for fault kinds and the report's queries are defined here too, and
 * the three solvers are built once so that one validator can serve many levels.
 */
#include "core_game/level_tool/LevelValidator.h"

#include "core_game/level_tool/TutorialTips.h"
#include "core_game/levels/LevelParser.h"
#include "core_game/solver/MagicSquare.h"

namespace quendle::core_game::level_tool {
namespace {

std::string BoardText(const std::vector<int>& board) {
    std::string text;
    for (std::size_t i = 0; i < board.size(); ++i) {
        if (i > 0) {
            text += ',';
        }
        text += std::to_string(board[i]);
    }
    return text;
}

}  // namespace

const char* ToString(LevelFaultKind kind) {
    switch (kind) {
        case LevelFaultKind::Format:
            return "malformed";
        case LevelFaultKind::NoEditableCell:
            return "no editable cell";
        case LevelFaultKind::NotMagic:
            return "not a magic square";
        case LevelFaultKind::BrokenTip:
            return "breaks a tutorial tip";
        case LevelFaultKind::Ambiguous:
            return "ambiguous";
    }
    return "unknown";
}

bool LevelReport::Has(LevelFaultKind kind) const {
    for (const LevelFault& fault : Faults) {
        if (fault.Kind == kind) {
            return true;
        }
    }
    return false;
}

std::string LevelReport::Reason() const {
    std::string text;
    for (const LevelFault& fault : Faults) {
        if (!text.empty()) {
            text += "; ";
        }
        text += ToString(fault.Kind);
        text += ": ";
        text += fault.Reason;
    }
    return text;
}

LevelValidator::LevelValidator() : _solver3(3), _solver4(4), _solver5(5) {}

// Any size other than 3 or 4 gets the 5x5 solver, which relies on the parser letting only the
// three board sizes through.
const solver::MagicSquareSolver& LevelValidator::SolverFor(int size) const {
    return size == 3 ? _solver3 : size == 4 ? _solver4 : _solver5;
}

LevelReport LevelValidator::Validate(std::string_view levelText) const {
    LevelReport report;
    levels::ParseResult<levels::Level> parsed = levels::LevelParser::Parse(levelText);
    if (!parsed) {
        report.Faults.push_back(
            {LevelFaultKind::Format,
             std::string(levels::ToString(parsed.Error().Kind)) + ", " + parsed.Error().Reason});
        return report;
    }
    const levels::Level& level = parsed.Value();
    report.Parsed = level;
    const int size = level.Size;
    const std::vector<int> solution = level.Solution();
    const std::vector<int> givens = level.Givens();

    if (level.EditableCount() == 0) {
        report.Faults.push_back({LevelFaultKind::NoEditableCell,
                                 "every cell is given, so the board is won as it opens"});
    }
    const std::optional<std::string> notMagic = solver::MagicSquare::FindFault(solution, size);
    if (notMagic) {
        report.Faults.push_back({LevelFaultKind::NotMagic, *notMagic});
    }
    // Tips are checked even when the solution is not magic, so one report can show both faults.
    for (std::string& tip : TutorialTips::FindBrokenTips(solution, size)) {
        report.Faults.push_back({LevelFaultKind::BrokenTip, std::move(tip)});
    }
    if (notMagic) {
        // Leaves Completions at 0, which here means not counted.
        return report;
    }

    solver::SolveOptions options;
    // Two completions are enough to prove ambiguity, so the search need not count further.
    options.Limit = 2;
    const solver::SolveResult result = SolverFor(size).Solve(givens, options);
    report.Completions = result.Count;
    if (result.Count > 1) {
        // The solver may meet the hidden solution first, second or not at all within the limit.
        // With two different completions at least one is not the hidden one, and that one is
        // shown.
        const std::vector<int>& other =
            result.Completions[0] == solution ? result.Completions[1] : result.Completions[0];
        report.Faults.push_back(
            {LevelFaultKind::Ambiguous,
             "the givens also complete to " + BoardText(other) +
                 ", which the board would reject as it is not the hidden solution"});
    }
    if (report.Ok()) {
        report.Difficulty = solver::DifficultyRater(size).Rate(givens, solution);
    }
    return report;
}

}  // namespace quendle::core_game::level_tool
