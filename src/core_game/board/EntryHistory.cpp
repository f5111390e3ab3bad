/*
 * Moves a cursor through a list of entries, those before it in effect and those after it undone.
 */
#include "core_game/board/EntryHistory.h"

namespace quendle::core_game::board {

void EntryHistory::Record(const BoardEntry& entry) {
    if (entry.Before == entry.After) {
        return;
    }
    // With three entries and one undone, `_done` is 2, so the third is dropped.
    _entries.resize(_done);
    _entries.push_back(entry);
    _done = _entries.size();
}

std::optional<BoardEntry> EntryHistory::Undo() {
    if (!CanUndo()) {
        return std::nullopt;
    }
    return _entries[--_done];
}

std::optional<BoardEntry> EntryHistory::Redo() {
    if (!CanRedo()) {
        return std::nullopt;
    }
    return _entries[_done++];
}

void EntryHistory::Clear() {
    _entries.clear();
    _done = 0;
}

}  // namespace quendle::core_game::board
