/*
 * Drives one board cell through its state changes frame by frame and reads the opacity of its
 * three background layers to see which fades ran. A table covers the state changes with their
 * delays, and further tests cover timing, overlapping fades, destruction of the cell and its first
 * set-up. Time moves only when the frame driver is advanced, so the checks depend on how far each
 * step goes past or short of a fade's start and end.
 */
#include <gtest/gtest.h>

#include <string>

#include "core_game/board/Cell.h"
#include "support/BoardTestScene.h"

namespace quendle::core_game::board {
namespace {

using testing::FrameDriver;

// What one background layer does after a state change.
enum class Fade { Keep, In, Out, Flash };

// One row of the table: the change from before to after, its delay in seconds, and the fade
// expected of the select, correct and wrong layers. The last three fields follow the index order
// of CellFadeTest::Layer.
struct FadeCase {
    CellState before;
    CellState after;
    float delay;
    Fade select;
    Fade correct;
    Fade wrong;
};

const char* Name(CellState state) {
    switch (state) {
        case CellState::Deselected:
            return "Deselected";
        case CellState::Selected:
            return "Selected";
        case CellState::Wrong:
            return "Wrong";
        case CellState::Correct:
            return "Correct";
    }
    return "?";
}

class CellFadeTest : public ::testing::Test {
protected:
    FrameDriver driver;
    // Borrowed: the cell is made on the driver's canvas in SetUp, so it is usable only while the
    // driver lives and its node has not been destroyed.
    Cell* cell = nullptr;

    void SetUp() override {
        cell = &testing::MakeCell(*driver.canvas, "Cell", {0, 0, 140, 140}, 0);
    }

    // Index 0 is select, 1 correct and 2 wrong. The fades array in the table test uses the same
    // order, so the two must change together.
    engine::ui::CanvasGroup* Layer(int index) const {
        switch (index) {
            case 0:
                return cell->bgSelect.Get();
            case 1:
                return cell->bgCorrect.Get();
            default:
                return cell->bgWrong.Get();
        }
    }
};

TEST_F(CellFadeTest, EveryStateChangePlaysTheFadesOfItsTable) {
    const float d = 0.3f;
    // The last row has a delay of 0, so it skips the wait below and its flash must start at once.
    // Correct to Correct is listed because setting the same state again must still flash.
    const FadeCase cases[] = {
        {CellState::Selected, CellState::Deselected, d, Fade::Out, Fade::Out, Fade::Out},
        {CellState::Wrong, CellState::Deselected, d, Fade::Out, Fade::Out, Fade::Out},
        {CellState::Deselected, CellState::Selected, d, Fade::In, Fade::Keep, Fade::Keep},
        {CellState::Correct, CellState::Selected, d, Fade::In, Fade::Out, Fade::Keep},
        {CellState::Wrong, CellState::Selected, d, Fade::In, Fade::Keep, Fade::Out},
        {CellState::Selected, CellState::Wrong, d, Fade::Out, Fade::Keep, Fade::In},
        {CellState::Correct, CellState::Wrong, d, Fade::Keep, Fade::Out, Fade::In},
        {CellState::Deselected, CellState::Wrong, d, Fade::Keep, Fade::Keep, Fade::In},
        {CellState::Selected, CellState::Correct, d, Fade::Out, Fade::Flash, Fade::Keep},
        {CellState::Wrong, CellState::Correct, d, Fade::Keep, Fade::Flash, Fade::Out},
        {CellState::Correct, CellState::Correct, d, Fade::Keep, Fade::Flash, Fade::Keep},
        {CellState::Deselected, CellState::Correct, 0.0f, Fade::Keep, Fade::Flash, Fade::Keep},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(Name(c.before)) + " -> " + Name(c.after));
        // Enters the starting state and lets a whole second pass, so that no fade from here or
        // from the row before is still running when the opacities are overwritten by hand.
        cell->SetState(c.before, 0.0f);
        driver.Advance(1.0);
        // Half-visible layers show every fade: in rises, out falls, an untouched layer stays.
        for (int i = 0; i < 3; ++i) {
            Layer(i)->SetAlpha(0.5f);
        }

        cell->SetState(c.after, c.delay);
        EXPECT_EQ(cell->State(), c.after) << "the state is set at once";

        const Fade fades[] = {c.select, c.correct, c.wrong};
        // Selected and Deselected ignore the delay.
        const bool delayed = c.after == CellState::Wrong || c.after == CellState::Correct;
        const double start = delayed ? c.delay : 0.0;
        if (start > 0.0) {
            // With a delay of 0.3 s this stops two frames before 0.3 s, where all layers must
            // still be at 0.5, and the two frames after the loop then reach the start of the fade.
            // The margin keeps the check clear of frame rounding.
            driver.Advance(start - 2 * FrameDriver::Step);
            for (int i = 0; i < 3; ++i) {
                EXPECT_FLOAT_EQ(Layer(i)->Alpha(), 0.5f) << "layer " << i << " waits out the delay";
            }
            driver.Advance(2 * FrameDriver::Step);
        }
        // One frame more than the show time, so a fade in or out has reached its end value while a
        // flash is still about at its peak.
        driver.Advance(Cell::AnimationDurationShow + FrameDriver::Step);
        for (int i = 0; i < 3; ++i) {
            const float alpha = Layer(i)->Alpha();
            switch (fades[i]) {
                case Fade::Keep:
                    EXPECT_FLOAT_EQ(alpha, 0.5f) << "layer " << i;
                    break;
                case Fade::In:
                    EXPECT_FLOAT_EQ(alpha, 1.0f) << "layer " << i;
                    break;
                case Fade::Out:
                    EXPECT_FLOAT_EQ(alpha, 0.0f) << "layer " << i;
                    break;
                case Fade::Flash:
                    // The extra frame may already belong to the way down, so the peak is checked
                    // with a margin and not as exactly 1.
                    EXPECT_GT(alpha, 0.8f) << "layer " << i << " at its peak";
                    break;
            }
        }
        driver.Advance(Cell::AnimationDurationHide + FrameDriver::Step);
        for (int i = 0; i < 3; ++i) {
            if (fades[i] == Fade::Flash) {
                EXPECT_FLOAT_EQ(Layer(i)->Alpha(), 0.0f) << "layer " << i << " flashed out again";
            }
        }
    }
}

TEST_F(CellFadeTest, FadesTakeAQuarterSecondAndStopWithTheCell) {
    cell->SetState(CellState::Selected, 0.0f);
    // Half of the 0.25 s fade. The bounds are wide so that the test holds for an eased curve as
    // well as a straight one.
    driver.Advance(0.125);
    const float halfway = cell->bgSelect->Alpha();
    EXPECT_GT(halfway, 0.3f);
    EXPECT_LT(halfway, 1.0f);
    driver.Advance(0.125 + FrameDriver::Step);
    EXPECT_FLOAT_EQ(cell->bgSelect->Alpha(), 1.0f);

    // The half-second delay means these fades are still waiting when the cell is destroyed, so
    // waiting tweens must be dropped along with running ones.
    cell->SetState(CellState::Correct, 0.5f);
    EXPECT_TRUE(driver.tweens.HasActiveTweens());
    driver.scene.Destroy(cell->GetNode());
    driver.Frame();
    driver.Frame();
    EXPECT_FALSE(driver.tweens.HasActiveTweens()) << "the fades are tied to the cell";
}

TEST_F(CellFadeTest, ADelayedFadeLetsTheLayersRunningFadeFinishAndAnImmediateOneReplacesIt) {
    cell->SetState(CellState::Selected, 0.0f);
    driver.Advance(0.05);
    cell->SetState(CellState::Wrong, 0.5f);  // the check wave reaches this cell in 0.5 s
    // 0.35 s after the selection began, its quarter-second fade is over, while the change to Wrong
    // still has 0.2 s to wait. Had the delayed fade replaced the running one at once, the layer
    // would be stuck near its value at 0.05 s.
    driver.Advance(0.3);
    EXPECT_FLOAT_EQ(cell->bgSelect->Alpha(), 1.0f) << "the selection finished fading in";
    // Now 0.8 s after the change to Wrong, past the 0.5 s delay plus the 0.25 s fade.
    driver.Advance(0.5);
    EXPECT_FLOAT_EQ(cell->bgSelect->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(cell->bgWrong->Alpha(), 1.0f);

    cell->SetState(CellState::Selected, 0.0f);
    driver.Advance(0.1);
    cell->SetState(CellState::Deselected, 0.0f);  // at once: replaces the fade-in
    driver.Advance(0.3);
    EXPECT_FLOAT_EQ(cell->bgSelect->Alpha(), 0.0f);
}

TEST_F(CellFadeTest, InitShowsGivenAndEditableCellsInTheirColours) {
    cell->givenTextColor = engine::render::Color::FromHex(0x112233FF);
    cell->editableTextColor = engine::render::Color::FromHex(0x445566FF);
    // For an editable cell the number 8 becomes the hidden value: the cell itself has no value and
    // its label stays blank.
    cell->Init(3, true, 8);
    EXPECT_EQ(cell->Id(), 3);
    EXPECT_TRUE(cell->Editable());
    EXPECT_EQ(cell->Value(), Cell::UndefinedValue);
    EXPECT_FALSE(cell->HasValue());
    EXPECT_EQ(cell->HiddenValue(), 8);
    EXPECT_EQ(cell->label->Text(), "");
    EXPECT_EQ(cell->label->GetColor(), engine::render::Color::FromHex(0x445566FF));
    // Zero counts as a value and is shown, since an empty cell is marked by UndefinedValue and not
    // by 0.
    cell->SetValue(0);
    EXPECT_EQ(cell->label->Text(), "0");

    Cell& given = testing::MakeCell(*driver.canvas, "Given", {0, 0, 140, 140}, 0);
    given.givenTextColor = engine::render::Color::FromHex(0x112233FF);
    // For a given cell the number is the visible value, and the hidden value stays 0.
    given.Init(4, false, 12);
    EXPECT_EQ(given.Value(), 12);
    EXPECT_EQ(given.HiddenValue(), 0);
    EXPECT_EQ(given.label->Text(), "12");
    EXPECT_EQ(given.label->GetColor(), engine::render::Color::FromHex(0x112233FF));
}

}  // namespace
}  // namespace quendle::core_game::board
