/*
 * Runs the real application loop headless and checks when it handles input, draws, sleeps, paces
 * itself and shuts down. Tests push SDL events or change the scene, run frames by hand or through
 * Run(), then read counters, pixels or timeouts. A first RunFrame() usually settles the initial
 * drawing, so that later counts and idle checks reflect just the change under test. Simulated time
 * moves by 1/60 s a frame, which makes the delays exact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/async/Delay.h"
#include "engine/async/Forget.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/async/Scheduler.h"
#include "engine/async/Task.h"
#include "engine/scene/FrameRate.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Label.h"
#include "engine/ui/gallery/Widgets.h"
#include "support/AppTestSupport.h"

namespace quendle::engine::app {
namespace {

using testing::HeadlessSettings;
using testing::PixelCentre;
using testing::PushMouse;
using testing::PushWindowEvent;

// An app showing one button whose clicks are counted. The click handler captures this, so the
// object must stay where it was built. The constructor runs one frame, so tests start from a
// screen already laid out and drawn.
struct ButtonScreen {
    App app{HeadlessSettings()};
    ui::Button* button = nullptr;
    int clicks = 0;

    ButtonScreen() {
        scene::Node& canvas = app.GetScene().CreateRoot("Canvas");
        canvas.AddComponent<ui::Canvas>();
        canvas.AddComponent<ui::GraphicRaycaster>();
        button = &ui::gallery::MakeButton(canvas, "Button", {200, 200, 400, 160}, "OK",
                                          ui::gallery::ButtonStyle::Primary);
        button->OnClick += [this] { ++clicks; };
        app.RunFrame();
    }
};

TEST(AppLoop, RealMouseEventsClickAButtonOnlyOnAReleaseInside) {
    ButtonScreen screen;
    const auto centre = PixelCentre(screen.app, screen.button->GetNode());
    PushMouse(SDL_MOUSEBUTTONDOWN, centre);
    screen.app.RunFrame();
    EXPECT_TRUE(screen.button->IsPressed());
    EXPECT_EQ(screen.clicks, 0) << "a press alone is not a click";
    PushMouse(SDL_MOUSEBUTTONUP, centre);
    screen.app.RunFrame();
    EXPECT_EQ(screen.clicks, 1);

    // All three events are handled in one frame and in order. The button spans 200 to 600 by 200
    // to 360 in canvas units, half that in window pixels, so (500, 900) lies well outside it.
    PushMouse(SDL_MOUSEBUTTONDOWN, centre);
    PushMouse(SDL_MOUSEMOTION, {500, 900});
    PushMouse(SDL_MOUSEBUTTONUP, {500, 900});
    screen.app.RunFrame();
    EXPECT_EQ(screen.clicks, 1) << "released outside";
}

TEST(AppLoop, AFrameWithNothingChangedDrawsNothing) {
    ButtonScreen screen;
    // Counts the frames that were drawn, not those that were run, so the two idle frames below
    // must leave it alone.
    const auto rendered = screen.app.RenderedFrameCount();
    screen.app.RunFrame();
    screen.app.RunFrame();
    EXPECT_EQ(screen.app.RenderedFrameCount(), rendered);
    EXPECT_TRUE(screen.app.IsIdle());

    // A text change ends the idleness at once, before any frame runs. The next frame draws it, and
    // the one after has nothing left to draw.
    screen.button->GetNode().Find("Label")->GetComponent<ui::Label>()->SetText("GO");
    EXPECT_FALSE(screen.app.IsIdle());
    screen.app.RunFrame();
    EXPECT_EQ(screen.app.RenderedFrameCount(), rendered + 1);
    screen.app.RunFrame();
    EXPECT_EQ(screen.app.RenderedFrameCount(), rendered + 1);

    screen.button->SetInteractable(false);  // its look changes
    screen.app.RunFrame();
    EXPECT_EQ(screen.app.RenderedFrameCount(), rendered + 2);
}

// A window wider than the design aspect: the bands on either side keep the letterbox colour on
// every frame, while the game area shows its background, then a full-area cover over it.
// A frame redraws only around what changed, and its pixels are those of a whole redraw; the
// window exposed (or resized) draws the whole frame again.
TEST(AppLoop, AChangedLabelRedrawsOnlyAroundItAndAnExposedWindowRedrawsWhole) {
    ButtonScreen screen;
    App& app = screen.app;
    scene::Node& other =
        ui::gallery::Box(*app.GetScene().Roots().front(), "Other", {200, 1500, 400, 160});
    ui::gallery::AddImage(other, render::Color::FromRgba8(200, 40, 40), 20);
    app.RunFrame();
    ASSERT_TRUE(app.Drawing().LastWasWhole() || !app.Drawing().LastDamage().empty());
    // Copies the bytes out because the surface is released when the lambda returns. Height times
    // pitch covers whole rows, any padding included.
    const auto read = [&app] {
        const render::SdlSurfacePtr pixels = app.GetRenderer().ReadPixels();
        return std::vector<std::uint8_t>(
            static_cast<const std::uint8_t*>(pixels->pixels),
            static_cast<const std::uint8_t*>(pixels->pixels) + pixels->h * pixels->pitch);
    };

    screen.button->GetNode().Find("Label")->GetComponent<ui::Label>()->SetText("GO");
    app.RunFrame();
    ASSERT_FALSE(app.Drawing().LastWasWhole());
    const geometry::Vector2 centre = PixelCentre(app, screen.button->GetNode());
    bool holdsLabel = false;
    // The rectangles are half-open: x0 and y0 belong to them, x1 and y1 do not. One must hold the
    // button's centre, and each must end more than 30 pixels above the other box's centre. That
    // centre is at (1500 + 80) / 2 = 790, so the limit is 760, while the button ends at 180.
    for (const render::PixelRect& r : app.Drawing().LastDamage()) {
        holdsLabel = holdsLabel ||
                     (static_cast<float>(r.x0) <= centre.x && centre.x < static_cast<float>(r.x1) &&
                      static_cast<float>(r.y0) <= centre.y && centre.y < static_cast<float>(r.y1));
        EXPECT_LT(static_cast<float>(r.y1), PixelCentre(app, other).y - 30.0F)
            << "the other box is not redrawn";
    }
    EXPECT_TRUE(holdsLabel);
    // Must be read before the whole redraw, which replaces the picture. Equality then shows that
    // the partial redraw left no stale pixels.
    const auto partial = read();
    app.DrawWholeFrame();
    EXPECT_EQ(partial, read());

    // Nothing in the scene changed here; the window event alone has to force the whole redraw.
    PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    app.RunFrame();
    EXPECT_TRUE(app.Drawing().LastWasWhole());
}

TEST(AppLoop, TheLetterboxBandsStayClearedAroundTheGameArea) {
    AppSettings settings = HeadlessSettings();
    settings.windowWidth = 800;
    App app(settings);
    // The game area is 540 pixels wide in this window, so each band takes (800 - 540) / 2 = 130.
    ASSERT_EQ(app.Viewport().x, 130.0F);
    scene::Node& canvas = app.GetScene().CreateRoot("Canvas");
    canvas.AddComponent<ui::Canvas>();
    ui::gallery::MakeButton(canvas, "Button", {200, 200, 400, 160}, "OK",
                            ui::gallery::ButtonStyle::Primary);
    scene::Node& cover = ui::gallery::Stretch(canvas, "Cover");
    ui::gallery::AddImage(cover, render::Color::FromRgba8(10, 120, 200));
    cover.SetActive(false);
    // The pitch counts bytes, so the row is found with byte arithmetic before it is read as 32-bit
    // pixels. The mask drops the top byte, leaving 0xRRGGBB to compare.
    const auto pixel = [&app](int x, int y) {
        const render::SdlSurfacePtr pixels = app.GetRenderer().ReadPixels();
        const auto* row = static_cast<const std::uint8_t*>(pixels->pixels) + y * pixels->pitch;
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFU;
    };
    const std::uint32_t letterbox = 0x18181EU;
    const std::uint32_t background = 0xF4F5FAU;
    // The last uncovered pass catches a cover that stays on screen after it was switched off.
    for (const bool covered : {false, true, false}) {
        SCOPED_TRACE(covered ? "covered" : "uncovered");
        cover.SetActive(covered);
        app.RunFrame();
        // These are the first and last columns of each band: 0 to 129 on the left, 670 to 799 on
        // the right. The columns checked below, 130 and 669, are the outermost ones of the game
        // area.
        for (const int x : {0, 129, 670, 799}) {
            EXPECT_EQ(pixel(x, 480), letterbox) << "x " << x;
        }
        for (const int x : {130, 669}) {
            // 0x0A78C8 is the cover's colour (10, 120, 200) in hexadecimal. Row 900 is far below
            // the button, so the button cannot affect the sample.
            EXPECT_EQ(pixel(x, 900), covered ? 0x0A78C8U : background) << "x " << x;
        }
    }
}

TEST(AppLoop, ClosingTheWindowPausesThenQuitsAndEndsRun) {
    App app(HeadlessSettings());
    std::vector<std::string> events;
    app.OnPause += [&](bool paused) { events.push_back(paused ? "pause" : "resume"); };
    app.OnFocus += [&](bool focused) { events.push_back(focused ? "focus" : "blur"); };
    app.OnQuitting += [&] { events.push_back("quitting"); };

    // Four events queued for a single frame must each reach their handler in the order pushed,
    // without being merged or cancelling out.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    app.RunFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));

    events.clear();
    // The quit event is queued before Run() starts, since Run() without a frame count would
    // otherwise have nothing to end it. The pause must come before quitting, so that handlers
    // which act on a pause also run when the window is closed.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"pause", "quitting"}));
}

TEST(AppLoop, RunForAFrameCountRaisesQuittingOnceOnTheWayOut) {
    App app(HeadlessSettings());
    int quitting = 0;
    app.OnQuitting += [&] { ++quitting; };
    // No quit event is pushed: reaching the frame count must raise quitting too, and just once.
    app.Run(3);
    EXPECT_EQ(app.FrameCount(), 3U);
    EXPECT_EQ(quitting, 1);
}

// At rest with nothing due the loop sleeps until input (or work handed over from another
// thread), not a quarter second at a time; only a run of a given number of frames keeps the
// quarter second, so that its frames come within a bounded time.
TEST(AppLoop, AtRestTheLoopSleepsUntilInputAndARunOfSomeFramesAQuarterSecondAtATime) {
    App app(HeadlessSettings());
    app.RunFrame();
    ASSERT_TRUE(app.IsIdle());
    EXPECT_GT(app.IdleTimeout(), 1.0);
    // The quarter-second bound still applies after Run(1) returns, which lets the test read it
    // here.
    app.Run(1);
    ASSERT_TRUE(app.IsIdle());
    EXPECT_LE(app.IdleTimeout(), 0.25);
}

// Writes through a reference, so the caller's flag must outlive the wait.
async::Task<void> WaitThenMark(double seconds, bool& done) {
    co_await async::Delay(seconds);
    done = true;
}

TEST(AppLoop, TheFixedStepDrivesTheSchedulerAndAPendingDelayKeepsTheLoopFromIdling) {
    App app(HeadlessSettings());
    app.RunFrame();
    EXPECT_TRUE(app.IsIdle());
    bool done = false;
    async::Forget(WaitThenMark(0.5, done));
    EXPECT_TRUE(app.IsIdle()) << "a far deadline: the loop may sleep until it";
    EXPECT_GT(app.IdleTimeout(), 0.0);
    // The first frame put the clock at 1/60 s, so the delay is due at 1/60 + 30/60 = 31/60 s.
    // After 29 more frames the clock is at 30/60 s, one frame short; the next one reaches the
    // deadline.
    for (int i = 0; i < 29; ++i) {
        app.RunFrame();
    }
    EXPECT_FALSE(done) << "29 frames of 1/60 s are less than 0.5 s";
    app.RunFrame();
    EXPECT_TRUE(done);
    EXPECT_NEAR(app.GetScheduler().Clock().GameTime(), 31.0 / 60.0, 1e-9);
}

// Records how its waits end. The second wait is outside the handler because co_await is not
// allowed inside a catch block; the flag carries the cancellation out. Any other std::exception
// leaves its message in outcome, so a failing test shows what went wrong.
async::Task<void> WaitAgainWhenCancelled(std::string& outcome) {
    bool cancelled = false;
    try {
        co_await async::Delay(100.0);
        outcome = "the first wait ended";
    } catch (const async::OperationCanceledException&) {
        cancelled = true;
    }
    if (!cancelled) {
        co_return;
    }
    try {
        co_await async::Delay(1.0);
        outcome = "the second wait ended";
    } catch (const async::OperationCanceledException&) {
        outcome = "the second wait was cancelled";
    } catch (const std::exception& e) {
        outcome = e.what();
    }
}

// The app goes while a coroutine waits; cancelled, it waits again, and finds its scheduler still
// current and shutting down (cancelled at once), not missing.
TEST(AppLoop, WorkCancelledAsTheAppGoesStillFindsItsScheduler) {
    // Declared outside the block because the coroutine writes to it while the app is being
    // destroyed.
    std::string outcome;
    {
        App app(HeadlessSettings());
        app.RunFrame();
        // The 100 s wait cannot run out in the one frame that follows, so only the app's
        // destruction can end it.
        async::Forget(WaitAgainWhenCancelled(outcome), "waiting test work");
        app.RunFrame();
    }
    EXPECT_EQ(outcome, "the second wait was cancelled");
    EXPECT_EQ(async::Scheduler::TryCurrent(), nullptr);
}

// Counts its calls and lets the test choose whether it reports itself busy. Each call also checks
// that the frame has a positive time step.
struct CountingUpdater : IFrameUpdater {
    int frames = 0;
    bool busy = true;
    void UpdateFrame(const scene::FrameTime& time) override {
        ++frames;
        EXPECT_GT(time.deltaTime, 0.0);
    }
    bool IsBusy() const override { return busy; }
};

TEST(AppLoop, FrameUpdatersRunEveryFrameAndABusyOneKeepsTheLoopAwake) {
    App app(HeadlessSettings());
    CountingUpdater updater;
    app.AddFrameUpdater(updater);
    app.RunFrame();
    app.RunFrame();
    EXPECT_EQ(updater.frames, 2);
    EXPECT_FALSE(app.IsIdle());
    // IsIdle() asks the updater anew, so clearing the flag takes effect without running a frame.
    updater.busy = false;
    EXPECT_TRUE(app.IsIdle());
    app.RemoveFrameUpdater(updater);
    app.RunFrame();
    EXPECT_EQ(updater.frames, 2);
}

// What the loop waits between busy frames: the cap, or the highest rate that what animates asks
// for when that is lower (a decorative loop alone on screen).
struct PacingCase {
    // Becomes part of the test's name, so it must be unique and use only characters GoogleTest
    // accepts there.
    const char* name;
    double cap;                  // AppSettings::targetFrameRate (--fps); 0: none
    double sceneRate;            // Scene::RequestFrame; 0: no request
    std::vector<double> tweens;  // their Tween::SetFrameRate
    double expectedRate;         // 0: no wait
};

class AppPacing : public ::testing::TestWithParam<PacingCase> {};

// Builds one tween per entry, runs a frame so that they are under way, then reads the interval the
// loop would wait. The tween manager is removed at the end because it is destroyed before the app.
TEST_P(AppPacing, TheFrameIntervalFollowsTheCapAndTheRatesAskedFor) {
    const PacingCase& c = GetParam();
    AppSettings settings = HeadlessSettings();
    settings.targetFrameRate = c.cap;
    App app(settings);
    tween::TweenManager tweens;
    const tween::TweenManager::CurrentScope scope(tweens);
    app.AddFrameUpdater(tweens);
    // Sized once and not grown afterwards: the tweens keep pointers to its elements, which a
    // reallocation would invalidate.
    std::vector<float> values(c.tweens.size(), 0.0F);
    for (std::size_t i = 0; i < c.tweens.size(); ++i) {
        float* value = &values[i];
        tween::Tween t =
            tweens.To([value] { return *value; }, [value](float v) { *value = v; }, 1.0F, 10.0);
        // An entry that is not finite leaves the tween at its default rate instead of setting one.
        if (std::isfinite(c.tweens[i])) {
            t.SetFrameRate(c.tweens[i]);
        }
    }
    app.RunFrame();
    // Requested after the frame, so that no frame comes between the request and the checks below.
    if (c.sceneRate > 0.0) {
        app.GetScene().RequestFrame(c.sceneRate);
    }
    EXPECT_EQ(app.IsIdle(), c.tweens.empty() && c.sceneRate == 0.0);
    // A rate of zero means no wait at all, so it is compared with an interval of 0 rather than
    // divided into 1.
    if (c.expectedRate > 0.0) {
        EXPECT_DOUBLE_EQ(app.FrameInterval(), 1.0 / c.expectedRate);
    } else {
        EXPECT_EQ(app.FrameInterval(), 0.0);
    }
    app.RemoveFrameUpdater(tweens);
}

constexpr double Display = scene::DisplayFrameRate;

// The expected rate is the highest rate asked for, limited by the cap; with nothing asked for, it
// is the cap itself. With a cap of 60, a scene at 24 and a tween at 30, the highest is 30 and the
// cap leaves it there. With a cap of 20, the same tween gets 20.
INSTANTIATE_TEST_SUITE_P(
    Rates, AppPacing,
    ::testing::Values(
        PacingCase{"NothingAnimatingKeepsTheCap", 60, 0, {}, 60},
        PacingCase{"TheCapFromTheCommandLine", 144, 0, {Display}, 144},
        PacingCase{"ADecorativeTweenAloneRunsAtItsOwnRate", 60, 0, {30}, 30},
        PacingCase{"MotionFollowingInputRunsAtTheCapBesideIt", 60, 0, {30, Display}, 60},
        PacingCase{"AFullRateSceneRequestBesideADecorativeTween", 60, Display, {30}, 60},
        PacingCase{"TheFastestDecorativeLoopSetsTheRate", 60, 24, {30}, 30},
        PacingCase{"ADecorativeSceneLoopAlone", 60, 24, {}, 24},
        PacingCase{"TheCapLimitsAFasterDecorativeRate", 20, 0, {30}, 20},
        PacingCase{"UncappedAndAtFullRateNothingWaits", 0, Display, {}, 0},
        PacingCase{"UncappedADecorativeLoopStillAsksForFewer", 0, 0, {30}, 30}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quendle::engine::app
