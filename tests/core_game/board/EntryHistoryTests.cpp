/*
 * Exercises the undo and redo record of a board on its own, without a grid. An entry holds a
 * cell's id, its value before and its value after; undoing returns the latest entry and keeps it
 * for redo, until a new entry is recorded. With nothing left to undo or redo, the calls return no
 * value.
 */
#include <gtest/gtest.h>

#include "core_game/board/BoardCell.h"
#include "core_game/board/EntryHistory.h"

namespace quendle::core_game::board {
namespace {

constexpr int Empty = BoardCell::UndefinedValue;

TEST(EntryHistory, UndoesLatestFirstAndRedoesInTheOrderMade) {
    EntryHistory history;
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.Undo(), std::nullopt);
    history.Record({1, Empty, 4});
    history.Record({1, 4, 41});
    history.Record({3, Empty, 9});

    EXPECT_EQ(history.Undo(), (BoardEntry{3, Empty, 9}));
    EXPECT_EQ(history.Undo(), (BoardEntry{1, 4, 41}));
    EXPECT_TRUE(history.CanRedo());
    EXPECT_EQ(history.Redo(), (BoardEntry{1, 4, 41}));
    EXPECT_EQ(history.Redo(), (BoardEntry{3, Empty, 9}));
    EXPECT_EQ(history.Redo(), std::nullopt);
    EXPECT_EQ(history.Undo(), (BoardEntry{3, Empty, 9}));
}

TEST(EntryHistory, ANewEntryDropsWhatWasUndone) {
    EntryHistory history;
    history.Record({0, Empty, 2});
    history.Record({0, 2, Empty});
    ASSERT_TRUE(history.Undo());
    history.Record({5, Empty, 7});
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.Undo(), (BoardEntry{5, Empty, 7}));
    EXPECT_EQ(history.Undo(), (BoardEntry{0, Empty, 2}));
    EXPECT_FALSE(history.CanUndo());
}

TEST(EntryHistory, KeepsNoEntryThatChangesNothingAndClearsWhole) {
    EntryHistory history;
    history.Record({0, Empty, 2});
    ASSERT_TRUE(history.Undo());
    // The values before and after are equal, so this must neither be recorded nor drop the entry
    // waiting for redo.
    history.Record({4, Empty, Empty});
    EXPECT_TRUE(history.CanRedo()) << "a clear of an empty cell is no entry";
    history.Clear();
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
}

}  // namespace
}  // namespace quendle::core_game::board
