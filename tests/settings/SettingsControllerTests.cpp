/*
 * Drives the settings area as a player would: it taps nodes under the main canvas, lets the fades
 * run out on a simulated clock, and checks which pages show and what result the open area returns.
 * The fixture adds the player's progress to a container prepared by its base class, and each test
 * creates the controller through its factory. Initialize has to come first, then Open, whose task
 * stays pending until a tap, a cancellation or the disposal ends it. Later tests work on page
 * fades, the statistics table, key presses and the switches.
 */
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/generic_popup/GenericPopup.h"
#include "core_game/user/UserDataProvider.h"
#include "engine/container/IFactory.h"
#include "engine/ui/KeyEvent.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "settings/ISettingsController.h"
#include "settings/screens/AdsPreferencesScreen.h"
#include "settings/screens/SettingsScreen.h"
#include "settings/states/ISettingsChangeNotifier.h"
#include "support/MemoryStorage.h"
#include "support/SettingsTestScene.h"

namespace quendle::settings {
namespace {

using engine::async::CancellationSource;
using engine::async::CancellationToken;
using engine::async::Task;

class SettingsControllerTest : public quendle::testing::SettingsContainerTest {
protected:
    // The progress is initialized and bound before a controller is created, so the pages can
    // resolve it.
    void SetUp() override {
        SettingsContainerTest::SetUp();
        progress->Initialize({});
        container->Bind<core_game::user::IUserDataProvider>().FromInstance(progress);
    }

    // The controller is disposed before the base class takes down the scene and container it was
    // built from. Tests that dispose it themselves also reset the pointer, which makes this step
    // skip it.
    void TearDown() override {
        if (controller) {
            controller->Dispose();
            controller.reset();
        }
        SettingsContainerTest::TearDown();
    }

    // Creates the controller and runs frames until its loading has finished. Tests call it after
    // setting the language, sound or statistics they want the pages to start with.
    void Initialize(bool needShowHowToPlay = true) {
        controller =
            container->Resolve<engine::container::IFactory<ISettingsController>>()->Create();
        auto initialize = controller->Initialize(SettingsPayload(needShowHowToPlay), {});
        ASSERT_TRUE(FramesUntil([&] { return initialize.IsCompleted(); }));
        ASSERT_FALSE(initialize.IsFaulted());
        Frame();
    }

    // Throws with the path when a node is missing, so a renamed node fails the test by name
    // instead of crashing on a null pointer.
    engine::scene::Node& Node(const std::string& path) const {
        engine::scene::Node* node = mainCanvas->GetNode().Find(path);
        if (node == nullptr) {
            throw std::logic_error("no node " + path);
        }
        return *node;
    }
    // The component pointer is used without a check, so the key must name a node that carries a
    // SettingsScreen.
    screens::SettingsScreen& Page(const std::string& key) const {
        return *Node("ForegroundContainer/" + key).GetComponent<screens::SettingsScreen>();
    }
    common::generic_popup::GenericPopup& DeletePopup() const {
        return *Node("PopupContainer/DeleteMyDataPopup")
                    .GetComponent<common::generic_popup::GenericPopup>();
    }

    /// Taps the node at `path` (under the main canvas), then lets the fades run out.
    void TapAndSettle(const std::string& path) {
        Tap(Node(path));
        // Long enough for a page change to finish; the fade test further down still finds a fade
        // running after 0.1 seconds.
        Advance(0.35);
    }

    // Hands back the task while it is still pending. The caller keeps it to see when, and with
    // which result, the area ends.
    Task<SettingsResult> OpenAndSettle() {
        auto open = controller->Open(CancellationToken::None());
        Advance(0.35);
        return open;
    }

    // Backed by storage in memory that is new for each test, so no progress carries over from one
    // test to the next.
    std::shared_ptr<core_game::user::UserDataProvider> progress =
        std::make_shared<core_game::user::UserDataProvider>(
            std::make_shared<tests::MemoryStorage>());
    std::unique_ptr<ISettingsController> controller;
};

TEST_F(SettingsControllerTest, InitializeLoadsEveryPageHiddenWithTheBackgroundBehindThem) {
    Initialize();
    for (const char* key : {"SettingsMain", "SettingsAbout", "SettingsPrivacy",
                            "SettingsAdsPreferences", "SettingsStatistics", "SettingsBackground"}) {
        EXPECT_FALSE(Page(key).IsShown()) << key;
    }
    // As the first sibling, the background is drawn behind the pages that share its container.
    EXPECT_EQ(Node("ForegroundContainer/SettingsBackground").SiblingIndex(), 0);
    EXPECT_FALSE(DeletePopup().IsShown());
    EXPECT_TRUE(Node("ForegroundContainer/SettingsMain/Card/Rows/HowToPlay").ActiveSelf());
}

TEST_F(SettingsControllerTest, WithoutHowToPlayTheMainPageHasNoSuchButton) {
    Initialize(false);
    EXPECT_FALSE(Node("ForegroundContainer/SettingsMain/Card/Rows/HowToPlay").ActiveSelf());
}

// One route through the area: the nodes to tap in order, and the result expected after the last
// tap. The paths are bare pointers, so the strings behind them must outlive the case.
struct ResultCase {
    const char* name;
    std::vector<const char*> taps;
    SettingsResult expected;
};

class SettingsResultTest : public SettingsControllerTest,
                           public ::testing::WithParamInterface<ResultCase> {};

TEST_P(SettingsResultTest, EachWayOutOfTheAreaGivesItsResult) {
    Initialize();
    auto open = OpenAndSettle();
    EXPECT_TRUE(Page("SettingsBackground").IsShown());
    EXPECT_TRUE(Page("SettingsMain").IsShown());
    for (const char* path : GetParam().taps) {
        // The area must stay open until the last tap; if an earlier one ends it, the message names
        // the step that could not follow.
        ASSERT_FALSE(open.IsCompleted()) << "before tapping " << path;
        TapAndSettle(path);
    }
    ASSERT_TRUE(open.IsCompleted());
    ASSERT_FALSE(open.IsFaulted());
    EXPECT_EQ(open.GetResult(), GetParam().expected);
    // The statistics page is not in this list, as none of the routes opens it.
    for (const char* key : {"SettingsMain", "SettingsAbout", "SettingsPrivacy",
                            "SettingsAdsPreferences", "SettingsBackground"}) {
        EXPECT_FALSE(Page(key).IsShown()) << key << " is hidden again";
    }
    // The first report is read only when the expectation fails, so front is not called on an empty
    // list.
    EXPECT_TRUE(reported.empty()) << reported.front();
}

// The longer paths below are built from these prefixes. Objects in one source file are initialized
// in order of definition, so the prefixes have to stay above them.
const std::string kMain = "ForegroundContainer/SettingsMain/";
const std::string kAbout = "ForegroundContainer/SettingsAbout/";
const std::string kPrivacy = "ForegroundContainer/SettingsPrivacy/";
const std::string kAds = "ForegroundContainer/SettingsAdsPreferences/";
const std::string kMainBack = kMain + "Header/Back";
const std::string kMainHowToPlay = kMain + "Card/Rows/HowToPlay";
const std::string kMainAbout = kMain + "Card/Rows/About";
const std::string kAboutClose = kAbout + "Header/Close";
const std::string kAboutBack = kAbout + "Header/Back";
const std::string kAboutPrivacy = kAbout + "Card/Rows/PrivacySettings";
const std::string kPrivacyClose = kPrivacy + "Header/Close";
const std::string kPrivacyBack = kPrivacy + "Header/Back";
const std::string kPrivacyAds = kPrivacy + "Card/Rows/AdsPreferences";
const std::string kPrivacyDelete = kPrivacy + "Card/Rows/DeleteData";
const std::string kAdsClose = kAds + "Header/Close";
const std::string kAdsBack = kAds + "Header/Back";
const std::string kPopupYes = "PopupContainer/DeleteMyDataPopup/Panel/Yes";
const std::string kPopupNo = "PopupContainer/DeleteMyDataPopup/Panel/No";

// Leaving by Back or Close gives None from whichever page it happens. How-to-play gives
// RepeatTutorial and a confirmed deletion gives Reload, both without a further tap to close. After
// No, the privacy page must still take its Close tap. The paths are passed as c_str pointers,
// which stay valid because the strings are constants that live as long as the program. The case
// name becomes part of the test name, so it has to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Requests, SettingsResultTest,
    ::testing::Values(
        ResultCase{"MainBack", {kMainBack.c_str()}, SettingsResult::None},
        ResultCase{"HowToPlay", {kMainHowToPlay.c_str()}, SettingsResult::RepeatTutorial},
        ResultCase{"AboutClose", {kMainAbout.c_str(), kAboutClose.c_str()}, SettingsResult::None},
        ResultCase{"AboutBackThenMainBack",
                   {kMainAbout.c_str(), kAboutBack.c_str(), kMainBack.c_str()},
                   SettingsResult::None},
        ResultCase{"PrivacyClose",
                   {kMainAbout.c_str(), kAboutPrivacy.c_str(), kPrivacyClose.c_str()},
                   SettingsResult::None},
        ResultCase{
            "AdsClose",
            {kMainAbout.c_str(), kAboutPrivacy.c_str(), kPrivacyAds.c_str(), kAdsClose.c_str()},
            SettingsResult::None},
        ResultCase{"AllTheWayBack",
                   {kMainAbout.c_str(), kAboutPrivacy.c_str(), kPrivacyAds.c_str(),
                    kAdsBack.c_str(), kPrivacyBack.c_str(), kAboutBack.c_str(), kMainBack.c_str()},
                   SettingsResult::None},
        ResultCase{"DeleteAnswerNoThenClose",
                   {kMainAbout.c_str(), kAboutPrivacy.c_str(), kPrivacyDelete.c_str(),
                    kPopupNo.c_str(), kPrivacyClose.c_str()},
                   SettingsResult::None},
        ResultCase{
            "DeleteConfirmed",
            {kMainAbout.c_str(), kAboutPrivacy.c_str(), kPrivacyDelete.c_str(), kPopupYes.c_str()},
            SettingsResult::Reload}),
    [](const ::testing::TestParamInfo<ResultCase>& info) { return info.param.name; });

TEST_F(SettingsControllerTest, HowToPlayTappedTwiceRequestsTheTutorialOnce) {
    Initialize();
    auto notifier = container->Resolve<states::ISettingsChangeNotifier>();
    int requests = 0;
    // The subscription lasts as long as this variable, so it needs a name; a discarded temporary
    // would unsubscribe at once.
    auto counting = notifier->RequestedTutorial().SubscribeScoped([&] { ++requests; });
    auto open = OpenAndSettle();
    // Uses Tap twice rather than TapAndSettle, so the second tap comes before the fades of the
    // first have been given time to run out.
    Tap(Node(kMainHowToPlay));
    Tap(Node(kMainHowToPlay));
    Advance(0.35);
    EXPECT_EQ(requests, 1);
    ASSERT_TRUE(open.IsCompleted());
    EXPECT_EQ(open.GetResult(), SettingsResult::RepeatTutorial);
}

TEST_F(SettingsControllerTest, LeavingThePrivacyPageDisconnectsTheOpenPopupsYes) {
    Initialize();
    auto notifier = container->Resolve<states::ISettingsChangeNotifier>();
    int deletions = 0;
    // Counts deletion requests directly, so the test would notice one even if the area stayed
    // open.
    auto counting = notifier->RequestedDeletion().SubscribeScoped([&] { ++deletions; });
    auto open = OpenAndSettle();
    TapAndSettle(kMainAbout);
    TapAndSettle(kAboutPrivacy);
    TapAndSettle(kPrivacyDelete);
    ASSERT_TRUE(DeletePopup().IsShown());

    // The page's back button is under the popup; the request arrives as its tap would.
    notifier->RequestAboutScreen();
    Advance(0.35);
    EXPECT_TRUE(Page("SettingsAbout").IsShown());
    EXPECT_FALSE(Page("SettingsPrivacy").IsShown());

    // The Yes node can still be found and tapped, but leaving the privacy page must have cut its
    // link to the deletion.
    TapAndSettle(kPopupYes);
    EXPECT_EQ(deletions, 0);
    EXPECT_FALSE(open.IsCompleted());
    // The area still works after the dead tap, and closing it gives None rather than Reload.
    TapAndSettle(kAboutClose);
    ASSERT_TRUE(open.IsCompleted());
    EXPECT_EQ(open.GetResult(), SettingsResult::None);
}

TEST_F(SettingsControllerTest, TheAdsPageShowsWhetherPersonalizedAdsAreEnabled) {
    Initialize();
    const auto& screen = *Node("ForegroundContainer/SettingsAdsPreferences")
                              .GetComponent<screens::AdsPreferencesScreen>();
    for (const bool enabled : {true, false}) {
        // Changed between two openings of the same controller, so the page has to read the value
        // anew and not keep what it saw first.
        adsIdentifier->enabled = enabled;
        auto open = OpenAndSettle();
        TapAndSettle(kMainAbout);
        TapAndSettle(kAboutPrivacy);
        TapAndSettle(kPrivacyAds);
        // Exactly one of the two texts may be active, so both are checked in both states.
        EXPECT_EQ(screen.PersonalizationEnabledText().GetNode().ActiveSelf(), enabled);
        EXPECT_EQ(screen.PersonalizationDisabledText().GetNode().ActiveSelf(), !enabled);
        EXPECT_EQ(screen.InstructionBlockText().Text(),
                  "To update your preferences, please, open device settings, choose \"Google\" > "
                  "\"Ads\" and turn on or off \"Ad personalization\".");
        // Ends this opening before the loop starts the next one on the same controller.
        TapAndSettle(kAdsClose);
        ASSERT_TRUE(open.IsCompleted()) << "opened again after closing";
    }
}

TEST_F(SettingsControllerTest, TheAboutPageOpensTheLegalPagesAndStaysOpen) {
    Initialize();
    auto open = OpenAndSettle();
    TapAndSettle(kMainAbout);
    TapAndSettle(kAbout + "Card/Rows/PrivacyPolicy");
    TapAndSettle(kAbout + "Card/Rows/TermsOfService");
    // Compares the whole list, so the order counts and an extra opening would fail too.
    EXPECT_EQ(device->opened, (std::vector<std::string>{"https://quendle.com/privacy-policy",
                                                        "https://quendle.com/terms-of-service"}));
    EXPECT_FALSE(open.IsCompleted());
    TapAndSettle(kAboutClose);
    EXPECT_TRUE(open.IsCompleted());
}

TEST_F(SettingsControllerTest, TheSoundSwitchShowsAndChangesTheGamesSoundSetting) {
    // Set before Initialize, so the switch has to pick up the stored value rather than a default.
    sound->on = false;
    Initialize();
    auto open = OpenAndSettle();
    auto& toggle = *Node(kMain + "Card/Rows/Sound/SoundToggle").GetComponent<engine::ui::Toggle>();
    EXPECT_FALSE(toggle.IsOn());
    TapAndSettle(kMain + "Card/Rows/Sound/SoundToggle");
    EXPECT_TRUE(sound->on);
    // One tap must write the setting once; a second change would mean that the switch and the
    // setting answer each other.
    EXPECT_EQ(sound->changes, 1);
    TapAndSettle(kMainBack);
    EXPECT_TRUE(open.IsCompleted());
}

TEST_F(SettingsControllerTest, CancellingOpenFailsItAndStopsTheArea) {
    Initialize();
    CancellationSource cancel;
    auto open = controller->Open(cancel.Token());
    Advance(0.35);
    cancel.Cancel();
    Advance(0.35);
    // A cancelled task also counts as completed, so both are checked to tell cancellation from a
    // normal end.
    ASSERT_TRUE(open.IsCompleted());
    EXPECT_TRUE(open.IsCanceled());
    EXPECT_FALSE(Page("SettingsMain").IsShown());
    // The area can be opened again.
    auto again = OpenAndSettle();
    EXPECT_TRUE(Page("SettingsMain").IsShown());
    TapAndSettle(kMainBack);
    EXPECT_TRUE(again.IsCompleted());
}

TEST_F(SettingsControllerTest, DisposingReleasesThePagesAndThePopup) {
    Initialize();
    controller->Dispose();
    // Empties the pointer so that TearDown does not dispose the controller a second time.
    controller.reset();
    // The containers are checked after one more frame, which gives the removal of the nodes time
    // to take effect.
    Frame();
    EXPECT_EQ(mainCanvas->ForegroundContainer().ChildCount(), 0u);
    EXPECT_EQ(mainCanvas->PopupContainer().ChildCount(), 0u);
}

TEST_F(SettingsControllerTest, DisposingWhileOpenEndsTheOpenAsCancelled) {
    Initialize();
    // Opened without a token, as the main menu opens it: only the disposal can end it.
    auto open = OpenAndSettle();
    EXPECT_TRUE(Page("SettingsMain").IsShown());
    controller->Dispose();
    controller.reset();
    // Checked before another frame runs: the disposal itself must end the pending task, because
    // nothing is left to resume it later.
    ASSERT_TRUE(open.IsCompleted()) << "its frame does not outlive the controller";
    EXPECT_TRUE(open.IsCanceled());
    Frame();
    EXPECT_EQ(mainCanvas->ForegroundContainer().ChildCount(), 0u);
}

TEST_F(SettingsControllerTest, ACreatedControllerDisposedWithoutInitializeIsHarmless) {
    // Kept in a local variable, so TearDown knows nothing of it and the Dispose below is the only
    // one it gets.
    auto unused = container->Resolve<engine::container::IFactory<ISettingsController>>()->Create();
    EXPECT_NO_THROW(unused->Dispose());
}

}  // namespace
}  // namespace quendle::settings

namespace quendle::settings {
namespace {

TEST_F(SettingsControllerTest, ANewFadeCancelsTheRunningOneOfAPage) {
    Initialize();
    // The fades are called on the page itself, without opening the area, so the test alone decides
    // when they start and overlap.
    auto& page = Page("SettingsAbout");
    auto enable = page.Enable(CancellationToken::None());
    Advance(0.35);
    ASSERT_TRUE(enable.IsCompleted());

    auto disable = page.Disable(CancellationToken::None());
    // Stops partway through the fade-out, which needs more than 0.1 seconds, so the next Enable
    // meets a running one.
    Advance(0.1);
    auto again = page.Enable(CancellationToken::None());
    // No time has passed since Enable was called, so the cancellation has to happen within that
    // call.
    EXPECT_TRUE(disable.IsCanceled()) << "the fade-out is cut short";
    Advance(0.35);
    EXPECT_TRUE(again.IsCompleted() && !again.IsFaulted());
    EXPECT_TRUE(page.IsShown()) << "the page stays visible";
    // The fade-out had already begun, so full opacity shows that the new fade brought the page all
    // the way back.
    EXPECT_FLOAT_EQ(page.group->Alpha(), 1.0F);

    // Three fades start with no frame between them. Each one cancels the one before, and the last
    // decides how the page ends up.
    auto hide = page.Disable(CancellationToken::None());
    auto show = page.Enable(CancellationToken::None());
    auto finalHide = page.Disable(CancellationToken::None());
    EXPECT_TRUE(hide.IsCanceled());
    EXPECT_TRUE(show.IsCanceled()) << "a new Disable cancels a running Enable";
    Advance(0.35);
    EXPECT_TRUE(finalHide.IsCompleted() && !finalHide.IsFaulted());
    EXPECT_FALSE(page.IsShown());
}

// ---- the line sums and the statistics ----

TEST_F(SettingsControllerTest, TheStatisticsPageShowsTheRecordInThePlayersLanguageByRowAndByKey) {
    // The language and the record are prepared before Initialize, so the pages are built from
    // them.
    device->language = "German";
    // Size 3 gets two wins, 75 and 45.2 seconds. The best is shown as 0:45, and the median of the
    // two is (75 + 45.2) / 2 = 60.1, shown as 1:00; both lose their fraction.
    statistics->RecordWin(3, 75);
    statistics->RecordWin(3, 45.2);
    // Comes after two wins and before the third. The page must then show a longest run of 2 and a
    // current run of 0, so the win that follows a failed check does not start a new run.
    statistics->RecordFailedCheck();
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds, which covers the format with hours:
    // 1:02:05. As the only win of size 5 it is both best and median.
    statistics->RecordWin(5, 3725);
    // Two hints under 0 and one under 7, so the total of 3 shows only if the page adds up the
    // separate counts.
    progress->AddHintUsed(0);
    progress->AddHintUsed(0);
    progress->AddHintUsed(7);
    Initialize();
    auto open = OpenAndSettle();
    const std::string page = "ForegroundContainer/SettingsStatistics/";
    const auto text = [&](const std::string& path) {
        return Node(page + path).GetComponent<engine::ui::Label>()->Text();
    };
    EXPECT_EQ(Node("ForegroundContainer/SettingsMain/Card/Rows/Statistics/Caption")
                  .GetComponent<engine::ui::Label>()
                  ->Text(),
              "Statistik");

    TapAndSettle("ForegroundContainer/SettingsMain/Card/Rows/Statistics");
    ASSERT_TRUE(Page("SettingsStatistics").IsShown());
    EXPECT_FALSE(Page("SettingsMain").IsShown());
    EXPECT_EQ(text("Header/Title"), "STATISTIK");
    EXPECT_EQ(text("Table/Head/Best"), "Bestzeit");
    EXPECT_EQ(text("Card/Rows/LongestRun/Caption"), "Längste Serie");
    // Won, best and median for sizes 3, 4 and 5. Size 4 has no wins, so it shows a count of 0 and
    // dashes in place of times.
    const std::vector<std::vector<std::string>> table = {
        {"2", "0:45", "1:00"}, {"0", "–", "–"}, {"1", "1:02:05", "1:02:05"}};
    for (std::size_t row = 0; row < table.size(); ++row) {
        // The table starts at size 3, so row 0 belongs to Size3 and row 2 to Size5.
        const std::string size = "Table/Size" + std::to_string(row + 3) + "/";
        EXPECT_EQ(text(size + "Won"), table[row][0]) << size;
        EXPECT_EQ(text(size + "Best"), table[row][1]) << size;
        EXPECT_EQ(text(size + "Median"), table[row][2]) << size;
    }
    EXPECT_EQ(text("Card/Rows/CurrentRun/Value"), "0");
    EXPECT_EQ(text("Card/Rows/LongestRun/Value"), "2");
    EXPECT_EQ(text("Card/Rows/Hints/Value"), "3") << "the hints of every level together";

    // Escape goes back; S opens the page again, Backspace goes back once more.
    const auto press = [&](SDL_Keycode key) {
        engine::ui::KeyEvent event;
        event.key = key;
        events->KeyDown(event);
        Advance(0.35);
    };
    press(SDLK_ESCAPE);
    EXPECT_TRUE(Page("SettingsMain").IsShown());
    EXPECT_FALSE(Page("SettingsStatistics").IsShown());
    press(SDLK_s);
    EXPECT_TRUE(Page("SettingsStatistics").IsShown());
    press(SDLK_BACKSPACE);
    EXPECT_TRUE(Page("SettingsMain").IsShown());
    // Going back by key leads from the statistics to the main page and must not close the whole
    // area.
    ASSERT_FALSE(open.IsCompleted());
}

TEST_F(SettingsControllerTest, TheLineSumsRowAndTheLKeyTurnTheSettingOver) {
    // Starts switched on, so the first tap has to turn it off and the key has to turn it on again.
    lineSums->on = true;
    Initialize();
    auto open = OpenAndSettle();
    const std::string row = "ForegroundContainer/SettingsMain/Card/Rows/LineSums/";
    auto& toggle = *Node(row + "Switch").GetComponent<engine::ui::Toggle>();
    EXPECT_TRUE(toggle.IsOn()) << "the stored setting shows";
    EXPECT_EQ(Node(row + "Caption").GetComponent<engine::ui::Label>()->Text(), "Line sums");

    TapAndSettle(row + "Switch");
    EXPECT_FALSE(lineSums->on);
    engine::ui::KeyEvent l;
    l.key = SDLK_l;
    events->KeyDown(l);
    // Checked right after the key event with no time in between, so both the setting and the
    // switch must change within that event.
    EXPECT_TRUE(lineSums->on);
    EXPECT_TRUE(toggle.IsOn()) << "the switch follows a change made by key";
}

}  // namespace
}  // namespace quendle::settings
