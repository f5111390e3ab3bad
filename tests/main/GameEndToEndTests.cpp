// The real game binary, headless on a fixed step, driven by scripts over fresh data folders.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/Artifacts.h"
#include "support/Files.h"
#include "support/GameRun.h"
#include "support/TempFolder.h"

namespace quendle::main::testing {
namespace {

using tests::ReadFile;
using tests::TempFolder;
using tests::WriteFile;

const std::string InitializationState = "quendle::bootstrap::InitializationState";
const std::string CoreGameState = "quendle::core_game::states::CoreGameState";
const std::string WinGameState = "quendle::core_game::states::WinGameState";

std::vector<nlohmann::json> EventsNamed(const std::vector<nlohmann::json>& events,
                                        const std::string& name) {
    std::vector<nlohmann::json> found;
    for (const auto& event : events) {
        if (event.value("event", "") == name) {
            found.push_back(event);
        }
    }
    return found;
}

std::vector<nlohmann::json> CallsNamed(const std::vector<nlohmann::json>& calls,
                                       const std::string& name) {
    std::vector<nlohmann::json> found;
    for (const auto& call : calls) {
        if (call.value("call", "") == name) {
            found.push_back(call);
        }
    }
    return found;
}

/// The parameter `name` of an analytics simulator event (null when it has none).
nlohmann::json Parameter(const nlohmann::json& event, const std::string& name) {
    for (const auto& parameter : event["parameters"]) {
        if (parameter.value("name", "") == name) {
            return parameter;
        }
    }
    return nullptr;
}

TEST(Game, PlaysLevelOneToTheNextLevelAndKeepsTheProgressAcrossARestart) {
    TempFolder folder;
    const auto data = folder.Path() / "data";
    const auto levels = ShippedLevels();

    const RunResult first =
        RunGame(data, AnswerConsent() + PlayLevel(levels[0], 0, 1, true) + NextLevel(1));
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_NE(first.output.find("script passed"), std::string::npos) << first.output;

    const RunResult second =
        RunGame(data, "wait-until-text " + Screen + "/Title \"LEVEL 2\"\nwait-until-inactive " +
                          Cover + "\nexpect-inactive " + Screen + "/TutorialPopup/Card\n");
    ASSERT_EQ(second.exitCode, 0) << second.output;

    // The logging hook's four lines around every transition, first one set with the start.
    const std::string log = ReadFile(data / "Current.log");
    for (const std::string& line :
         {"Starting exit from the state: " + InitializationState,
          "Exit from the state finished: " + InitializationState,
          "Starting enter to the state: " + CoreGameState, "Entered state: " + CoreGameState,
          "Starting exit from the state: " + CoreGameState,
          "Exit from the state finished: " + CoreGameState,
          "Starting enter to the state: " + WinGameState, "Entered state: " + WinGameState,
          "Starting exit from the state: " + WinGameState,
          "Exit from the state finished: " + WinGameState}) {
        EXPECT_NE(log.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(Count(log, "Entered state: " + InitializationState), 2);
    EXPECT_EQ(Count(log, "Entered state: " + CoreGameState), 3);  // level 1, level 2, level 2
    EXPECT_EQ(Count(log, "Entered state: " + WinGameState), 1);
    EXPECT_EQ(Count(log, "[Error]"), 0) << log;
    EXPECT_TRUE(
        CallsNamed(SdkRecord(data, "ad_mediation", "calls.jsonl"), "ShowInterstitial").empty())
        << "the shipped game configuration shows no interstitial";

    const auto events = AttributionEvents(data);
    EXPECT_EQ(EventsNamed(events, "app_login").size(), 2U) << "one login event per start";
    const auto finished = EventsNamed(events, "g_finish_level");
    ASSERT_EQ(finished.size(), 1U);
    const auto& values = finished[0]["values"];
    EXPECT_EQ(values["level_order"], "0");
    EXPECT_EQ(values["balance_id"], "0");
    EXPECT_EQ(values["level_type"], "Standart");
    EXPECT_EQ(values["is_fake"], "False");
    EXPECT_TRUE(values.contains("sec_count"));
}

// With the interstitial after the win screen switched on in the game configuration (from the
// first level on), "NEXT LEVEL" shows the simulated interstitial, which closes by itself in a
// headless run, and the next level follows; the ad's events reach the attribution and the
// analytics simulators. The simulated networks answer at once and always fill.
TEST(Game, AnInterstitialSwitchedOnAfterTheWinScreenIsShownBeforeTheNextLevel) {
    TempFolder folder;
    const auto levels = ShippedLevels();
    const auto assets = folder.Path() / "assets";
    const auto data = folder.Path() / "data";
    MakeAssetsWithLevels(assets, levels);
    const auto generalFile = assets / "configs" / "DefaultGeneralConfig.json";
    auto general = nlohmann::json::parse(ReadFile(generalFile));
    general["firstInterstitialShowLevel"] = 0;
    for (auto& placement : general["placementConfigs"]) {
        placement["showInter"] = placement["placement"] == 4;  // AfterWinScreen
    }
    WriteFile(generalFile, general.dump(2));
    const auto sdkFile = assets / "configs" / "DesktopSdkSettings.json";
    auto sdk = nlohmann::json::parse(ReadFile(sdkFile));
    auto& mediation = sdk["adMediation"];
    mediation["initializationDelaySeconds"] = 0;
    mediation["randomSeed"] = 7;
    for (const char* format : {"interstitial", "rewarded", "banner"}) {
        mediation[format]["loadLatencySeconds"] = 0;
        mediation[format]["fillRate"] = 1.0;
    }
    WriteFile(sdkFile, sdk.dump(2));

    // The marketing events go out once a second: a little play on level 2 lets them out.
    const std::string script =
        AnswerConsent() + PlayLevel(levels[0], 0, 1, true) + "wait-until-inactive " + Cover + "\n" +
        "tap " + Win + "/NextLevel\n" + "wait-until-text " + Screen + "/Title \"LEVEL 2\" 60\n" +
        "wait-until-inactive " + Cover + "\n" + "wait 2\n";
    const RunResult run = RunGame(data, script, assets);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const auto calls = SdkRecord(data, "ad_mediation", "calls.jsonl");
    const auto shows = CallsNamed(calls, "ShowInterstitial");
    ASSERT_EQ(shows.size(), 1U);
    const auto adsSettings =
        nlohmann::json::parse(ReadFile(assets / "configs" / "ApplovinAdsServiceInstaller.json"));
    EXPECT_EQ(shows[0]["adUnitId"], adsSettings["interstitialSettings"]["elementID"]["_androidID"]);

    // The win state is left only after the ad.
    const std::string log = ReadFile(data / "Current.log");
    // Under the win state's namespace-qualified name, the placement by its name.
    const auto shown = log.find(
        "[quendle::core_game::states::WinGameState] Start show interstitial for placement "
        "AfterWinScreen for level 1");
    ASSERT_NE(shown, std::string::npos) << log;
    const auto leaving = log.find("Starting exit from the state: " + WinGameState);
    ASSERT_NE(leaving, std::string::npos) << log;
    EXPECT_GT(leaving, shown);
    EXPECT_EQ(Count(log, "[Error]"), 0) << log;

    const auto attribution = AttributionEvents(data);
    const auto interShows = EventsNamed(attribution, "interstitial_show");
    ASSERT_EQ(interShows.size(), 1U);
    EXPECT_EQ(interShows[0]["values"]["placement"], "g_win");
    EXPECT_EQ(interShows[0]["values"]["level_id"], "1");
    EXPECT_FALSE(EventsNamed(attribution, "ad_interstitial_cashed").empty());

    const auto analytics = SdkRecord(data, "analytics", "events.jsonl");
    ASSERT_EQ(EventsNamed(analytics, "ad_impression").size(), 1U)
        << "one paid impression: the interstitial's";
    const auto revenues = EventsNamed(analytics, "ad_revenue_paid");
    ASSERT_EQ(revenues.size(), 1U);
    // The first simulated interstitial filled the first load.
    EXPECT_EQ(Parameter(revenues[0], "value")["floating"],
              mediation["interstitial"]["ads"][0]["revenue"])
        << revenues[0].dump();
}

// The level screen's settings popup opens the legal pages of the configuration with the
// desktop's opener (a stand-in on PATH here, which writes down what it was given).
TEST(Game, TheLevelSettingsPopupOpensThePrivacyPolicyAndTheTerms) {
    TempFolder folder;
    const auto levels = ShippedLevels();
    const auto assets = folder.Path() / "assets";
    MakeAssetsWithLevels(assets, levels);
    WriteFile(assets / "configs" / "LegalLinks.json",
              R"({"PrivacyPolicyUrl": "https://example.test/privacy",
                  "TermsOfServiceURL": "https://example.test/terms"})");
    const auto bin = folder.Path() / "bin";
    const auto opened = folder.Path() / "opened.txt";
    WriteFile(bin / "xdg-open", "#!/bin/sh\necho \"$1\" >> '" + opened.string() + "'\n");
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);

    const std::string popup = Screen + "/SettingsPopup/Card/";
    const std::string script =
        AnswerConsent() + "wait-until-text " + Screen + "/Title \"LEVEL 1\"\n" +
        "wait-until-inactive " + Cover + "\n" + "tap " + Screen + "/TutorialPopup/Card/GotIt\n" +
        "tap " + Screen + "/SettingsButton\n" + "wait-until-active " + popup + "Main\n" + "tap " +
        popup + "Main/AboutButton\n" + "wait-until-active " + popup + "About\n" + "tap " + popup +
        "About/PrivacyPolicyButton\n" + "tap " + popup + "About/TermsButton\n";
    const RunResult run = RunGame(folder.Path() / "data", script, assets, "216x384",
                                  "PATH='" + bin.string() + ":/usr/bin:/bin'");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    // The opener runs on its own, outside the game: wait for both lines.
    std::string text;
    for (int i = 0; i < 500 && Count(text, "\n") < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        text = std::filesystem::exists(opened) ? ReadFile(opened) : "";
    }
    EXPECT_EQ(text, "https://example.test/privacy\nhttps://example.test/terms\n");
}

// A digit typed while the loading cover fades out over the next level does not reach it; once
// the cover is gone the keys play again.
TEST(Game, KeysPressedUnderTheLoadingCoverDoNotReachTheNextLevel) {
    TempFolder folder;
    const auto assets = folder.Path() / "assets";
    MakeAssetsWithLevels(assets, {"!2,7,6,9,5,1,4,3,8", "!2,7,6,9,5,1,4,3,8"});
    const std::string cell = Screen + "/Board/Grid3x3/Cell0/Label";
    const std::string script =
        AnswerConsent() + "wait-until-text " + Screen + "/Title \"LEVEL 1\"\n" +
        "wait-until-inactive " + Cover + "\n" + "tap " + Screen + "/TutorialPopup/Card/GotIt\n" +
        "key 2\n" + "key Return\n" + "wait-until-text " + Win +
        "/NextLevel/Caption \"NEXT LEVEL 2\"\n" + "wait-until-inactive " + Cover + "\n" + "tap " +
        Win + "/NextLevel\n" + "wait-until-text " + Screen + "/Title \"LEVEL 2\"\n" +
        "expect-active " + Cover + "\n" + "key 5\n" + "wait-until-inactive " + Cover + "\n" +
        "expect-text " + cell + " \"\"\n" + "key 5\n" + "expect-text " + cell + " \"5\"\n";
    const RunResult run = RunGame(folder.Path() / "data", script, assets);
    ASSERT_EQ(run.exitCode, 0) << run.output;
}

// The desktop keys in the real game (not only in the preview): Escape closes the open popup,
// digits type into the selected cell, Backspace and Delete clear it, the arrows move the
// selection to the nearest editable cell that way, Enter is OK.
TEST(Game, TheDesktopKeysPlayALevel) {
    TempFolder folder;
    const auto levels = ShippedLevels();
    const auto assets = folder.Path() / "assets";
    // Two editable cells side by side in the top row, the centre one given.
    MakeAssetsWithLevels(assets, {"!2,!7,6,9,5,1,4,3,8", levels[1]});
    const std::string grid = Screen + "/Board/Grid3x3/";
    const std::string script =
        "wait-until-text " + Screen + "/Title \"LEVEL 1\"\n" + "wait-until-inactive " + Cover +
        "\n" + "wait-until-active " + Screen + "/TutorialPopup/Card/GotIt\n" + "key Escape\n" +
        "expect-inactive " + Screen + "/TutorialPopup\n" +
        // The settings popup: digits do not reach the board while it is open.
        "tap " + Screen + "/SettingsButton\n" + "expect-active " + Screen + "/SettingsPopup\n" +
        "key 9\n" + "expect-text " + grid + "Cell0/Label \"\"\n" + "key Escape\n" +
        "expect-inactive " + Screen + "/SettingsPopup\n" +
        // The first empty cell is selected: type, clear with both keys.
        "key 4\n" + "expect-text " + grid + "Cell0/Label \"4\"\n" + "key BackSpace\n" +
        "expect-text " + grid + "Cell0/Label \"\"\n" + "key 3\n" + "expect-text " + grid +
        "Cell0/Label \"3\"\n" + "key Delete\n" + "expect-text " + grid + "Cell0/Label \"\"\n" +
        // Right goes to the editable neighbour, Down finds no editable cell below and stays.
        "key Right\n" + "key Down\n" + "key 7\n" + "expect-text " + grid + "Cell1/Label \"7\"\n" +
        "expect-text " + grid + "Cell0/Label \"\"\n" + "key Left\n" + "key 2\n" + "expect-text " +
        grid + "Cell0/Label \"2\"\n" + "key Return\n" + "wait-until-text " + Win +
        "/NextLevel/Caption \"NEXT LEVEL 2\"\n";
    const RunResult run = RunGame(folder.Path() / "data", AnswerConsent() + script, assets);
    ASSERT_EQ(run.exitCode, 0) << run.output;
}

// The shell's covers at the design size, kept as artifacts for review: the preloader while the
// start-up runs, the loading cover fully up between two levels, and the first level in the game.
TEST(Game, TheStartUpCoversAndTheFirstLevelAreDrawnForReview) {
    TempFolder folder;
    const auto levels = ShippedLevels();
    const auto shots = tests::Artifacts();
    for (const char* name : {"shell_preloader.png", "shell_loading_cover.png",
                             "shell_first_level.png", "shell_win_screen.png"}) {
        std::filesystem::remove(shots / name);
    }
    const std::string script =
        "frames 2\n"
        "expect-active FirstScene/Preloader/Indicator\n"
        "screenshot " +
        (shots / "shell_preloader.png").string() + "\n" + AnswerConsent() + "wait-until-text " +
        Screen + "/Title \"LEVEL 1\"\n" + "wait-until-inactive FirstScene/Preloader\n" +
        "wait-until-inactive " + Cover + "\n" + "wait-until-active " + Screen +
        "/TutorialPopup/Card/GotIt\n" + "tap " + Screen + "/TutorialPopup/Card/GotIt\n" +
        "screenshot " + (shots / "shell_first_level.png").string() + "\n" + "tap " + Screen +
        "/Keyboard/Key5\n" + "tap " + Screen + "/Keyboard/KeyOK\n" + "wait-until-text " + Win +
        "/NextLevel/Caption \"NEXT LEVEL 2\"\n" + "wait-until-inactive " + Cover + "\n" +
        "wait 1\n" + "screenshot " + (shots / "shell_win_screen.png").string() + "\n" + "tap " +
        Win + "/NextLevel\n" + "wait-until-active " + Cover + "\n" + "wait 0.3\n" + "screenshot " +
        (shots / "shell_loading_cover.png").string() + "\n";
    ASSERT_EQ(levels[0], "2,7,6,9,!5,1,4,3,8") << "the script types the first level's 5";
    const RunResult run = RunGame(folder.Path() / "data", script, {}, "540x960");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const char* name : {"shell_preloader.png", "shell_loading_cover.png",
                             "shell_first_level.png", "shell_win_screen.png"}) {
        EXPECT_GT(std::filesystem::file_size(shots / name), 1000U) << name;
    }
}

// The sounds of a level (key presses, the correct wave) reach the audio device: SDL's disk
// driver writes what the game plays into a file. Without any audio device the game plays on
// silently, and says so without an error.
TEST(Game, TheSoundsOfALevelReachTheAudioDeviceAndNoDeviceIsNoError) {
    TempFolder folder;
    const auto levels = ShippedLevels();
    const std::string play = AnswerConsent() + PlayLevel(levels[0], 0, 1, true);

    const auto output = folder.Path() / "audio.raw";
    const RunResult heard = RunGame(folder.Path() / "heard", play, {}, "216x384",
                                    "SDL_AUDIODRIVER=disk SDL_DISKAUDIODELAY=5 "
                                    "SDL_DISKAUDIOFILE='" +
                                        output.string() + "'");
    ASSERT_EQ(heard.exitCode, 0) << heard.output;
    const std::string samples = ReadFile(output);
    ASSERT_FALSE(samples.empty()) << "the game opened no audio device";
    EXPECT_NE(samples.find_first_not_of('\0'), std::string::npos) << "only silence was played";

    const RunResult silent =
        RunGame(folder.Path() / "silent", play, {}, "216x384", "SDL_AUDIODRIVER=no-such-driver");
    ASSERT_EQ(silent.exitCode, 0) << silent.output;
    const std::string log = ReadFile(folder.Path() / "silent" / "Current.log");
    EXPECT_NE(log.find("No audio device, the game stays silent"), std::string::npos) << log;
    EXPECT_EQ(Count(log, "[Error]"), 0) << log;
}

TEST(Game, AfterTheLastLevelOfTheCatalogueTheNextOneIsTheFirst) {
    TempFolder folder;
    const auto levels = ShippedLevels();
    const auto assets = folder.Path() / "assets";
    MakeAssetsWithLevels(assets, {levels[0], levels[1]});

    const RunResult run =
        RunGame(folder.Path() / "data",
                AnswerConsent() + PlayLevel(levels[0], 0, 1, true) + NextLevel(1) +
                    PlayLevel(levels[1], 1, 0, false) + NextLevel(0),
                assets);
    ASSERT_EQ(run.exitCode, 0) << run.output;
}

TEST(Game, AStoredNextLevelPastTheEndOfTheCataloguePlaysTheFirstLevel) {
    TempFolder folder;
    const auto data = folder.Path() / "data";
    const auto levels = ShippedLevels();
    // Three levels won with the shipped catalogue: the next level stored is the fourth.
    const RunResult longer =
        RunGame(data, AnswerConsent() + PlayLevel(levels[0], 0, 1, true) + NextLevel(1) +
                          PlayLevel(levels[1], 1, 2, false) + NextLevel(2) +
                          PlayLevel(levels[2], 2, 3, false) + NextLevel(3));
    ASSERT_EQ(longer.exitCode, 0) << longer.output;

    // An update that ships only two levels: the game goes on from the first one, and on.
    const auto assets = folder.Path() / "assets";
    MakeAssetsWithLevels(assets, {levels[0], levels[1]});
    const RunResult shorter =
        RunGame(data, PlayLevel(levels[0], 0, 1, false) + NextLevel(1), assets);
    ASSERT_EQ(shorter.exitCode, 0) << shorter.output;
    const std::string log = ReadFile(data / "Current.log");
    EXPECT_NE(log.find("The stored next level 3 is outside the catalogue of 2 levels"),
              std::string::npos);
}

// A damaged entry of the catalogue is skipped for the next level that can be played, after a
// win and when the stored progress points at it (left by an earlier catalogue), so the player
// never waits under the loading cover and a restart never comes back to it.
TEST(Game, ALevelThatCannotBeReadIsSkippedAndNeverStoredAsTheNextLevel) {
    TempFolder folder;
    const auto data = folder.Path() / "data";
    const auto levels = ShippedLevels();
    const std::string damaged = "!2,7,6,x,5,1,4,3,8";
    const std::string levelThree = "wait-until-text " + Screen + "/Title \"LEVEL 3\"\n" +
                                   "wait-until-inactive " + Cover + "\n";

    // Level 2 is damaged: the win of level 1 offers level 3, which plays.
    const auto assets = folder.Path() / "assets";
    MakeAssetsWithLevels(assets, {levels[0], damaged, levels[2]});
    const RunResult skipped = RunGame(
        data, AnswerConsent() + PlayLevel(levels[0], 0, 2, true) + NextLevel(2) + levelThree,
        assets);
    ASSERT_EQ(skipped.exitCode, 0) << skipped.output;
    EXPECT_NE(ReadFile(data / "Current.log")
                  .find("Level 1 of the catalogue cannot be played and is skipped: token 4: "
                        "\"x\" is not a number"),
              std::string::npos);
    const RunResult restarted = RunGame(data, levelThree, assets);
    ASSERT_EQ(restarted.exitCode, 0) << restarted.output;

    // Progress stored by a catalogue whose level 2 was sound: it starts on level 3 and stores it.
    const auto data2 = folder.Path() / "data2";
    const RunResult sound =
        RunGame(data2, AnswerConsent() + PlayLevel(levels[0], 0, 1, true) + NextLevel(1));
    ASSERT_EQ(sound.exitCode, 0) << sound.output;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("start " + std::to_string(run + 1));
        const RunResult damagedRun = RunGame(data2, levelThree, assets);
        ASSERT_EQ(damagedRun.exitCode, 0) << damagedRun.output;
    }
    EXPECT_EQ(Count(ReadFile(data2 / "Current.log"), "Level 1 of the catalogue cannot be played"),
              1)
        << "the second start began at the stored level 3";
}

}  // namespace
}  // namespace quendle::main::testing
