#pragma once

#include <optional>
#include <vector>

#include "core_game/board/BoardEntry.h"

namespace quendle::core_game::board {

/// The entries of one level, for undo and redo: a new entry drops what was undone.
class EntryHistory {
public:
    /// Keeps `entry` as the latest; an entry that changes nothing is not kept.
    void Record(const BoardEntry& entry);
    /// The latest entry still in effect, now undone (the caller puts `Before` back); none when
    /// there is nothing to undo.
    std::optional<BoardEntry> Undo();
    /// The latest undone entry, now in effect again (the caller puts `After` back).
    std::optional<BoardEntry> Redo();
    bool CanUndo() const { return _done > 0; }
    bool CanRedo() const { return _done < _entries.size(); }
    void Clear();

private:
    std::vector<BoardEntry> _entries;
    /// How many of `_entries`, from the start, are in effect.
    std::size_t _done = 0;
};

}  // namespace quendle::core_game::board
