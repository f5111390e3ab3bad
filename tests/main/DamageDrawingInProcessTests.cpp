// Frames drawn from their damage against whole redraws, over a scripted play of every screen.
//
// The game runs in this process, headless on the fixed time step. After every frame it draws,
// the frame (drawn only where something changed since the last one) is read, the same scene is
// drawn whole, and the two pictures must be the same to the last pixel. A difference names the
// frame, the part of the play (the screen) and the first differing pixel with both colours.
#include <gtest/gtest.h>

#include <cstdint>
#include <iomanip>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "engine/render/Renderer.h"
#include "main/app/GameApplication.h"
#include "support/GameRun.h"
#include "support/InProcessGame.h"
#include "support/InProcessScript.h"
#include "support/TempFolder.h"

namespace quendle::main::testing {
namespace {

const std::string Menu = "MainCanvas/Container/MainMenu";

std::string Keys(const std::string& digits) {
    std::string lines;
    for (const char digit : digits) {
        lines += "tap " + Screen + "/Keyboard/Key" + digit + "\n";
    }
    return lines + "tap " + Screen + "/Keyboard/KeyOK\n";
}

std::string TapShown(const std::string& button) {
    return "wait-until-shown " + button + "\ntap " + button + "\n";
}

std::string Hex(std::uint32_t pixel) {
    std::ostringstream out;
    out << "#" << std::hex << std::setw(6) << std::setfill('0') << (pixel & 0xFFFFFFU);
    return out.str();
}

/// Compares every drawn frame of `app` with its whole redraw while it lives.
class FrameComparison {
public:
    explicit FrameComparison(engine::app::App& app)
        : _app(app), _subscription(app.OnFrameDrawn.SubscribeScoped([this] { Check(); })) {}

    void SetPart(std::string part) { _part = std::move(part); }
    /// The first difference found (empty: none).
    [[nodiscard]] const std::string& Failure() const { return _failure; }
    /// Frames drawn from damage rectangles, by part of the play.
    [[nodiscard]] const std::map<std::string, int>& PartialFrames() const { return _partial; }

private:
    void Check() {
        // A frame that found nothing to redraw is compared too: its picture must still be right.
        if (!_failure.empty()) {
            return;
        }
        if (!_app.Drawing().LastWasWhole()) {
            ++_partial[_part];
        }
        engine::render::Renderer& renderer = _app.GetRenderer();
        const engine::render::SdlSurfacePtr drawn = renderer.ReadPixels();
        _app.DrawWholeFrame();
        const engine::render::SdlSurfacePtr whole = renderer.ReadPixels();
        ASSERT_TRUE(drawn && whole);
        for (int y = 0; y < drawn->h; ++y) {
            const auto* a = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(drawn->pixels) + y * drawn->pitch);
            const auto* b = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(whole->pixels) + y * whole->pitch);
            for (int x = 0; x < drawn->w; ++x) {
                if (((a[x] ^ b[x]) & 0xFFFFFFU) != 0) {
                    std::ostringstream out;
                    out << "frame " << _app.FrameCount() << " (" << _part
                        << "): the first differing pixel is (" << x << ", " << y << "), "
                        << Hex(a[x]) << " drawn from the damage, " << Hex(b[x]) << " drawn whole";
                    _failure = out.str();
                    return;
                }
            }
        }
    }

    engine::app::App& _app;
    engine::events::ScopedSubscription _subscription;
    std::string _part = "start";
    std::string _failure;
    std::map<std::string, int> _partial;
};

TEST(DamageDrawing, EveryFrameDrawnFromItsDamageEqualsItsWholeRedraw) {
    tests::TempFolder folder;
    const auto assets = folder.Path() / "assets";
    MakeAssetsWithLevels(assets, {"2,7,6,9,!5,1,4,3,8",
                                  "!17,24,1,8,15,23,!5,7,14,16,4,6,!13,20,22,10,12,19,!21,3,11,"
                                  "18,25,2,9"});
    app::GameApplication game(tests::InProcessGameOptions(folder.Path() / "data", assets));
    FrameComparison comparison(game.App());
    const auto play = [&](const std::string& part, const std::string& lines) {
        if (!comparison.Failure().empty()) {
            return;  // reported once, at the first difference
        }
        comparison.SetPart(part);
        RunScript(game.App(), lines, part);
        ASSERT_EQ(comparison.Failure(), "");
    };

    const std::string popup = Screen + "/SettingsPopup/Card/";
    play("consent form over the preloader", "wait-until-active " + ConsentButton + "\nwait 1\n");
    // The form is still and the preloader's wave beneath its card rests: the waiting form
    // draws nothing.
    const auto drawn = game.App().RenderedFrameCount();
    RunScript(game.App(), "frames 30\n", "waiting");
    EXPECT_EQ(game.App().RenderedFrameCount(), drawn) << "frames drawn under the consent form";
    play("level 1 with its tutorial", "tap " + ConsentButton + "\nwait-until-text " + Screen +
                                          "/Title \"LEVEL 1\"\n" + "wait-until-inactive " + Cover +
                                          "\nwait-until-active " + Screen +
                                          "/TutorialPopup/Card/GotIt\nwait 0.5\ntap " + Screen +
                                          "/TutorialPopup/Card/GotIt\nwait 1\n");
    play("level 1 settings popup and its pages",
         "tap " + Screen + "/SettingsButton\nwait-until-active " + popup + "Main\nwait 0.5\ntap " +
             popup + "Main/AboutButton\nwait-until-active " + popup + "About\nwait 0.5\ntap " +
             popup + "Close\nwait 0.5\n");
    play("level 1 entries", "tap " + Screen + "/Keyboard/Key3\nwait 0.3\ntap " + Screen +
                                "/Keyboard/KeyClear\nwait 0.3\n" + Keys("5"));
    play("win screen with rays", "wait-until-text " + Win +
                                     "/NextLevel/Caption \"NEXT LEVEL 2\"\n" +
                                     "wait-until-inactive " + Cover + "\nwait 2\n");
    play("main menu with its restart question",
         "tap " + Win + "/Home\nwait-until-inactive " + Cover + "\n" +
             TapShown(Menu + "/ContinueGroup/Restart") +
             "wait 0.5\ntap MainCanvas/Popups/RestartPopup/Panel/Close\nwait 0.5\n");
    play("level 2 failed check",
         TapShown(Menu + "/ContinueGroup/Continue") + "wait-until-text " + Screen +
             "/Title \"LEVEL 2\"\nwait-until-inactive " + Cover + "\nwait-until-active " + Screen +
             "/TutorialPopup/Card/GotIt\ntap " + Screen + "/TutorialPopup/Card/GotIt\nwait 1\n" +
             Keys("17") + Keys("4") + Keys("13") + Keys("22") + "wait 2\n");

    // Frames were drawn from their damage on the screens that change in parts (the check would
    // hold trivially if every frame were drawn whole); the win screen's rays, turning behind
    // the still board card, redraw around it.
    for (const char* part : {"level 1 with its tutorial", "level 1 settings popup and its pages",
                             "level 1 entries", "win screen with rays", "level 2 failed check"}) {
        EXPECT_GT(
            comparison.PartialFrames().count(part) != 0 ? comparison.PartialFrames().at(part) : 0,
            0)
            << part;
    }
}

}  // namespace
}  // namespace quendle::main::testing
