/*
 * Renders the main menu headless and saves pictures of it, using test doubles for storage, ads,
 * sound and the device. One container is filled once and serves two rounds; each round loads user
 * data, resolves a menu state, enters it, runs some frames, takes its pictures and disposes the
 * state. The pictures are written but not compared, so the test itself asserts only that entering
 * the state finished without a fault.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/config_service/IGeneralConfigHandler.h"
#include "core_game/user/UserDataProvider.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/ui/Button.h"
#include "main/root_state/ChangeRootStateNotifier.h"
#include "menu/MainMenuState.h"
#include "menu/MenuInstaller.h"
#include "support/FakeDevice.h"
#include "support/InterstitialTestDoubles.h"
#include "support/MainCanvasFixture.h"
#include "support/MemoryStorage.h"
#include "support/ScreenshotApp.h"
#include "support/SettingsTestScene.h"

namespace quendle::menu {
namespace {

namespace fs = std::filesystem;

class NoInterstitial final : public common::config_service::IGeneralConfigHandler {
public:
    int AmountOfHintsPerRewarded() const override { return 0; }
    bool IsApplicableToShowInter(common::config_service::InterstitialPlacement,
                                 int) const override {
        // False whatever the arguments, so code that obeys this answer shows no interstitial over
        // the menu being drawn.
        return false;
    }
    void UpdateInterCountdown() override {}
};

/// The main menu of a new and of a returning player and the restart question, drawn headless
/// into build/<preset>/artifacts/ for a look.
TEST(MenuScreenshots, BothButtonGroupsAndTheRestartQuestionAreDrawn) {
    tests::ScreenshotApp shots("menu_");
    auto catalog =
        std::make_shared<engine::assets::AssetCatalog>(fs::path(QUENDLE_SOURCE_DIR) / "assets");
    const tests::MainCanvasFixture mainCanvas(shots.App().GetScene());
    auto progress = std::make_shared<core_game::user::UserDataProvider>(
        std::make_shared<tests::MemoryStorage>());

    auto ads = std::make_shared<testing::RecordingAdsFacade>();

    engine::container::DiContainer container;
    testing::InstallSettingsArea(container, catalog, mainCanvas.Container(),
                                 mainCanvas.PopupContainer(), std::make_shared<tests::FakeDevice>(),
                                 std::make_shared<testing::FakeSoundSettings>(),
                                 std::make_shared<testing::FakeAdsIdentifierProvider>());
    container.Bind<main::root_state::IChangeRootStateNotifier>().FromInstance(
        std::make_shared<main::root_state::ChangeRootStateNotifier>());
    container.Bind<core_game::user::IUserDataProvider>().FromInstance(progress);
    container.Bind<common::ads_facade::IAdsServiceFacade>().FromInstance(ads);
    container.Bind<common::config_service::IGeneralConfigHandler>().FromInstance(
        std::make_shared<NoInterstitial>());
    // The aliasing constructor with an empty owner makes a pointer that refers to the app's event
    // system but owns nothing, so releasing it deletes nothing. `shots` has to outlive the
    // container for this; it is declared first and therefore destroyed last.
    container.Bind<engine::ui::EventSystem>().FromInstance(std::shared_ptr<engine::ui::EventSystem>(
        std::shared_ptr<void>(), &shots.App().GetEventSystem()));
    container.Install<MenuInstaller>();

    // Level 0 gives the picture "start"; level 4 gives "continue" and then "restart_popup".
    for (const int nextLevel : {0, 4}) {
        core_game::user::UserData data;
        data.NumberOfNextLevel = nextLevel;
        progress->Initialize(data);
        auto state = container.Resolve<MainMenuState>();
        auto enter = state->OnEnter({});
        shots.Frames(10);
        // Entering has to finish within the ten frames above; otherwise the test stops here and no
        // picture of this round is taken.
        ASSERT_TRUE(enter.IsCompleted() && !enter.IsFaulted());
        shots.Shoot(nextLevel == 0 ? "start" : "continue");
        if (nextLevel != 0) {
            state->Menu()->restartButton->OnClick.Raise();
            shots.Shoot("restart_popup");
        }
        state->Dispose();
        // Both rounds draw on the same canvas, so two frames run after the disposal before the
        // next state is resolved.
        shots.Frames(2);
    }
}

}  // namespace
}  // namespace quendle::menu
