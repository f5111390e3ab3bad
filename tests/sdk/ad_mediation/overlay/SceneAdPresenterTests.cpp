/*
 * Runs the test ads' interstitial, rewarded and banner overlays in a real app loop and plays the
 * part of the player. Taps are synthetic SDL mouse events pushed at a node's pixel centre and
 * handled by the next frame. Results come back through the fixture's counters and through label
 * texts found by their scene path. The game screen beneath has a full-size button that counts its
 * own taps, which shows whether an ad caught a tap or let it through. After a show or hide call,
 * at least one frame runs before the overlay is read or tapped.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/App.h"
#include "engine/container/DiContainer.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "sdk/ad_mediation/overlay/AdOverlayInstaller.h"
#include "sdk/ad_mediation/overlay/SceneAdPresenter.h"
#include "support/AppTestSupport.h"
#include "support/Artifacts.h"

namespace {

using namespace quendle;
using engine::app::App;
using engine::app::testing::HeadlessSettings;
using engine::app::testing::PixelCentre;
using engine::app::testing::PushMouse;
using engine::scene::Node;
using sdk::ad_mediation::AdViewPosition;
using sdk::ad_mediation::IAdPresenter;
using sdk::ad_mediation::PresentedAd;
using sdk::ad_mediation::PresentedBanner;
using sdk::ad_mediation::overlay::SceneAdPresenter;

// The test ads over a plain game screen in a headless window.
class SceneAdPresenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.GetScene()
            .CreateRoot("Camera")
            .AddComponent<engine::scene::Camera>()
            .SetBackgroundColor(engine::render::Color::FromHex(0xF4F5FAFF));
        auto screen = std::make_unique<Node>("Game");
        screen->Transform().SetStretch();
        screen->AddComponent<engine::ui::Canvas>();
        screen->AddComponent<engine::ui::GraphicRaycaster>();
        auto play = std::make_unique<Node>("Play");
        // The button fills the screen, so a tap that gets past an ad anywhere is counted in
        // gameTaps.
        play->Transform().SetStretch(0, 0, 0, 0);
        play->AddComponent<engine::ui::Image>().SetColor(
            engine::render::Color::FromHex(0xDDE3F0FF));
        play->AddComponent<engine::ui::Button>().OnClick.Subscribe([this] { ++gameTaps; });
        auto title = std::make_unique<Node>("Title");
        title->Transform().SetPivot({0.5F, 0.0F});
        title->Transform().SetFixed({0.5F, 0.0F}, {0, 180}, {900, 120});
        auto& label = title->AddComponent<engine::ui::Label>();
        label.SetText("LEVEL 7");
        label.SetFontSize(96);
        // The title lies over the Play button; without this the label itself could be hit in place
        // of the button.
        label.SetRaycastTarget(false);
        // A node is fully set up before it is moved into its parent, because the local pointer is
        // empty after the move.
        play->AddChild(std::move(title));
        screen->AddChild(std::move(play));
        app.GetScene().AddRoot(std::move(screen));
        app.RunFrame();
    }

    void RunSeconds(double seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame. With a step of 0.02 s, 1.5 s is
        // 75 frames, and a quotient of 74.9999 does not drop to 74.
        const auto frames = static_cast<int>(seconds / app.Settings().fixedDeltaTime + 0.5);
        for (int i = 0; i < frames; ++i) {
            app.RunFrame();
        }
    }

    // The press and the release are queued together and handled by one frame. A fatal assertion
    // here leaves only this helper: the test is marked as failed, but its next lines still run.
    void Tap(const char* path) {
        Node* node = app.GetScene().Find(path);
        ASSERT_NE(node, nullptr) << path;
        const auto at = PixelCentre(app, *node);
        PushMouse(SDL_MOUSEBUTTONDOWN, at);
        PushMouse(SDL_MOUSEBUTTONUP, at);
        app.RunFrame();
    }

    void Screenshot(const std::string& name) {
        // An empty result means the picture was saved; otherwise it holds the error text, which is
        // printed with the failure.
        const auto error = app.SaveScreenshot(tests::Artifacts() / name);
        ASSERT_FALSE(error) << *error;
    }

    std::string LabelText(const char* path) {
        Node* node = app.GetScene().Find(path);
        // EXPECT is used because the ASSERT macros only work in functions returning void. A
        // missing node records the failure and gives an empty text.
        EXPECT_NE(node, nullptr) << path;
        return node ? node->GetComponent<engine::ui::Label>()->Text() : "";
    }

    /// The presenter's events, counted.
    IAdPresenter::FullscreenEvents Counting() {
        // The callbacks capture the fixture, so they must not be called after the test ends.
        // Separate counters let a test also check which events did not come.
        IAdPresenter::FullscreenEvents events;
        events.onClicked = [this] { ++clicks; };
        events.onRewardGranted = [this] { ++rewards; };
        events.onClosed = [this] { ++closes; };
        return events;
    }

    // Declared before the presenter, which is built from the app's scene: members are built in
    // this order and destroyed in reverse.
    App app{HeadlessSettings()};
    SceneAdPresenter presenter{app.GetScene()};
    int gameTaps = 0;
    int clicks = 0;
    int rewards = 0;
    int closes = 0;
};

TEST_F(SceneAdPresenterTest, AnInterstitialCoversTheGameUntilThePlayerClosesIt) {
    PresentedAd ad;
    ad.adUnitIdentifier = "inter";
    ad.networkName = "Desktop Interstitial Network";
    ad.revenue = 0.0125;
    presenter.ShowFullscreen(ad, Counting());
    app.RunFrame();
    EXPECT_EQ(LabelText("TestAdOverlay/Card/Badge"), "TEST AD");
    EXPECT_EQ(LabelText("TestAdOverlay/Card/Format"), "Interstitial");
    EXPECT_EQ(LabelText("TestAdOverlay/Card/Network"), "Network: Desktop Interstitial Network");
    // All four decimals are kept; rounding to cents would show $0.01 here.
    EXPECT_EQ(LabelText("TestAdOverlay/Card/Revenue"), "Revenue: $0.0125");
    Screenshot("test-ad-interstitial.png");

    Tap("Game/Play");  // under the overlay: caught
    EXPECT_EQ(gameTaps, 0);
    // Learn more reports a click and leaves the ad open, so closes is still 0 and Close can be
    // tapped next.
    Tap("TestAdOverlay/Card/LearnMore");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(closes, 0);
    Tap("TestAdOverlay/Card/Close");
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(rewards, 0);
    // One more frame after the tap's own, so the overlay need not vanish within the frame that
    // handled the tap.
    app.RunFrame();
    EXPECT_EQ(app.GetScene().Find("TestAdOverlay"), nullptr);
    Tap("Game/Play");
    EXPECT_EQ(gameTaps, 1);
}

TEST_F(SceneAdPresenterTest, ARewardedAdCountsDownThenGrantsItsRewardOnce) {
    PresentedAd ad;
    ad.isRewarded = true;
    ad.networkName = "Desktop Video Network";
    ad.revenue = 0.028;
    ad.rewardCountdownSeconds = 3.0;
    ad.rewardText = "1 coins";
    presenter.ShowFullscreen(ad, Counting());
    app.RunFrame();
    EXPECT_EQ(LabelText("TestAdOverlay/Card/Format"), "Rewarded video");
    // The time left is rounded up. Just after the start a little under 3 s remains and shows as 3;
    // after 1.5 s more, a little under 1.5 s remains and shows as 2.
    EXPECT_EQ(LabelText("TestAdOverlay/Card/Countdown"), "Reward in 3 s");
    RunSeconds(1.5);
    EXPECT_EQ(LabelText("TestAdOverlay/Card/Countdown"), "Reward in 2 s");
    Screenshot("test-ad-rewarded.png");
    EXPECT_EQ(rewards, 0);
    // 1.5 s and 1.6 s make 3.1 s, just past the 3 s countdown.
    RunSeconds(1.6);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(LabelText("TestAdOverlay/Card/Countdown"), "Reward granted: 1 coins");
    // The ad stays open well past the grant, which would expose a reward given again on later
    // frames.
    RunSeconds(2.0);
    EXPECT_EQ(rewards, 1);
    Tap("TestAdOverlay/Card/Close");
    EXPECT_EQ(closes, 1);
}

TEST_F(SceneAdPresenterTest, ClosingARewardedAdBeforeItsCountdownGrantsNothing) {
    PresentedAd ad;
    ad.isRewarded = true;
    ad.rewardCountdownSeconds = 3.0;
    presenter.ShowFullscreen(ad, Counting());
    RunSeconds(1.0);
    Tap("TestAdOverlay/Card/Close");
    // Together with the first second this goes past the 3 s mark, so a countdown that outlived its
    // closed ad would show up as a reward.
    RunSeconds(3.0);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(rewards, 0);
}

TEST_F(SceneAdPresenterTest, TheBannerIsAStripAtItsPositionThatCanBeTappedAndHidden) {
    int bannerClicks = 0;
    presenter.ShowBanner(
        PresentedBanner{"banner", "Desktop Banner Network", 0.0015, AdViewPosition::BottomCenter},
        [&] { ++bannerClicks; });
    app.RunFrame();
    Node* strip = app.GetScene().Find("TestAdBanner/Strip");
    ASSERT_NE(strip, nullptr);
    // The layout is brought up to date before the bounds are read.
    app.GetScene().EnsureLayout();
    const auto bottom = strip->Transform().WorldBounds();
    // The y axis points down: a bottom strip ends at 1920, the screen height, and a top strip
    // starts at 0.
    EXPECT_NEAR(bottom.y + bottom.height, 1920.0F, 0.5F);
    EXPECT_NEAR(bottom.width, 1080.0F, 0.5F);
    Screenshot("test-ad-banner-bottom.png");
    Tap("TestAdBanner/Strip");
    EXPECT_EQ(bannerClicks, 1);
    EXPECT_EQ(gameTaps, 0);

    presenter.ShowBanner(
        PresentedBanner{"banner", "Desktop Banner Network", 0.0015, AdViewPosition::TopCenter},
        [&] { ++bannerClicks; });
    app.RunFrame();
    // The strip is looked up again after the second ShowBanner, since the earlier node need not
    // have survived it. No HideBanner is needed between the two.
    strip = app.GetScene().Find("TestAdBanner/Strip");
    ASSERT_NE(strip, nullptr);
    app.GetScene().EnsureLayout();
    EXPECT_NEAR(strip->Transform().WorldBounds().y, 0.0F, 0.5F);

    presenter.HideBanner();
    app.RunFrame();
    EXPECT_EQ(app.GetScene().Find("TestAdBanner"), nullptr);
}

TEST_F(SceneAdPresenterTest, TheInstallerPutsTheAdsOverTheRegisteredScene) {
    engine::container::DiContainer container;
    // The shared pointer has an empty owner and only points at the scene. The container therefore
    // never deletes it, and the app, which owns it, must outlive the container's use.
    container.Bind<engine::scene::Scene>().FromInstance(
        std::shared_ptr<engine::scene::Scene>(std::shared_ptr<void>(), &app.GetScene()));
    container.Install<sdk::ad_mediation::overlay::AdOverlayInstaller>();
    auto installed = container.Resolve<IAdPresenter>();
    installed->ShowFullscreen(PresentedAd{}, Counting());
    app.RunFrame();
    Tap("TestAdOverlay/Card/Close");
    EXPECT_EQ(closes, 1);
}

}  // namespace
