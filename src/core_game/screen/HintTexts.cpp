/*
 * Turns a hint into a sentence and loads the patterns for it. Load fills one HintTexts from the
 * string table, Sentence picks the pattern for the hint's reason, and Format puts the values into
 * it. The line's name is itself built from a pattern by LineName, then passed on as argument 0 of
 * the sentence.
 */
#include "core_game/screen/HintTexts.h"

#include <array>
#include <utility>

namespace quendle::core_game::screen {
namespace {

// Puts argument i in for every "{i}" of `pattern`.
std::string Format(const std::string& pattern, const std::array<std::string, 4>& arguments) {
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A placeholder is exactly three characters, and the length check comes first so that a
        // trailing "{" is copied as text. With four arguments "{3}" is replaced, while "{4}" stays
        // as written.
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' &&
            pattern[i + 1] >= '0' && pattern[i + 1] < '0' + static_cast<char>(arguments.size())) {
            text += arguments[static_cast<std::size_t>(pattern[i + 1] - '0')];
            // Together with the loop's own step this passes the whole placeholder. Inserted text
            // is never scanned again, so braces inside an argument stay as they are.
            i += 2;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

}  // namespace

std::string HintTexts::LineName(const hints::BoardLine& line) const {
    switch (line.Kind) {
        case hints::LineKind::Row:
            return Format(row, {std::to_string(line.Index + 1), "", "", ""});
        case hints::LineKind::Column:
            return Format(column, {std::to_string(line.Index + 1), "", "", ""});
        case hints::LineKind::Diagonal:
            return diagonal;
        // Leaves the switch for the return below, which also gives a result for a value outside
        // the enum.
        case hints::LineKind::AntiDiagonal:
            break;
    }
    return antiDiagonal;
}

std::string HintTexts::Sentence(const hints::Hint& hint) const {
    // Starting from this pattern keeps the pointer valid for a reason no case handles.
    const std::string* pattern = &nothingSure;
    switch (hint.Reason) {
        case hints::HintReason::LastEmptyCell:
            pattern = &lastEmptyCell;
            break;
        case hints::HintReason::OnlyNumber:
            pattern = &onlyNumber;
            break;
        case hints::HintReason::OnlyPlace:
            pattern = &onlyPlace;
            break;
        case hints::HintReason::LineUnreachable:
            pattern = &lineUnreachable;
            break;
        case hints::HintReason::NumberOutOfRange:
            pattern = &numberOutOfRange;
            break;
        case hints::HintReason::NumberTwice:
            pattern = &numberTwice;
            break;
        case hints::HintReason::BoardWrong:
            pattern = &boardWrong;
            break;
        case hints::HintReason::NothingSure:
            break;
        case hints::HintReason::BoardFull:
            pattern = &boardFull;
            break;
    }
    // All four arguments are passed whatever the pattern uses. For the first row with Needed 5 and
    // Number 5, the default onlyNumber gives "Row 1 needs 5 more and only 5 fits here".
    return Format(*pattern,
                  {hint.Line ? LineName(*hint.Line) : std::string(), std::to_string(hint.Needed),
                   std::to_string(hint.Number), std::to_string(hint.GroupSum)});
}

engine::async::Task<HintTexts> HintTexts::Load(
    common::localization::ILocalizedStringDatabase& strings,
    engine::async::CancellationToken cancellationToken) {
    HintTexts texts;
    const std::pair<const char*, std::string*> entries[] = {
        {"HintButton", &texts.hintCaption},
        {"UndoButton", &texts.undoCaption},
        {"RedoButton", &texts.redoCaption},
        {"HintRow", &texts.row},
        {"HintColumn", &texts.column},
        {"HintDiagonal", &texts.diagonal},
        {"HintAntiDiagonal", &texts.antiDiagonal},
        {"HintLookAtLine", &texts.lookAtLine},
        {"HintLastEmptyCell", &texts.lastEmptyCell},
        {"HintOnlyNumber", &texts.onlyNumber},
        {"HintOnlyPlace", &texts.onlyPlace},
        {"HintLineUnreachable", &texts.lineUnreachable},
        {"HintNumberOutOfRange", &texts.numberOutOfRange},
        {"HintNumberTwice", &texts.numberTwice},
        {"HintBoardWrong", &texts.boardWrong},
        {"HintNothingSure", &texts.nothingSure},
        {"HintBoardFull", &texts.boardFull},
    };
    // The entries are awaited one after another, so `strings` must outlive the task. An exception
    // from a lookup ends the load without returning a partly filled set.
    for (const auto& [key, text] : entries) {
        *text = co_await strings.GetLocalizedString(key, cancellationToken);
    }
    co_return texts;
}

}  // namespace quendle::core_game::screen
