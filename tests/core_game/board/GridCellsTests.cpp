// A board making its cells from one cell layout: as many as its grid layout group has columns
// squared, named and placed as scripts and the game find them, each cell working on its own.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "core_game/board/Grid.h"
#include "engine/layout/ComponentRegistry.h"
#include "engine/layout/ScreenLayout.h"
#include "engine/ui/GridLayoutGroup.h"
#include "support/BoardTestScene.h"

namespace quendle::core_game::board {
namespace {

using testing::FrameDriver;

// A board of one size with its cell template, as a screen layout writes it.
std::string BoardJson(int size) {
    // The column count is the one part that varies. The template is inactive and its cell names a
    // select layer but no correct or wrong one, so these boards are not meant for running a check.
    return R"({
  "name": "Board", "rect": {"box": [100, 200, 500, 500]},
  "children": [
    {"name": "Grid", "components": [
      {"type": "GridLayoutGroup", "cellSize": [80, 80], "spacing": [10, 10], "columnCount": )" +
           std::to_string(size) + R"(, "childAlignment": "MiddleCenter"},
      {"type": "Grid", "refs": {"cellTemplate": "CellTemplate"}}],
     "children": [
      {"name": "CellTemplate", "active": false, "rect": {"box": [0, 0, 80, 80]},
       "components": [
         {"type": "Image", "color": "#ECEEF5", "radius": 16},
         {"type": "Button", "transition": "Scale", "pressedScale": 0.95},
         {"type": "Cell", "refs": {"button": ".", "label": "Label", "tile": ".#Image",
                                   "bgSelect": "Select#CanvasGroup"}}],
       "children": [
         {"name": "Select", "components": [
           {"type": "CanvasGroup", "alpha": 0},
           {"type": "Image", "color": "#007BFF", "radius": 16, "raycastTarget": false}]},
         {"name": "Label", "components": [
           {"type": "Label", "text": "", "fontSize": 40, "raycastTarget": false}]}]}]}]
})";
}

class GridCellsTest : public ::testing::Test {
protected:
    // The registry is handed to the parser in MakeBoard, so the two game types must be registered
    // under the names used in the JSON before any board is made.
    void SetUp() override {
        registry.RegisterEngineComponents();
        registry.Register<Cell>("Cell");
        registry.Register<Grid>("Grid");
    }

    /// The board of `size` built into the scene, its grid given its cell layout.
    Grid& MakeBoard(int size) {
        // Held in a member so that the layout outlives this call: the grid gets it by reference
        // here but makes its cells later, in InitForGameScreen.
        layout = engine::layout::ScreenLayout::Parse("Board", BoardJson(size), registry);
        engine::scene::Node& board = layout->Instantiate(*driver.canvas);
        Grid& grid = *board.Find("Grid")->GetComponent<Grid>();
        grid.UseCellTemplate(*layout, board);
        return grid;
    }

    FrameDriver driver;
    engine::layout::ComponentRegistry registry;
    std::shared_ptr<const engine::layout::ScreenLayout> layout;
};

// A level of `size` whose cell i holds i + 1, cells 0 and size * size / 2 to be filled in.
std::string Level(int size) {
    std::string level;
    for (int i = 0; i < size * size; ++i) {
        // For size 3 the text is "!1,2,3,4,!5,6,7,8,9", as 9 / 2 gives cell 4; for size 4 the
        // second editable cell is 8. The exclamation mark is what makes a cell editable. The
        // numbers are no solved square, which does not matter while no check is run.
        const bool editable = i == 0 || i == size * size / 2;
        level += (i > 0 ? "," : "") + std::string(editable ? "!" : "") + std::to_string(i + 1);
    }
    return level;
}

TEST_F(GridCellsTest, TheGridMakesSizeSquaredCellsInRowsPlacedByItsLayoutGroupWithTheDiagonalWave) {
    for (int size : {3, 4, 5}) {
        SCOPED_TRACE(size);
        Grid& grid = MakeBoard(size);
        EXPECT_TRUE(grid.cells.empty()) << "no cell before the set-up";
        grid.InitForGameScreen(Level(size), size);
        // The positions read below come from the layout group, so the layout has to be brought up
        // to date first.
        driver.scene.EnsureLayout();

        ASSERT_EQ(grid.cells.size(), static_cast<std::size_t>(size * size));
        // The block of cells is centred in the 500-unit board at (100, 200).
        const float span = static_cast<float>(size) * 80.0F + static_cast<float>(size - 1) * 10.0F;
        // For size 3 the span is 3 x 80 + 2 x 10 = 260, so left is 220 and top is 320. Cell 4, in
        // row 1 and column 1, then has its centre at (350, 450), the middle of the board.
        const float left = 100.0F + (500.0F - span) / 2.0F;
        const float top = 200.0F + (500.0F - span) / 2.0F;
        for (int i = 0; i < size * size; ++i) {
            const int row = i / size;
            const int column = i % size;
            const Cell& cell = *grid.cells[static_cast<std::size_t>(i)];
            EXPECT_EQ(cell.GetNode().Name(), "Cell" + std::to_string(i));
            EXPECT_EQ(grid.GetNode().Find("Cell" + std::to_string(i)), &cell.GetNode());
            EXPECT_TRUE(cell.GetNode().ActiveInHierarchy());
            // Cells on the same diagonal share a priority and so start together in the wave: in a
            // board of 3, cells 2, 4 and 6 all have 2.
            EXPECT_EQ(cell.animationPriority, row + column);
            EXPECT_EQ(cell.Id(), i);
            const auto centre = cell.GetNode().Transform().WorldCenter();
            EXPECT_FLOAT_EQ(centre.x, left + static_cast<float>(column) * 90.0F + 40.0F) << i;
            EXPECT_FLOAT_EQ(centre.y, top + static_cast<float>(row) * 90.0F + 40.0F) << i;
        }
        const engine::scene::Node* cellTemplate = grid.GetNode().Find("CellTemplate");
        ASSERT_NE(cellTemplate, nullptr);
        EXPECT_FALSE(cellTemplate->ActiveSelf()) << "the template is never shown";
        // The template stays in the grid as a child beside the cells, hence the one extra.
        EXPECT_EQ(grid.GetNode().ChildCount(), static_cast<std::size_t>(size * size + 1));
        // Takes away the whole board, the grid's parent, before the next size is built on the same
        // canvas.
        driver.scene.DestroyImmediate(*grid.GetNode().Parent());
    }
}

TEST_F(GridCellsTest, EachMadeCellHasItsOwnPartsAndASecondSetUpKeepsTheCells) {
    Grid& grid = MakeBoard(4);
    // Cells 0 and 8 are the editable ones here, so cell 1 shows its number and cell 0 is selected
    // first.
    grid.InitForGameScreen(Level(4), 4);
    ASSERT_EQ(grid.cells.size(), 16U);
    EXPECT_EQ(grid.cells[1]->label->Text(), "2");
    EXPECT_EQ(&grid.cells[1]->label->GetNode(), grid.GetNode().Find("Cell1/Label"));
    EXPECT_EQ(grid.SelectedCell(), grid.cells[0].Get());

    driver.Tap(grid.cells[8]->GetNode());
    EXPECT_EQ(grid.SelectedCell(), grid.cells[8].Get()) << "each cell's button is its own";
    EXPECT_TRUE(grid.TypeDigit(7));
    EXPECT_EQ(grid.cells[8]->label->Text(), "7");
    // The digit went to cell 8 alone: cell 0 is editable too and would show it if the copies
    // shared a label.
    EXPECT_EQ(grid.cells[0]->label->Text(), "");
    driver.Advance(0.5);
    EXPECT_FLOAT_EQ(grid.cells[8]->bgSelect->Alpha(), 1.0F);
    EXPECT_FLOAT_EQ(grid.cells[0]->bgSelect->Alpha(), 0.0F);

    // The same grid is set up again, so the count must stay at 16 cells plus the template, and
    // cell 0 now shows the number it hid during play.
    grid.InitForWinScreen(Level(4));
    EXPECT_EQ(grid.cells.size(), 16U);
    EXPECT_EQ(grid.GetNode().ChildCount(), 17U);
    EXPECT_EQ(grid.cells[0]->label->Text(), "1");
}

TEST_F(GridCellsTest, CellsAreNotMadeWithoutAColumnCountOrFromALayoutWithoutACell) {
    Grid& grid = MakeBoard(3);
    // The level and its size are still right for 3, so the failure shows that the number of cells
    // is taken from the layout group and not from the size argument.
    grid.GetNode().GetComponent<engine::ui::GridLayoutGroup>()->SetColumnCount(0);
    EXPECT_THROW(grid.InitForGameScreen(Level(3), 3), std::logic_error);

    Grid& other = MakeBoard(3);
    // The label's part of the layout has no Cell component, so nothing made from it could serve as
    // a cell.
    other.SetCellLayout(layout->Part("Grid/CellTemplate/Label"));
    EXPECT_THROW(other.InitForGameScreen(Level(3), 3), std::logic_error);
}

}  // namespace
}  // namespace quendle::core_game::board
