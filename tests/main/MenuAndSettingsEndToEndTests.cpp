// The real game binary, headless, from the win screen's home control to the main menu, its
// settings area, its restart question and the deletion of the player's data.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/Files.h"
#include "support/GameRun.h"
#include "support/TempFolder.h"

namespace quendle::main::testing {
namespace {

namespace fs = std::filesystem;
using tests::ReadFile;
using tests::TempFolder;
using tests::WriteFile;

const std::string Menu = "MainCanvas/Container/MainMenu";
const std::string Pages = "MainCanvas/Foreground";
const std::string Popups = "MainCanvas/Popups";
const std::string MainPage = Pages + "/SettingsMain";
const std::string AboutPage = Pages + "/SettingsAbout";
const std::string PrivacyPage = Pages + "/SettingsPrivacy";
const std::string AdsPage = Pages + "/SettingsAdsPreferences";

const std::string Instruction =
    R"(To update your preferences, please, open device settings, choose \"Google\" > \"Ads\" )"
    R"(and turn on or off \"Ad personalization\".)";

/// The preference store's entries: the file's body after its header line.
nlohmann::json StoredPreferences(const fs::path& data) {
    const std::string file = ReadFile(data / "preferences.dat");
    const auto body = file.find('\n');
    if (body == std::string::npos) {
        return nlohmann::json::object();
    }
    return nlohmann::json::parse(file.substr(body + 1));
}

int StoredNextLevel(const fs::path& data) {
    const auto preferences = StoredPreferences(data);
    return nlohmann::json::parse(preferences.at("UserData").get<std::string>())
        .at("NumberOfNextLevel")
        .get<int>();
}

int LoginEvents(const fs::path& data) {
    int count = 0;
    for (const auto& event : AttributionEvents(data)) {
        count += event.value("event", "") == "app_login" ? 1 : 0;
    }
    return count;
}

/// From the win screen to the main menu, which shows the continue group naming `levelNumber`
/// (0-based).
std::string HomeToMenu(int levelNumber) {
    return "wait-until-inactive " + Cover + "\ntap " + Win + "/Home\nwait-until-inactive " + Cover +
           "\nwait-until-shown " + Menu + "/ContinueGroup/Continue\nexpect-hidden " + Menu +
           "/StartGroup/Start\nexpect-text " + Menu + "/ContinueGroup/Continue \"CONTINUE LEVEL " +
           std::to_string(levelNumber + 1) + "\"\n";
}

/// A tap on `button` once it is fully shown (its page's buttons are connected by then).
std::string TapShown(const std::string& button) {
    return "wait-until-shown " + button + "\ntap " + button + "\n";
}

/// From the menu's settings button down to the ads-preferences page, which shows the enabled
/// or the disabled text.
std::string MenuToAdsPreferences(bool personalizedAdsEnabled) {
    std::string script = TapShown(Menu + "/Settings");
    script += "wait-until-shown " + Pages + "/SettingsBackground\n";
    script += TapShown(MainPage + "/Card/Rows/About");
    script += "wait-until-hidden " + MainPage + "\n";
    script += TapShown(AboutPage + "/Card/Rows/PrivacySettings");
    script += "wait-until-hidden " + AboutPage + "\n";
    script += TapShown(PrivacyPage + "/Card/Rows/AdsPreferences");
    script += "wait-until-hidden " + PrivacyPage + "\n";
    script += "wait-until-shown " + AdsPage + "\n";
    script += "expect-" + std::string(personalizedAdsEnabled ? "active" : "inactive") + " " +
              AdsPage + "/Status/Enabled\n";
    script += "expect-" + std::string(personalizedAdsEnabled ? "inactive" : "active") + " " +
              AdsPage + "/Status/Disabled\n";
    script += "expect-text " + AdsPage + "/Instruction/Text \"" + Instruction + "\"\n";
    return script;
}

TEST(MenuAndSettings, EveryPageIsReachedFromTheWinScreenAndTheDataDeletionStartsAfresh) {
    TempFolder folder;
    const auto data = folder.Path() / "data";
    const auto levels = ShippedLevels();

    // A new player wins level 1 and goes home: the menu offers to continue with level 2. The
    // settings area is walked down to the ads preferences and back the same way; the sound is
    // switched off on the way; closing it gives the menu its buttons back, and how to play
    // plays level 1 again without touching the progress.
    std::string first = AnswerConsent() + PlayLevel(levels[0], 0, 1, true) + HomeToMenu(1) +
                        MenuToAdsPreferences(true);
    first += TapShown(AdsPage + "/Header/Back");
    first += TapShown(PrivacyPage + "/Header/Back");
    first += TapShown(AboutPage + "/Header/Back");
    first += TapShown(MainPage + "/Card/Rows/Sound/SoundToggle");
    first += TapShown(MainPage + "/Header/Back");
    first +=
        "wait-until-hidden " + MainPage + "\nwait-until-hidden " + Pages + "/SettingsBackground\n";
    first += TapShown(Menu + "/Settings");
    first += "wait-until-shown " + MainPage + "/Card/Rows/Sound/SoundToggle\n";
    first += TapShown(MainPage + "/Card/Rows/HowToPlay");
    first += "wait-until-text " + Screen + "/Title \"LEVEL 1\"\nwait-until-inactive " + Cover +
             "\nexpect-hidden " + MainPage + "\n";
    const RunResult firstRun = RunGame(data, first);
    ASSERT_EQ(firstRun.exitCode, 0) << firstRun.output;
    EXPECT_EQ(StoredNextLevel(data), 1) << "how to play leaves the progress as it was";
    EXPECT_EQ(StoredPreferences(data).value("sound_enabled", -1), 0) << "the switch is stored";
    EXPECT_EQ(Count(firstRun.output, "[Error]"), 0) << firstRun.output;

    // Back at level 2 on the next start. With personalised ads off on the device the ads page
    // says so; the close button of a deeper page closes the area too. Restart, yes: the stored
    // next level starts again.
    const auto limitedAssets = folder.Path() / "limited-assets";
    fs::copy(SourceAssets(), limitedAssets, fs::copy_options::recursive);
    auto sdkSettings =
        nlohmann::json::parse(ReadFile(limitedAssets / "configs" / "DesktopSdkSettings.json"));
    sdkSettings["advertisingId"]["limitAdTracking"] = true;
    WriteFile(limitedAssets / "configs" / "DesktopSdkSettings.json", sdkSettings.dump(2));
    std::string second =
        PlayLevel(levels[1], 1, 2, false) + HomeToMenu(2) + MenuToAdsPreferences(false);
    second += TapShown(AdsPage + "/Header/Close");
    second +=
        "wait-until-hidden " + AdsPage + "\nwait-until-hidden " + Pages + "/SettingsBackground\n";
    second += TapShown(Menu + "/ContinueGroup/Restart");
    second += "expect-text " + Popups +
              "/RestartPopup/Panel/Description \"Are you sure you want to restart? The level "
              "starts over from the beginning.\"\n";
    second += TapShown(Popups + "/RestartPopup/Panel/Yes");
    second +=
        "wait-until-text " + Screen + "/Title \"LEVEL 3\"\nwait-until-inactive " + Cover + "\n";
    const RunResult secondRun = RunGame(data, second, limitedAssets);
    ASSERT_EQ(secondRun.exitCode, 0) << secondRun.output;
    EXPECT_EQ(Count(secondRun.output, "[Error]"), 0) << secondRun.output;
    EXPECT_EQ(StoredNextLevel(data), 2);

    // Delete my data, yes: the files directly in the data folder go, a sub-folder stays, the
    // login event is sent again and level 1 starts with the default progress (its tutorial
    // shows again).
    WriteFile(data / "stray.txt", "a file directly in the data folder");
    WriteFile(data / "keep" / "kept.txt", "a file in a sub-folder");
    const int loginsBefore = LoginEvents(data);
    std::string third = PlayLevel(levels[2], 2, 3, false) + HomeToMenu(3);
    third += TapShown(Menu + "/Settings");
    third += TapShown(MainPage + "/Card/Rows/About");
    third += TapShown(AboutPage + "/Card/Rows/PrivacySettings");
    third += TapShown(PrivacyPage + "/Card/Rows/DeleteData");
    third += "expect-text " + Popups + "/DeleteMyDataPopup/Panel/Title \"Delete my data?\"\n";
    third += TapShown(Popups + "/DeleteMyDataPopup/Panel/Yes");
    third += "wait-until-text " + Screen + "/Title \"LEVEL 1\"\nwait-until-inactive " + Cover +
             "\nwait-until-active " + Screen + "/TutorialPopup/Card/GotIt\nexpect-hidden " +
             PrivacyPage + "\nexpect-hidden " + Popups + "/DeleteMyDataPopup\n";
    const RunResult thirdRun = RunGame(data, third);
    ASSERT_EQ(thirdRun.exitCode, 0) << thirdRun.output;
    EXPECT_EQ(Count(thirdRun.output, "[Error]"), 0) << thirdRun.output;
    EXPECT_NE(thirdRun.output.find("Deleted the preference store and "), std::string::npos);
    EXPECT_FALSE(fs::exists(data / "stray.txt"));
    EXPECT_TRUE(fs::exists(data / "keep" / "kept.txt"));
    EXPECT_EQ(LoginEvents(data) - loginsBefore, 2) << "at the start and after the deletion";
    EXPECT_EQ(StoredNextLevel(data), 0);
    const auto preferences = StoredPreferences(data);
    EXPECT_FALSE(preferences.contains("sound_enabled")) << preferences.dump();
}

TEST(MenuAndSettings, ADataFolderTheGameDidNotMakeIsNeverEmptied) {
    // A data folder pointed at a folder of the user's: it held files before the game ran, so
    // the game never marked it as its own.
    TempFolder folder;
    const auto data = folder.Path() / "documents";
    WriteFile(data / "letter.txt", "the user's own file");
    const auto levels = ShippedLevels();

    std::string script = AnswerConsent() + PlayLevel(levels[0], 0, 1, true) + HomeToMenu(1);
    script += TapShown(Menu + "/Settings");
    script += TapShown(MainPage + "/Card/Rows/About");
    script += TapShown(AboutPage + "/Card/Rows/PrivacySettings");
    script += TapShown(PrivacyPage + "/Card/Rows/DeleteData");
    script += TapShown(Popups + "/DeleteMyDataPopup/Panel/Yes");
    // The deletion is refused and the game does not start over: the player is told, tries again
    // (refused again), and goes back to the main menu, with the progress as it was.
    const std::string failed = Popups + "/DeleteDataFailedPopup";
    script += "wait-until-shown " + failed + "\n";
    script += "wait-until-inactive " + Cover + "\n";
    script += "expect-text " + failed +
              "/Panel/Description \"Your data could not be deleted. Nothing was changed.\"\n";
    script += "expect-inactive " + Screen + "\n";
    script += TapShown(failed + "/Panel/Yes");
    script += "wait 0.5\n";  // refused at once: the popup stays, shown again
    script += TapShown(failed + "/Panel/No");
    script += "wait-until-inactive " + Cover + "\n";
    script += "wait-until-shown " + Menu + "/ContinueGroup/Continue\n";
    script += "expect-text " + Menu + "/ContinueGroup/Continue \"CONTINUE LEVEL 2\"\n";
    const RunResult run = RunGame(data, script);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Refusing to delete the user data"), std::string::npos) << run.output;
    EXPECT_EQ(Count(ReadFile(data / "Current.log"),
                    "[Error] [UserDataDeletionState] The player's data could not be deleted; "
                    "nothing else was changed"),
              2);
    EXPECT_EQ(ReadFile(data / "letter.txt"), "the user's own file");
    EXPECT_TRUE(fs::exists(data / "preferences.dat"));
    EXPECT_EQ(StoredNextLevel(data), 1) << "the progress is kept";
    EXPECT_EQ(LoginEvents(data), 1) << "no second start";
}

}  // namespace
}  // namespace quendle::main::testing
