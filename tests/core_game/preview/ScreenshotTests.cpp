// Headless screenshots of every state of the level screens, kept as build artifacts
// (build/<preset>/artifacts/*.png) for review; each also checks what it shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PreviewDriver.h"
#include "core_game/screen/CoreGameScreen.h"
#include "core_game/screen/WinGameScreen.h"

namespace quendle::core_game::preview {
namespace {

using testing::PreviewDriver;

// One board size with its level text: numbers in row order, where "!" marks an editable cell.
// Together, partial and rest must name every editable cell, or the later OK would walk to an empty
// cell and not start the check.
struct SizeCase {
    int size;
    const char* level;
    // Cells to fill, in order, with the digits typed into each ("" skips).
    std::vector<std::pair<int, std::vector<int>>> partial;
    std::vector<std::pair<int, std::vector<int>>> rest;  // one of them wrong
};

// The wrong entry is the last of each rest list: cell 6 gets 9 where the level has 4, cell 12 gets
// 5 for 4, and cell 24 gets 6 for 9.
const SizeCase Sizes[] = {
    {3, "!2,!7,6,9,!5,1,!4,3,8", {{0, {2}}, {1, {7}}}, {{4, {5}}, {6, {9}}}},
    {4,
     "!16,3,2,!13,5,!10,11,8,9,6,!7,12,!4,15,14,1",
     {{0, {1, 6}}, {3, {1, 3}}},
     {{5, {1, 0}}, {10, {7}}, {12, {5}}}},
    {5,
     "!17,24,1,8,15,23,!5,7,14,16,4,6,!13,20,22,10,12,19,!21,3,11,18,25,2,!9",
     {{0, {1, 7}}, {6, {5}}},
     {{12, {1, 3}}, {18, {2, 1}}, {24, {6}}}},
};

std::string Cell(int size, int id) {
    return "CoreGameScreen/Board/Grid" + std::to_string(size) + "x" + std::to_string(size) +
           "/Cell" + std::to_string(id);
}

// Selects each cell by tapping it, so no OK is needed between cells and the ids may come in any
// order. Digits are tapped in sequence, so {1, 6} enters 16. The last cell stays selected.
void Fill(PreviewDriver& driver, int size,
          const std::vector<std::pair<int, std::vector<int>>>& cells) {
    for (const auto& [id, digits] : cells) {
        driver.Tap(Cell(size, id));
        for (int digit : digits) {
            driver.Tap("CoreGameScreen/Keyboard/Key" + std::to_string(digit));
        }
    }
}

TEST(ScreenshotTest, GameScreenOfEachSizeEmptyPartlyFilledCheckingAndFailed) {
    for (const auto& c : Sizes) {
        SCOPED_TRACE(c.size);
        PreviewOptions options;
        options.screen = PreviewMode::GameScreenKey;
        options.level = c.level;
        options.levelNumber = c.size * 10;
        // A new driver for each size gives every board its own app, preview and event log.
        PreviewDriver driver(options);
        driver.Advance(0.5);
        const std::string prefix = "game_" + std::to_string(c.size) + "x" + std::to_string(c.size);
        driver.Screenshot(prefix + "_empty");

        Fill(driver, c.size, c.partial);
        driver.Advance(0.5);
        driver.Screenshot(prefix + "_partly_filled");

        Fill(driver, c.size, c.rest);
        // Every editable cell has a value now, so OK starts the check and the blocker goes up.
        driver.Tap("CoreGameScreen/Keyboard/KeyOK");
        screen::CoreGameScreen* screen = driver.Preview().GameScreen();
        ASSERT_TRUE(screen->blocker->ActiveSelf()) << "the check is running";
        // Short enough to catch the check while it is still running; the 1.5 s further down then
        // lets it finish.
        driver.Advance(0.35);
        driver.Screenshot(prefix + "_checking");

        driver.Advance(1.5);
        ASSERT_FALSE(screen->blocker->ActiveSelf()) << "the check failed";
        driver.Screenshot(prefix + "_failed");
        // A win would have logged its own event after this one, so the last entry also tells that
        // the check did not pass.
        EXPECT_EQ(driver.Preview().Events().back(), "TryShowTutorialEvent");
    }
}

// Walks through the popup page by page with taps. Each button sits on the page that the tap before
// it opened, so the order of the taps matters.
TEST(ScreenshotTest, SettingsPopupPages) {
    PreviewOptions options;
    options.screen = PreviewMode::GameScreenKey;
    options.level = "2,7,6,9,!5,1,4,3,8";
    PreviewDriver driver(options);
    const std::string popup = "CoreGameScreen/SettingsPopup/Card/";
    driver.Tap("CoreGameScreen/SettingsButton");
    // Gives the popup 18 frames after opening before its picture is taken.
    driver.Advance(0.3);
    driver.Screenshot("level_settings_main");
    driver.Tap(popup + "Main/AboutButton");
    driver.Screenshot("level_settings_about");
    driver.Tap(popup + "About/PrivacyPolicyButton");
    // Only the newest event is compared, so each check has to follow its tap directly.
    EXPECT_EQ(driver.Preview().Events().back(), "OpenUrl https://quendle.com/privacy-policy");
    driver.Tap(popup + "About/TermsButton");
    EXPECT_EQ(driver.Preview().Events().back(), "OpenUrl https://quendle.com/terms-of-service");
    driver.Tap(popup + "About/PrivacySettingsButton");
    driver.Screenshot("level_settings_privacy");
    driver.Tap(popup + "PrivacySettings/AdsPreferencesButton");
    driver.Screenshot("level_settings_ads_preferences");
    // The deletion button is on the PrivacySettings page, so the test goes back there first. A tap
    // aims at a position, and with the wrong page open it would reach whatever is shown there.
    driver.Tap(popup + "AdsPreferences/Back");
    driver.Tap(popup + "PrivacySettings/DeleteMyDataButton");
    driver.Screenshot("level_settings_delete_my_data");
    driver.Tap(popup + "DeleteMyData/ConfirmButton");
    EXPECT_EQ(driver.Preview().Events().back(), "OnRequestDeleteData");
    driver.Tap(popup + "Close");
    // The lookup finds nodes that are switched off as well, which is what allows a closed popup to
    // be checked.
    EXPECT_FALSE(driver.Node("CoreGameScreen/SettingsPopup").ActiveSelf());
}

TEST(ScreenshotTest, EveryTutorialSlide) {
    const std::pair<int, const char*> sizes[] = {
        {3, "2,7,6,9,!5,1,4,3,8"},
        {4, "!16,3,2,13,5,10,11,8,9,6,7,12,4,15,14,1"},
        {5, "!17,24,1,8,15,23,5,7,14,16,4,6,13,20,22,10,12,19,21,3,11,18,25,2,9"},
    };
    // Slide counts in the same order as the sizes above: two for 3x3, six for 4x4 and one for 5x5,
    // nine pictures in all.
    const int slides[] = {2, 6, 1};
    for (int s = 0; s < 3; ++s) {
        const auto& [size, level] = sizes[s];
        PreviewOptions options;
        options.screen = PreviewMode::GameScreenKey;
        options.level = level;
        PreviewDriver driver(options);
        driver.Tap("CoreGameScreen/InfoButton");
        driver.Advance(0.3);
        const std::string content = "CoreGameScreen/TutorialPopup/Card/Content" +
                                    std::to_string(size) + "x" + std::to_string(size);
        for (int slide = 0; slide < slides[s]; ++slide) {
            // The first slide is already on show when the popup opens, so the 5x5 tutorial is
            // never swiped.
            if (slide > 0) {
                // Eight moves of 15 design units to the left bring up the next slide; the 0.6 s
                // that follow let it come to rest before the picture.
                driver.Swipe(content, -120, 8);
                driver.Advance(0.6);
            }
            driver.Screenshot("tutorial_" + std::to_string(size) + "x" + std::to_string(size) +
                              "_slide" + std::to_string(slide));
        }
        driver.Tap("CoreGameScreen/TutorialPopup/Card/GotIt");
        EXPECT_FALSE(driver.Node("CoreGameScreen/TutorialPopup").ActiveSelf());
    }
}

// Opens the win screen directly, without playing a level.
TEST(ScreenshotTest, WinScreenOfEachSize) {
    const std::pair<int, const char*> levels[] = {
        {3, "!2,!7,6,9,!5,1,4,3,8"},
        {4, "!16,3,2,!13,5,10,11,8,9,6,7,12,4,15,14,!1"},
        {5, "!17,24,1,8,15,23,5,7,14,16,4,6,13,20,22,10,12,19,21,3,11,18,25,2,!9"},
    };
    for (const auto& [size, level] : levels) {
        PreviewOptions options;
        options.screen = PreviewMode::WinScreenKey;
        options.level = level;
        options.levelNumber = 6;
        PreviewDriver driver(options);
        driver.Advance(0.25);  // the rays keep every frame busy: a few are enough
        ASSERT_NE(driver.Preview().WinScreen(), nullptr);
        // The label is the level number plus two: one for the next level and one because players
        // count from 1, so 6 gives 8.
        EXPECT_EQ(driver.Preview().WinScreen()->labelNextLevelButton->Text(), "NEXT LEVEL 8");
        driver.Screenshot("win_" + std::to_string(size) + "x" + std::to_string(size));
    }
}

}  // namespace
}  // namespace quendle::core_game::preview
