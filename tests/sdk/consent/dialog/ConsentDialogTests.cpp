/*
 * Plays the consent step from end to end: the timeout decorator calls the consent simulator, which
 * asks the dialog to show its form in the app's scene. Taps are SDL mouse events handled by the
 * next frame, and the choice travels back from the dialog through the simulator to the task that
 * TryShow returned. The game screen below has a button that counts taps, which shows whether the
 * open form catches them. A second service on the same data folder stands for the next launch.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "engine/app/App.h"
#include "engine/container/DiContainer.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "modules/consent/ConsentTimeoutDecorator.h"
#include "sdk/consent/DesktopConsentSdk.h"
#include "sdk/consent/dialog/ConsentDialogInstaller.h"
#include "sdk/consent/dialog/ConsentDialogPresenter.h"
#include "support/AppTestSupport.h"
#include "support/Artifacts.h"
#include "support/RecordingLogger.h"
#include "support/TempFolder.h"

namespace {

using namespace quendle;
using engine::app::App;
using engine::app::testing::HeadlessSettings;
using engine::app::testing::PixelCentre;
using engine::app::testing::PushMouse;
using engine::scene::Node;
using modules::consent::ConsentSettings;
using modules::consent::ConsentStatus;
using modules::consent::ConsentTimeoutDecorator;
using sdk::consent::ConsentFormAnswer;
using sdk::consent::DesktopConsentSdk;
using sdk::consent::DesktopConsentSettings;
using sdk::consent::dialog::ConsentDialogPresenter;

// The consent step of the start-up in a headless game window: the desktop consent simulator
// answers after 0.6 s and asks for the form, which the dialog shows over a game screen.
class ConsentDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        BuildGameScreen();
        DesktopConsentSettings simulator;
        simulator.answerDelaySeconds = 0.6;
        // The fixture keeps its own pointer to the simulator, so tests can read the stored answer
        // behind the decorator.
        sdk = std::make_shared<DesktopConsentSdk>(
            simulator, data.Path(), std::make_shared<ConsentDialogPresenter>(app.GetScene()));
        service = std::make_unique<ConsentTimeoutDecorator>(
            std::make_shared<tests::RecordingLogger>(), std::make_shared<ConsentSettings>(), sdk);
    }

    // Something to dim: a plain screen with a title and a button of its own.
    void BuildGameScreen() {
        app.GetScene()
            .CreateRoot("Camera")
            .AddComponent<engine::scene::Camera>()
            .SetBackgroundColor(engine::render::Color::FromHex(0xF4F5FAFF));
        auto screen = std::make_unique<Node>("Game");
        screen->Transform().SetStretch();
        screen->AddComponent<engine::ui::Canvas>();
        screen->AddComponent<engine::ui::GraphicRaycaster>();
        auto title = std::make_unique<Node>("Title");
        title->Transform().SetPivot({0.5F, 0.0F});
        title->Transform().SetFixed({0.5F, 0.0F}, {0, 180}, {900, 120});
        auto& label = title->AddComponent<engine::ui::Label>();
        label.SetText("LEVEL 1");
        label.SetFontSize(96);
        label.SetFontWeight(engine::render::FontWeight::Bold);
        label.SetColor(engine::render::Color::FromHex(0x2C2C3EFF));
        screen->AddChild(std::move(title));
        auto play = std::make_unique<Node>("Play");
        // Pivot and anchor are both the middle, so the tile is centred on the screen and a tap at
        // its centre hits the middle of whatever lies on top.
        play->Transform().SetPivot({0.5F, 0.5F});
        play->Transform().SetFixed({0.5F, 0.5F}, {0, 0}, {700, 700});
        auto& tile = play->AddComponent<engine::ui::Image>();
        tile.SetColor(engine::render::Color::White());
        tile.SetCornerRadius(36);
        play->AddComponent<engine::ui::Button>().OnClick.Subscribe([this] { ++gameTaps; });
        screen->AddChild(std::move(play));
        app.GetScene().AddRoot(std::move(screen));
    }

    void RunSeconds(double seconds) {
        const auto frames = static_cast<int>(seconds / app.Settings().fixedDeltaTime + 0.5);
        for (int i = 0; i < frames; ++i) {
            app.RunFrame();
        }
    }

    // Finds the node anew on each call, as the dialog's nodes come and go. A missing node fails
    // the test but ends only this helper.
    void Tap(const char* path) {
        Node* node = app.GetScene().Find(path);
        ASSERT_NE(node, nullptr) << path;
        const auto at = PixelCentre(app, *node);
        PushMouse(SDL_MOUSEBUTTONDOWN, at);
        PushMouse(SDL_MOUSEBUTTONUP, at);
        app.RunFrame();
    }

    // Declared first and so destroyed last: the dialog presenter held by the simulator is built on
    // this app's scene. The data folder likewise outlives the simulator that writes to it.
    App app{HeadlessSettings()};
    tests::TempFolder data;
    std::shared_ptr<DesktopConsentSdk> sdk;
    std::unique_ptr<ConsentTimeoutDecorator> service;
    int gameTaps = 0;
};

TEST_F(ConsentDialogTest, TheFormWaitsForThePlayerBeyondTheTimeoutAndTheirConsentIsGathered) {
    // The task is kept and polled; it moves on only while the app runs frames.
    engine::async::Task<ConsentStatus> step = service->TryShow(false, {});
    // The simulator answers after 0.6 s, so at 0.5 s there is no form yet, and 0.3 s later, at 0.8
    // s, it must be there.
    RunSeconds(0.5);
    EXPECT_EQ(app.GetScene().Find(ConsentDialogPresenter::RootName), nullptr);
    RunSeconds(0.3);
    ASSERT_NE(app.GetScene().Find("ConsentForm/Card/Consent"), nullptr);

    const auto error = app.SaveScreenshot(tests::Artifacts() / "consent-dialog.png");
    ASSERT_FALSE(error) << *error;

    Tap("Game/Play");  // under the dim: the form catches it
    EXPECT_EQ(gameTaps, 0);

    RunSeconds(6);  // far past the 4 s timeout: the player is still deciding
    EXPECT_FALSE(step.IsCompleted());
    // Updated is the state between the two steps: the information has arrived, but the form has
    // not been answered.
    EXPECT_EQ(service->ConsentStatus(), ConsentStatus::Updated);

    Tap("ConsentForm/Card/Consent");
    // The answer takes further frames to get from the dialog through the simulator to the task, so
    // completion is not expected right after the tap.
    RunSeconds(0.1);
    ASSERT_TRUE(step.IsCompleted());
    EXPECT_EQ(step.GetResult(), ConsentStatus::GatheredRequestAdsAllowed);
    EXPECT_EQ(app.GetScene().Find(ConsentDialogPresenter::RootName), nullptr);
    EXPECT_EQ(sdk->StoredAnswer(), ConsentFormAnswer::Consent);

    Tap("Game/Play");  // the game has its taps back
    EXPECT_EQ(gameTaps, 1);
}

TEST_F(ConsentDialogTest, DecliningIsStoredAndTheFormIsNotShownAtTheNextLaunch) {
    engine::async::Task<ConsentStatus> step = service->TryShow(false, {});
    // Past the 0.6 s delay, so the form is open when it is tapped.
    RunSeconds(0.8);
    Tap("ConsentForm/Card/DoNotConsent");
    RunSeconds(0.1);
    ASSERT_TRUE(step.IsCompleted());
    EXPECT_EQ(sdk->StoredAnswer(), ConsentFormAnswer::DoNotConsent);

    // Only the data folder links this launch to the first; the service, simulator and presenter
    // are new, and the settings are the defaults.
    auto nextLaunch = std::make_unique<ConsentTimeoutDecorator>(
        std::make_shared<tests::RecordingLogger>(), std::make_shared<ConsentSettings>(),
        std::make_shared<DesktopConsentSdk>(
            DesktopConsentSettings{}, data.Path(),
            std::make_shared<ConsentDialogPresenter>(app.GetScene())));
    engine::async::Task<ConsentStatus> again = nextLaunch->TryShow(false, {});
    RunSeconds(0.8);
    // The completed task below shows that the step really ran through, so the form is absent
    // because it was skipped and not because it is still to come.
    EXPECT_EQ(app.GetScene().Find(ConsentDialogPresenter::RootName), nullptr);
    ASSERT_TRUE(again.IsCompleted());
    // The same status as after consenting: it says that ads may be requested, not what the player
    // chose.
    EXPECT_EQ(again.GetResult(), ConsentStatus::GatheredRequestAdsAllowed);
}

TEST_F(ConsentDialogTest, TheInstallerPutsTheDialogOverTheRegisteredScene) {
    engine::container::DiContainer container;
    // This pointer does not own the scene, which belongs to the app; the container must not delete
    // it.
    container.Bind<engine::scene::Scene>().FromInstance(
        std::shared_ptr<engine::scene::Scene>(std::shared_ptr<void>(), &app.GetScene()));
    container.Install<sdk::consent::dialog::ConsentDialogInstaller>();
    auto presenter = container.Resolve<sdk::consent::IConsentFormPresenter>();
    // Stays empty until the callback runs, so a form that never answered would differ from either
    // choice.
    std::optional<ConsentFormAnswer> answer;
    // Without the simulator in between, the presenter's own callback must have run by the end of
    // the tap's frame. It writes to a local by reference, so it must not run after the test.
    presenter->Show([&](ConsentFormAnswer a) { answer = a; });
    app.RunFrame();
    Tap("ConsentForm/Card/DoNotConsent");
    EXPECT_EQ(answer, ConsentFormAnswer::DoNotConsent);
}

}  // namespace
