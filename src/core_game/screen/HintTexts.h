#pragma once

#include <string>

#include "common/localization/ILocalizedStringDatabase.h"
#include "core_game/hints/BoardLine.h"
#include "core_game/hints/Hint.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace quendle::core_game::screen {

/// What the level screen's hint and history controls say, in the player's language (entries
/// `HintButton`, `UndoButton`, `RedoButton`, `HintRow`... of the default string table). A
/// sentence's {0} is the line's name, {1} what the line still needs, {2} the number, {3} the
/// group sum.
struct HintTexts {
    std::string hintCaption = "HINT";
    std::string undoCaption = "UNDO";
    std::string redoCaption = "REDO";
    std::string row = "Row {0}";
    std::string column = "Column {0}";
    std::string diagonal = "The main diagonal";
    std::string antiDiagonal = "The other diagonal";
    std::string lookAtLine = "Look at the marked line";
    std::string lastEmptyCell = "{0} needs {1} more and only one cell is left";
    std::string onlyNumber = "{0} needs {1} more and only {2} fits here";
    std::string onlyPlace = "{2} fits in no other empty cell";
    std::string lineUnreachable = "{0} can no longer add up to {3}";
    std::string numberOutOfRange = "{2} is not a number of this board";
    std::string numberTwice = "{2} is on the board twice";
    std::string boardWrong = "A number on the board does not fit";
    std::string nothingSure = "No sure step here: try a number";
    std::string boardFull = "Every cell is filled: press OK";

    /// The line's name: "Row 2" (rows and columns counted from 1), a diagonal's name.
    std::string LineName(const hints::BoardLine& line) const;
    /// The hint's sentence with its numbers and line put in.
    std::string Sentence(const hints::Hint& hint) const;

    /// The texts from `strings` (with its fallbacks).
    static engine::async::Task<HintTexts> Load(
        common::localization::ILocalizedStringDatabase& strings,
        engine::async::CancellationToken cancellationToken);
};

}  // namespace quendle::core_game::screen
