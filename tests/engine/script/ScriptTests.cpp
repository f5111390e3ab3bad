/*
 * Tests script parsing and then whole script runs against a headless app. The parse tests turn
 * text into commands and check the stored fields or the wording of a ScriptError. The run tests
 * share a fixture whose Run helper parses a text, hands it to a new ScriptRunner on the same app
 * and returns the result, while button handlers and input events record what reached the game. The
 * app outlives a single run, so game time, clicks and the scene tree carry over from one Run call
 * to the next in a test, and several tests depend on that order.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/App.h"
#include "engine/async/Delay.h"
#include "engine/async/Forget.h"
#include "engine/async/Scheduler.h"
#include "engine/script/Script.h"
#include "engine/script/ScriptError.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/InputBlocker.h"
#include "engine/ui/Label.h"
#include "engine/ui/gallery/Widgets.h"

namespace quendle::engine::script {
namespace {

using Kind = ScriptCommand::Kind;

// Modifier names are matched whatever their case, while the key name after the last plus keeps the
// case it was written in: "Ctrl+z" gives path "z" and "ctrl+SHIFT+Z" gives path "Z".
TEST(ScriptParseTest, AKeyMayBeHeldWithControlShiftOrAlt) {
    const Script script =
        Script::Parse("key Ctrl+z\nkey ctrl+SHIFT+Z\nkey Alt+Return\nkey H\n", "keys.script");
    const auto& c = script.Commands();
    ASSERT_EQ(c.size(), 4U);
    EXPECT_EQ(c[0].path, "z");
    // Modifiers are stored as the left-hand SDL flags, combined with a bitwise or when there are
    // several; a plain key has 0.
    EXPECT_EQ(c[0].modifiers, KMOD_LCTRL);
    EXPECT_EQ(c[1].path, "Z");
    EXPECT_EQ(c[1].modifiers, KMOD_LCTRL | KMOD_LSHIFT);
    EXPECT_EQ(c[2].path, "Return");
    EXPECT_EQ(c[2].modifiers, KMOD_LALT);
    EXPECT_EQ(c[3].path, "H");
    EXPECT_EQ(c[3].modifiers, 0);
    // The key name is still checked when a modifier stands before it, so a bad name is refused at
    // parse time and not during a run.
    EXPECT_THROW(Script::Parse("key Ctrl+Nothing\n", "keys.script"), ScriptError);
}

TEST(ScriptParseTest, ReadsEveryCommandWithItsArguments) {
    const Script script = Script::Parse(R"(# a comment, then a blank line

tap MainCanvas/Container/CoreGameScreen/Keyboard/Key5
key Return
type 42 and more
wait 0.5
frames 3
screenshot out/shot.png
expect-text Screen/Title "LEVEL 2"
expect-active Screen/Popup
expect-inactive "Screen/Other Popup"
wait-until-text Screen/Title "GROUP SUM IS 15" 2.5
wait-until-active Screen/Popup
wait-until-inactive Screen/Popup 1
log "loaded \"it\""
busy-limit 90
quit
)",
                                        "flow.script");
    const auto& c = script.Commands();
    ASSERT_EQ(c.size(), 15U);
    EXPECT_EQ(c[0].kind, Kind::Tap);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[0].path, "MainCanvas/Container/CoreGameScreen/Keyboard/Key5");
    EXPECT_EQ(c[1].kind, Kind::Key);
    EXPECT_EQ(c[1].path, "Return");
    // The text of a type command is the rest of the line, spaces included, with no quotes needed.
    EXPECT_EQ(c[2].text, "42 and more");
    EXPECT_EQ(c[3].number, 0.5);
    // A frame count shares the number field with the second values, so 3 frames are read back as
    // 3.0.
    EXPECT_EQ(c[4].number, 3.0);
    EXPECT_EQ(c[5].path, "out/shot.png");
    EXPECT_EQ(c[6].path, "Screen/Title");
    EXPECT_EQ(c[6].text, "LEVEL 2");
    // Quotes let a path contain a space, and they are not part of the stored path.
    EXPECT_EQ(c[8].path, "Screen/Other Popup");
    EXPECT_EQ(c[9].text, "GROUP SUM IS 15");
    EXPECT_EQ(c[9].number, 2.5);
    // This wait has no limit written after its path, so the default is filled in while parsing;
    // the wait before it gives 2.5 and keeps that.
    EXPECT_EQ(c[10].number, Script::DefaultTimeout);
    EXPECT_EQ(c[11].kind, Kind::WaitUntilInactive);
    // A backslash before a quote inside a quoted text keeps the quote and drops the backslash.
    EXPECT_EQ(c[12].text, "loaded \"it\"");
    EXPECT_EQ(c[13].kind, Kind::BusyLimit);
    EXPECT_EQ(c[13].number, 90.0);
    EXPECT_EQ(c[14].kind, Kind::Quit);
}

// Runs a table of bad texts through Parse and looks for the expected wording inside the message.
TEST(ScriptParseTest, AFaultyLineIsRefusedNamingTheFileAndLine) {
    struct Case {
        const char* text;
        // A part of the message, searched for as a substring, so a case may leave out the file and
        // line and give just the telling words.
        const char* expected;
    };
    const Case cases[] = {
        {"tap A\njump B", "s.txt:2: unknown command \"jump\""},
        {"tap", "s.txt:1: usage: tap PATH"},
        {"expect-text A", "s.txt:1: usage: expect-text PATH \"TEXT\""},
        {"wait soon", "s.txt:1: wait: \"soon\" is not a number"},
        {"wait -1", "is not a number"},
        {"frames 2.5", "s.txt:1: frames: \"2.5\" is not a whole number"},
        {"key NoSuchKey", "s.txt:1: key: unknown key name \"NoSuchKey\""},
        {"expect-text A \"open", "s.txt:1: a quoted text is not closed"},
        {"wait-until-active A soon", "is not a number of seconds"},
        {"quit now", "s.txt:1: usage: quit"},
        {"type", "usage: type TEXT"},
        {"busy-limit 0", "busy-limit: the limit must be more than 0 seconds"},
        {"hold", "s.txt:1: usage: hold SECONDS"},
        {"hold soon", "hold: \"soon\" is not a number of seconds"},
    };
    for (const auto& c : cases) {
        try {
            Script::Parse(c.text, "s.txt");
            // Reached when Parse returns normally, which means the faulty text was taken; without
            // this the case would pass silently.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
                << c.text << " -> " << e.what();
        }
    }
    // A file that cannot be read is reported with the same exception type as a faulty line, so a
    // caller needs one handler for both.
    EXPECT_THROW(Script::Load("/nonexistent/flow.script"), ScriptError);
}

/// A headless app on a fixed step with a small screen: a button that counts into a label, a
/// label that changes after a delay, and an overlay whose blocker can be switched on.
class ScriptRunTest : public ::testing::Test {
protected:
    // Builds the screen the scripts address by path. The node names given here are the path parts
    // used in the tests, so renaming one breaks the scripts that mention it.
    ScriptRunTest() : app(Settings()) {
        scene::Node& canvas = app.GetScene().CreateRoot("Screen");
        canvas.AddComponent<ui::Canvas>();
        // The raycaster lets taps find the buttons by hit testing; the tests rely on a tap
        // travelling that way and not calling OnClick directly.
        canvas.AddComponent<ui::GraphicRaycaster>();
        auto& button = ui::gallery::MakeButton(canvas, "Count", {100, 300, 400, 120}, "COUNT",
                                               ui::gallery::ButtonStyle::Primary);
        scene::Node& counter = ui::gallery::Box(canvas, "Counter", {100, 500, 800, 80});
        counterLabel = &ui::gallery::AddLabel(counter, "0", 40, render::FontWeight::Regular,
                                              render::Color::Black());
        // The counter and the label change together, so a script can read from the label what the
        // test reads from clicks.
        button.OnClick += [this] { counterLabel->SetText(std::to_string(++clicks)); };
        auto& quit = ui::gallery::MakeButton(canvas, "Quit", {600, 300, 300, 120}, "QUIT",
                                             ui::gallery::ButtonStyle::Quiet);
        // The code 3 differs from the 1 of a failed script, so a test can tell which of the two
        // ended up in the result.
        quit.OnClick += [this] { app.RequestQuit(3); };
        scene::Node& status = ui::gallery::Box(canvas, "Status", {100, 600, 800, 80});
        statusLabel = &ui::gallery::AddLabel(status, "LOADING", 40, render::FontWeight::Regular,
                                             render::Color::Black());
        scene::Node& hidden = ui::gallery::Box(canvas, "Hidden", {100, 800, 200, 200});
        ui::gallery::AddImage(hidden, render::Color::White());
        // Present in the tree but inactive, which lets the tests tell an inactive node from a path
        // that names nothing.
        hidden.SetActive(false);
        // Stretched over the canvas and added after both buttons, so once it is active it catches
        // taps meant for them. It starts inactive and leaves the other tests alone.
        blocker = &ui::gallery::Stretch(canvas, "Blocker");
        blocker->AddComponent<ui::InputBlocker>();
        blocker->SetActive(false);
        // Key presses and typed text are recorded apart, because a key command produces the first
        // without the second.
        app.GetEventSystem().OnKeyDown +=
            [this](const ui::KeyEvent& key) { keys.push_back(key.key); };
        app.GetEventSystem().OnTextInput += [this](const std::string& text) { typed += text; };
        // The delay starts here, so its second of game time is measured from the construction of
        // the fixture and not from the start of a script.
        async::Forget(ShowReadyLater(statusLabel));
    }

    // Static because it is called from the constructor's initialiser list, before the app and the
    // other members exist.
    static app::AppSettings Settings() {
        app::AppSettings settings;
        settings.headless = true;
        settings.fixedTimeStep = true;
        return settings;
    }

    // The label is passed as a parameter, so the pointer is kept in the coroutine's own frame
    // across the delay.
    static async::Task<void> ShowReadyLater(ui::Label* label) {
        co_await async::Delay(1.0);
        label->SetText("READY");
    }

    // Every 0.25 s of game time: a node made under the screen, one renamed, one moved under
    // another, the first destroyed, and the second of the twins made first.
    static async::Task<void> ChangeTheTreeLater(scene::Node& screen) {
        co_await async::Delay(0.25);
        scene::Node& made = screen.CreateChild("Made");
        co_await async::Delay(0.25);
        // The node is created under another name and renamed at once, so a path lookup has to
        // follow the new name.
        screen.CreateChild("Later").SetName("Renamed");
        co_await async::Delay(0.25);
        screen.CreateChild("Moved").SetParent(screen.Find("Counter"));
        co_await async::Delay(0.25);
        screen.GetScene()->Destroy(made);
        co_await async::Delay(0.25);
        // The twins are gathered before any is moved, because moving one changes the order of the
        // children being walked.
        std::vector<scene::Node*> twins;
        for (const auto& child : screen.Children()) {
            if (child->Name() == "Twin") {
                twins.push_back(child.get());
            }
        }
        // The last twin in sibling order is the one made second, so moving it to the front changes
        // which of the two the shared path names.
        twins.back()->SetAsFirstSibling();
    }

    // Clears the captured output first, so that out holds the text of the latest run. The runner
    // is new for each call, but the app, its clock and its scene are the fixture's and go on from
    // where the last run left them.
    ScriptResult Run(const std::string& text) {
        out.str({});
        return ScriptRunner(app, out).Run(Script::Parse(text, "test.script"));
    }

    app::App app;
    std::ostringstream out;
    ui::Label* counterLabel = nullptr;
    ui::Label* statusLabel = nullptr;
    scene::Node* blocker = nullptr;
    // Clicks received by the Count button over the life of the fixture; a test that runs several
    // scripts resets it itself.
    int clicks = 0;
    std::vector<SDL_Keycode> keys;
    std::string typed;
};

// Also shows that expect-inactive accepts both a node that is switched off and a path that names
// no node.
TEST_F(ScriptRunTest, TapsGoThroughHitTestingAndExpectationsPass) {
    const ScriptResult result = Run(R"(
tap Screen/Count
tap Screen/Count
expect-text Screen/Counter "2"
expect-text Screen/Count "COUNT"
expect-active Screen/Count
expect-inactive Screen/Hidden
expect-inactive Screen/Nowhere
log counted
)");
    EXPECT_TRUE(result.Passed()) << result.message;
    EXPECT_EQ(clicks, 2);
    EXPECT_NE(out.str().find("[script] counted"), std::string::npos) << out.str();

    blocker->SetActive(true);
    // The tap command passes although no click follows: it needs an active node at the path, not a
    // reaction from it. The unchanged count shows that the blocker took the tap.
    EXPECT_TRUE(Run("tap Screen/Count").Passed());
    EXPECT_EQ(clicks, 2) << "the blocker caught the tap, as it would a player's";
}

// Two readings of the process's processor time around a stretch of frames: both are printed with
// their label, and the later is not smaller; the frames run between them are counted exactly.
TEST_F(ScriptRunTest, LogCpuPrintsTheProcessorTimeUsedSoFar) {
    const ScriptResult result = Run("log-cpu before\nframes 120\nlog-cpu after\n");
    ASSERT_TRUE(result.Passed()) << result.message;
    const std::string printed = out.str();
    // Finds the label's line and reads the number right after "cpu_ms="; stod stops at the first
    // character that is not part of it. A missing line gives -1, which then also fails the check
    // that the reading is above 0.
    const auto reading = [&printed](const std::string& label) {
        const std::string key = "[script] " + label + " cpu_ms=";
        const auto at = printed.find(key);
        EXPECT_NE(at, std::string::npos) << printed;
        return at == std::string::npos ? -1.0 : std::stod(printed.substr(at + key.size()));
    };
    const double before = reading("before");
    const double after = reading("after");
    EXPECT_GT(before, 0.0);
    EXPECT_GE(after, before);

    // Looks for the named count from the label's line onwards, so that "after" does not pick up
    // the numbers of "before". The offset is the name's length plus 2, for the space before it and
    // the equals sign after it: 8 for "frames".
    const auto count = [&printed](const std::string& label, const std::string& what) {
        const auto line = printed.find("[script] " + label + " cpu_ms=");
        const auto at = printed.find(" " + what + "=", line);
        EXPECT_NE(at, std::string::npos) << printed;
        return at == std::string::npos ? -1LL : std::stoll(printed.substr(at + what.size() + 2));
    };
    EXPECT_EQ(count("after", "frames") - count("before", "frames"), 120);
    // Not every frame has to be drawn, so the drawn count is held between 0 and the 120 frames run
    // and not to an exact number.
    const long long drawn = count("after", "drawn") - count("before", "drawn");
    EXPECT_GE(drawn, 0);
    EXPECT_LE(drawn, 120);
}

TEST_F(ScriptRunTest, AFailedExpectationEndsTheRunNamingTheLineAndWhatWasFound) {
    struct Case {
        const char* script;
        std::string expected;
    };
    // The cases run in order on one fixture. The 0.5 s wait must end before 1 s of game time has
    // passed in total, or the status label would already read "READY"; the cases before it use a
    // few frames at most.
    const Case cases[] = {
        {"tap Screen/Count\nexpect-text Screen/Counter \"5\"\ntap Screen/Count",
         "test.script:2: expect-text Screen/Counter \"5\": found \"1\""},
        {"expect-text Screen/Missing \"x\"",
         "test.script:1: expect-text Screen/Missing \"x\": "
         "found no node \"Screen/Missing\""},
        {"expect-text Screen/Hidden \"x\"", "found no label at or below \"Screen/Hidden\""},
        {"expect-active Screen/Hidden",
         "test.script:1: expect-active Screen/Hidden: found it "
         "inactive"},
        {"expect-inactive Screen/Count", "found it active"},
        {"tap Screen/Hidden", "test.script:1: tap Screen/Hidden: the node is not active"},
        {"wait-until-text Screen/Status \"READY\" 0.5",
         "still waiting after 0.5 s: found \"LOADING\""},
        {"wait-until-active Screen/Hidden 0.2", "still waiting after 0.2 s: found it inactive"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // Resets the counter so that the first case's single tap gives "1"; the label keeps its
        // old text until the next click.
        clicks = 0;
        const ScriptResult result = Run(c.script);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.message.find(c.expected), std::string::npos) << result.message;
        EXPECT_NE(out.str().find("script failed: " + result.message), std::string::npos);
        // The first case has a second tap after the failing line, so a run that went on would
        // bring the count to 2.
        EXPECT_LE(clicks, 1) << "no command runs after the failed one";
    }
}

TEST_F(ScriptRunTest, WaitsAdvanceGameTimeOnTheFixedStep) {
    const double start = app.GetScheduler().Clock().GameTime();
    EXPECT_TRUE(Run("wait 0.5\nexpect-text Screen/Status \"LOADING\"").Passed());
    // A wait ends on a whole frame, so it may overrun by up to one step of 1/60 s; the tiny extra
    // term absorbs rounding.
    EXPECT_NEAR(app.GetScheduler().Clock().GameTime() - start, 0.5, 1.0 / 60.0 + 1e-9);
    const ScriptResult result = Run("wait-until-text Screen/Status \"READY\"\nframes 2");
    EXPECT_TRUE(result.Passed()) << result.message;
    // The fixture's delay ends 1 s after its start and two more frames follow, about 1.033 s in
    // all. The tolerance of two frames allows for where each wait falls on the step.
    EXPECT_NEAR(app.GetScheduler().Clock().GameTime() - start, 1.0 + 2.0 / 60.0, 2.0 / 60.0);
}

// The waits look their path up on every frame while the tree changes under them: a node made,
// renamed or moved to the path later is found, a node destroyed is gone, and of two siblings with
// one name the first in sibling order is the one read.
TEST_F(ScriptRunTest, WaitsFindWhatThePathNamesAsTheTreeChanges) {
    scene::Node& screen = *app.GetScene().Find("Screen");
    // Both twins get the same name and so the same path; the one labelled "first" is made first
    // and is the one read until the order changes.
    for (const char* text : {"first", "second"}) {
        scene::Node& twin = ui::gallery::Box(screen, "Twin", {100, 1000, 200, 80});
        ui::gallery::AddLabel(twin, text, 40, render::FontWeight::Regular, render::Color::Black());
    }
    // Started just before the run, so that the first expectation is checked before any change.
    // From then on each wait is reached ahead of the change it looks for, and its 2 s limit
    // exceeds the 0.25 s between changes.
    async::Forget(ChangeTheTreeLater(screen));
    const ScriptResult result = Run(R"(
expect-text Screen/Twin "first"
wait-until-active Screen/Made 2
wait-until-active Screen/Renamed 2
wait-until-active Screen/Counter/Moved 2
wait-until-inactive Screen/Made 2
wait-until-text Screen/Twin "second" 2
)");
    EXPECT_TRUE(result.Passed()) << result.message;
}

// A hold gives the app back to the wall clock, paced as in play: the fixture's 1 s delay falls due
// within a 1.5 s hold although the script runs on the fixed step, the idle app sleeps instead of
// running frames back to back, and the hold logs its real length and the frames it drew.
TEST_F(ScriptRunTest, HoldRunsTheGameOnTheWallClockAsInPlay) {
    const std::uint64_t framesBefore = app.FrameCount();
    // Measured with a steady clock outside the app, because the hold is meant to last in real time
    // and not in game time.
    const auto start = std::chrono::steady_clock::now();
    const ScriptResult result = Run("hold 1.5\nexpect-text Screen/Status \"READY\"");
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(result.Passed()) << result.message;
    EXPECT_GE(elapsed, 1.5);
    // At 60 frames a second, 1.5 s would take about 90 frames, so fewer than 60 shows that the app
    // slept in between.
    EXPECT_LT(app.FrameCount() - framesBefore, 60U) << "an idle app sleeps between frames";

    const std::string printed = out.str();
    const std::string key = "[script] held ";
    const auto at = printed.find(key);
    ASSERT_NE(at, std::string::npos) << printed;
    EXPECT_GE(std::stod(printed.substr(at + key.size())), 1.5) << printed;
    // The number of drawn frames follows the 4 characters of " s: ", hence the offset of 4 below;
    // the search starts at the held line to skip earlier output.
    const auto drawn = printed.find(" s: ", at);
    ASSERT_NE(drawn, std::string::npos) << printed;
    EXPECT_GE(std::stoi(printed.substr(drawn + 4)), 1) << "the label's new text was drawn";
    EXPECT_NE(printed.find(" frames drawn", drawn), std::string::npos) << printed;
}

TEST_F(ScriptRunTest, ShownAndHiddenFollowTheDrawingLayerAndTheOpacity) {
    // A page with a layer of its own that is switched off and faded out, as a hidden page is.
    scene::Node& page = ui::gallery::Stretch(*app.GetScene().Find("Screen"), "Page");
    auto& layer = page.AddComponent<ui::Canvas>();
    auto& group = page.AddComponent<ui::CanvasGroup>();
    scene::Node& content = ui::gallery::Box(page, "Content", {100, 100, 200, 200});
    ui::gallery::AddImage(content, render::Color::White());
    layer.SetEnabled(false);
    group.SetAlpha(0.0F);

    // A missing node counts as hidden, and so does one on a switched-off layer. That layer leaves
    // the node itself active, so expect-active still passes on the same path.
    EXPECT_TRUE(Run("expect-hidden Screen/Page/Content\nexpect-hidden Screen/Nowhere\n"
                    "expect-active Screen/Page/Content")
                    .Passed());
    const ScriptResult off = Run("expect-shown Screen/Page/Content");
    EXPECT_NE(off.message.find("found it on a switched-off layer (\"Page\")"), std::string::npos)
        << off.message;

    layer.SetEnabled(true);
    // The layer is on again and the opacity is still 0, so this shows that transparency alone is
    // enough to count as hidden.
    EXPECT_TRUE(Run("expect-hidden Screen/Page/Content").Passed()) << "transparent";
    group.SetAlpha(0.5F);
    // Half opacity is neither shown nor hidden: both expectations fail on it and give the fading
    // state as the reason.
    EXPECT_NE(Run("expect-shown Screen/Page/Content").message.find("fading (opacity 0.50)"),
              std::string::npos);
    EXPECT_NE(Run("expect-hidden Screen/Page/Content").message.find("fading"), std::string::npos);

    // Faded in a second later: the wait sees it at full opacity, not before.
    const auto fadeInLater = [](ui::CanvasGroup* fading) -> async::Task<void> {
        co_await async::Delay(1.0);
        fading->SetAlpha(1.0F);
    };
    async::Forget(fadeInLater(&group));
    // This wait gives up halfway through the delay at opacity 0.5; the next one continues from
    // there and sees the change to 1.
    EXPECT_NE(Run("wait-until-shown Screen/Page/Content 0.5")
                  .message.find("still waiting after 0.5 s: found it fading"),
              std::string::npos);
    const ScriptResult shown =
        Run("wait-until-shown Screen/Page/Content\n"
            "expect-shown Screen/Page\n");
    EXPECT_TRUE(shown.Passed()) << shown.message;
    layer.SetEnabled(false);
    // With a limit of 0 the wait still tests its condition once, and passes because the layer is
    // already off.
    EXPECT_TRUE(Run("wait-until-hidden Screen/Page/Content 0").Passed());
}

TEST_F(ScriptRunTest, KeysAndTextReachTheGameAsKeyboardInput) {
    EXPECT_TRUE(Run("key Escape\ntype 42\nkey 7").Passed());
    // Typing "42" sends a key press for each digit as well as the text, so four presses arrive in
    // all.
    EXPECT_EQ(keys, (std::vector<SDL_Keycode>{SDLK_ESCAPE, SDLK_4, SDLK_2, SDLK_7}));
    // The key command for 7 adds a press but no text, so the typed string ends at "42".
    EXPECT_EQ(typed, "42");
}

TEST_F(ScriptRunTest, ScreenshotsAreWrittenAndQuitEndsTheRun) {
    const auto file =
        std::filesystem::path(QUENDLE_BINARY_DIR) / "artifacts" / "script" / "screen.png";
    // Removes a picture left by an earlier run, so that finding the file afterwards proves that
    // this run wrote it.
    std::filesystem::remove(file);
    const ScriptResult result =
        Run("screenshot " + file.string() + "\nquit\nexpect-text Screen/Counter \"never\"");
    EXPECT_TRUE(result.Passed()) << result.message;
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_GT(std::filesystem::file_size(file), 1000U);
}

TEST_F(ScriptRunTest, CloseSendsTheGameToTheBackgroundThenQuitsAndEndsTheRun) {
    std::vector<std::string> lifecycle;
    // Both handlers write to one list, so the test checks the order of the events and also that no
    // resume comes between them.
    app.OnPause += [&](bool paused) { lifecycle.push_back(paused ? "pause" : "resume"); };
    app.OnQuitting += [&] { lifecycle.push_back("quitting"); };

    const ScriptResult result = Run("tap Screen/Count\nclose\ntap Screen/Count");

    EXPECT_TRUE(result.Passed()) << result.message;
    EXPECT_EQ(lifecycle, (std::vector<std::string>{"pause", "quitting"}));
    EXPECT_TRUE(app.IsQuitRequested());
    EXPECT_EQ(clicks, 1) << "nothing runs after close";
}

TEST_F(ScriptRunTest, AGameThatQuitsBeforeTheScriptEndsFailsTheRun) {
    const ScriptResult result = Run("tap Screen/Quit\nexpect-text Screen/Counter \"0\"");
    // The button asked to quit with code 3, but the script's own failure code 1 is what the result
    // carries.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.message.find("test.script:1: tap Screen/Quit: the game quit before the "
                                  "script ended"),
              std::string::npos)
        << result.message;
}

TEST_F(ScriptRunTest, WorkOutsideTheLoopHoldsGameTimeUntilItsAnswerHasBeenHandedOver) {
    // An SDK's thread that answers after a while on the wall clock (a sleep standing in for the
    // network, a device or a loaded machine), holding game time from the moment it starts until
    // its answer is posted. However long the sleep, the answer arrives at the moment it started.
    for (const int sleepMs : {0, 30}) {
        SCOPED_TRACE(sleepMs);
        statusLabel->SetText("ASKING");
        // Taken before the hold begins and compared exactly later: if the clock has not moved,
        // both readings are the same double.
        const double askedAt = app.GetScheduler().Clock().GameTime();
        double answeredAt = -1.0;
        // Taken on this thread before the other one starts. Were it taken inside the new thread,
        // frames could advance the clock before the thread got that far.
        async::BusyResources::Hold busy = async::HoldBusy("the test's SDK thread");
        async::Scheduler& scheduler = app.GetScheduler();
        // The hold is moved into the thread, which then owns it; the lambda is mutable because
        // releasing changes the captured hold.
        std::thread sdk([&, busy = std::move(busy)]() mutable {
            std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
            // Posting must come before the release. In the other order a frame could move time on
            // in the gap, and the answer would arrive later than askedAt.
            scheduler.Post([&] {
                statusLabel->SetText("ANSWERED");
                answeredAt = app.GetScheduler().Clock().GameTime();
            });
            busy.Release();
        });
        // A limit shorter than one frame: only held time lets the answer in.
        const ScriptResult result = Run("wait-until-text Screen/Status \"ANSWERED\" 0.001");
        // The thread refers to locals of this loop pass, so it has to finish before they go out of
        // scope.
        sdk.join();
        EXPECT_TRUE(result.Passed()) << result.message;
        EXPECT_EQ(answeredAt, askedAt);
    }
    // An answer posted from another thread without a hold still runs before time moves on.
    std::thread late([&] { app.GetScheduler().Post([this] { statusLabel->SetText("LATE"); }); });
    // Joining before the run makes certain that the post is already queued when the first frame
    // starts.
    late.join();
    const double before = app.GetScheduler().Clock().GameTime();
    EXPECT_TRUE(Run("frames 1\nexpect-text Screen/Status \"LATE\"").Passed());
    // The frame that hands over the posted work leaves the clock where it was, so the comparison
    // is exact.
    EXPECT_EQ(app.GetScheduler().Clock().GameTime(), before);
    // Once nothing is busy, frames advance the fixed step again.
    EXPECT_TRUE(Run("frames 1").Passed());
    EXPECT_GT(app.GetScheduler().Clock().GameTime(), before);
}

TEST_F(ScriptRunTest, WorkThatHoldsGameTimePastTheBusyLimitFailsTheRunNamingIt) {
    // Held by this scope until the test returns, so no frame of the run can advance game time.
    const async::BusyResources::Hold busy = async::HoldBusy("HTTP POST http://127.0.0.1:9/login");
    const double start = app.GetScheduler().Clock().GameTime();
    const ScriptResult result = Run("busy-limit 0.05\nwait 1\nlog never");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.message.find("test.script:2: wait 1: game time has been held for 0.05 s on "
                                  "the wall clock by work outside the game loop: HTTP POST "
                                  "http://127.0.0.1:9/login"),
              std::string::npos)
        << result.message;
    EXPECT_EQ(app.GetScheduler().Clock().GameTime(), start) << "held still meanwhile";
    EXPECT_EQ(out.str().find("never"), std::string::npos);
}

}  // namespace
}  // namespace quendle::engine::script
