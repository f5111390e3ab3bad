// The look of the level and win screens as a player sees them, against reference pictures.
//
// The real game binary plays by script, headless at its default 540 x 960 on the fixed time
// step, over a fresh data folder and a catalogue of three levels (level 1 of the shipped
// catalogue, then its first 4x4 and its first 5x5 level), and takes six screenshots:
//   level1.png            level 1 as it opens, its tutorial dismissed
//   settings.png          the settings popup of level 1, on its first page
//   win.png               the win screen of level 1, two seconds in
//   tutorial_4x4.png      the tutorial of level 2 (4x4), on its first slide
//   level_4x4.png         level 2 as it opens, its tutorial dismissed
//   failed_check_5x5.png  level 3 (5x5) filled in with two right and two wrong numbers, after
//                         the check: the wrong cells marked
// Each is compared with reference/<name>.png. A pixel differs when one of its channels is off
// by more than PixelTolerance; a screen matches when at most MaxDifferingShare of its pixels
// differ. The current screenshots stay in build/<preset>/artifacts/look_*.png, and a failed
// comparison writes look_<name>_difference.png there, the differing pixels in red.
//
// To take the references again (only for a look that is meant to change), from a build of the
// commit whose look they keep:
//   QUENDLE_LOOK_REFERENCES=write
//   build/debug/tests/core_game/screen/look/core_game_screen_look_tests
// then look at the pictures and commit them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "PictureDifference.h"
#include "engine/render/Bitmap.h"
#include "support/Artifacts.h"
#include "support/GameRun.h"
#include "support/TempFolder.h"

namespace quendle::core_game::screen {
namespace {

namespace fs = std::filesystem;
using main::testing::Cover;
using main::testing::Screen;
using main::testing::Win;

// Debug (g++), release (g++, optimised) and asan (clang) builds draw these screens to the same
// pixels today. The tolerance leaves room for what a compiler or library update may shift:
// blending and shape coverage rounded one or two levels the other way (a channel off by up to 4
// of 255 is not counted), and the anti-aliased edges of a text set a fraction of a pixel to the
// side (a few hundred pixels; up to 0.1 %, 518 of the 518,400 pixels, may differ). A colour of
// the layouts off by 5 or more, a cell, text or mark moved, resized or missing, or a changed
// font size touches thousands.
constexpr int PixelTolerance = 4;
constexpr double MaxDifferingShare = 0.001;

// The debug control of the level screen ("DEBUG: SOLVE") shows in Debug builds only, and the
// references come from one: a build without it leaves its box out (300 x 64 design units at
// the bottom centre, 16 above the edge; half a pixel per unit).
#ifdef QUENDLE_DEBUG_BUILD
constexpr testing::PixelBox DebugControl{};
#else
constexpr testing::PixelBox DebugControl{195, 920, 345, 952};
#endif

struct Shot {
    const char* name;
    testing::PixelBox notCompared;
};

const Shot Shots[] = {{"level1", DebugControl},
                      {"settings", DebugControl},
                      {"win", {}},
                      {"tutorial_4x4", DebugControl},
                      {"level_4x4", DebugControl},
                      {"failed_check_5x5", DebugControl}};

const std::vector<std::string> Levels = {
    "2,7,6,9,!5,1,4,3,8",
    "!16,3,2,13,5,10,11,8,9,6,!7,12,4,15,14,!1",
    "!17,24,1,8,15,23,!5,7,14,16,4,6,!13,20,22,10,12,19,!21,3,11,18,25,2,9",
};

fs::path ReferenceFolder() {
    return fs::path(QUENDLE_SOURCE_DIR) / "tests" / "core_game" / "screen" / "look" / "reference";
}

std::string Keys(const std::string& digits) {
    std::string lines;
    for (char digit : digits) {
        lines += "tap " + Screen + "/Keyboard/Key" + digit + "\n";
    }
    return lines;
}

std::string Number(const std::string& digits) {
    return Keys(digits) + "tap " + Screen + "/Keyboard/KeyOK\n";
}

// Waits for level `number` (1-based) to take taps and dismisses its tutorial, after a second
// of it when `tutorialShot` is a script line to run then.
std::string OpenLevel(int number, const std::string& tutorialShot = "") {
    return "wait-until-text " + Screen + "/Title \"LEVEL " + std::to_string(number) + "\"\n" +
           "wait-until-inactive " + Cover + "\n" + "wait-until-active " + Screen +
           "/TutorialPopup/Card/GotIt\n" + (tutorialShot.empty() ? "" : "wait 1\n" + tutorialShot) +
           "tap " + Screen + "/TutorialPopup/Card/GotIt\n" + "wait 1\n";
}

std::string WinScreen(int next) {
    return "wait-until-text " + Win + "/NextLevel/Caption \"NEXT LEVEL " + std::to_string(next) +
           "\"\n" + "wait-until-inactive " + Cover + "\n";
}

std::string LookScript(const fs::path& shots) {
    auto shot = [&](const char* name) {
        return "screenshot " + (shots / name).string() + ".png\n";
    };
    return main::testing::AnswerConsent() + OpenLevel(1) + shot("level1") + "tap " + Screen +
           "/SettingsButton\nwait 0.5\n" + shot("settings") + "tap " + Screen +
           "/SettingsPopup/Card/Close\nwait 0.5\n" + Number("5") + WinScreen(2) + "wait 2\n" +
           shot("win") + "tap " + Win + "/NextLevel\n" + OpenLevel(2, shot("tutorial_4x4")) +
           shot("level_4x4") + Number("16") + Number("7") + Number("1") + WinScreen(3) + "tap " +
           Win + "/NextLevel\n" + OpenLevel(3) +
           // Right, wrong, right, wrong: the check flashes two cells and marks two.
           Number("17") + Number("4") + Number("13") + Number("22") + "wait 2\n" + "expect-text " +
           Screen + "/Title \"LEVEL 3\"\n" + shot("failed_check_5x5");
}

std::shared_ptr<engine::render::Bitmap> Load(const fs::path& file) {
    std::string error;
    auto picture = engine::render::Bitmap::Load(file, &error);
    EXPECT_NE(picture, nullptr) << error;
    return picture;
}

TEST(ScreenLook, TheLevelAndWinScreensLookAsTheirReferences) {
    const bool write = std::getenv("QUENDLE_LOOK_REFERENCES") != nullptr &&
                       std::string(std::getenv("QUENDLE_LOOK_REFERENCES")) == "write";
    tests::TempFolder folder;
    const fs::path assets = folder.Path() / "assets";
    main::testing::MakeAssetsWithLevels(assets, Levels);
    const fs::path shots = folder.Path() / "shots";
    fs::create_directories(shots);

    const auto run =
        main::testing::RunGame(folder.Path() / "data", LookScript(shots), assets, "540x960");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const fs::path artifacts = tests::Artifacts();
    for (const auto& [name, notCompared] : Shots) {
        SCOPED_TRACE(name);
        const fs::path taken = shots / (std::string(name) + ".png");
        const fs::path reference = ReferenceFolder() / (std::string(name) + ".png");
        fs::copy_file(taken, artifacts / ("look_" + std::string(name) + ".png"),
                      fs::copy_options::overwrite_existing);
        if (write) {
            fs::copy_file(taken, reference, fs::copy_options::overwrite_existing);
            continue;
        }
        const auto expected = Load(reference);
        const auto actual = Load(taken);
        ASSERT_TRUE(expected && actual);
        const testing::PictureDifference difference =
            testing::Compare(*expected, *actual, PixelTolerance, notCompared);
        ASSERT_TRUE(difference.sameSize)
            << expected->Width() << "x" << expected->Height() << " against " << actual->Width()
            << "x" << actual->Height();
        EXPECT_LE(difference.DifferingShare(), MaxDifferingShare)
            << difference.differing << " of " << difference.pixels << " pixels differ by more than "
            << PixelTolerance << " (largest " << difference.largest << "); see "
            << (artifacts / ("look_" + std::string(name) + "_difference.png")).string();
        if (difference.DifferingShare() > MaxDifferingShare) {
            EXPECT_EQ(testing::WriteDifference(
                          *expected, *actual, PixelTolerance, notCompared,
                          artifacts / ("look_" + std::string(name) + "_difference.png")),
                      "");
        }
        std::printf("%s: %lld pixels differ by more than %d, largest difference %d\n", name,
                    static_cast<long long>(difference.differing), PixelTolerance,
                    difference.largest);
    }
}

// The comparison itself, on small pictures: what the tolerance lets through and what it counts.
TEST(ScreenLook, TheComparisonCountsThePixelsOffByMoreThanTheTolerance) {
    using engine::render::Bitmap;
    using engine::render::Color;
    const auto base =
        Bitmap::Generate(10, 10, [](int, int) { return Color::FromRgba8(100, 150, 200); });
    // Twenty pixels off: ten by exactly the tolerance in red, ten by one more in blue.
    const auto off = Bitmap::Generate(10, 10, [](int, int y) {
        if (y == 0) {
            return Color::FromRgba8(100 + PixelTolerance, 150, 200);
        }
        if (y == 9) {
            return Color::FromRgba8(100, 150, 200 - PixelTolerance - 1);
        }
        return Color::FromRgba8(100, 150, 200);
    });
    const auto same = testing::Compare(*base, *base, PixelTolerance);
    EXPECT_TRUE(same.sameSize);
    EXPECT_EQ(same.differing, 0);
    EXPECT_EQ(same.largest, 0);

    const auto difference = testing::Compare(*base, *off, PixelTolerance);
    EXPECT_EQ(difference.pixels, 100);
    EXPECT_EQ(difference.differing, 10);
    EXPECT_EQ(difference.largest, PixelTolerance + 1);
    EXPECT_DOUBLE_EQ(difference.DifferingShare(), 0.1);

    const auto smaller =
        Bitmap::Generate(10, 9, [](int, int) { return Color::FromRgba8(100, 150, 200); });
    EXPECT_FALSE(testing::Compare(*base, *smaller, PixelTolerance).sameSize);
}

}  // namespace
}  // namespace quendle::core_game::screen
