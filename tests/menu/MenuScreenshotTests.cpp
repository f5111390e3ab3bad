#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/config_service/IGeneralConfigHandler.h"
#include "core_game/user/UserDataProvider.h"
#include "engine/app/App.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "main/root_state/ChangeRootStateNotifier.h"
#include "menu/MainMenuState.h"
#include "menu/MenuInstaller.h"
#include "support/Artifacts.h"
#include "support/FakeDevice.h"
#include "support/InterstitialTestDoubles.h"
#include "support/MainCanvasFixture.h"
#include "support/MemoryStorage.h"
#include "support/SettingsTestScene.h"

namespace quendle::menu {
namespace {

namespace fs = std::filesystem;

class NoInterstitial final : public common::config_service::IGeneralConfigHandler {
public:
    int AmountOfHintsPerRewarded() const override { return 0; }
    bool IsApplicableToShowInter(common::config_service::InterstitialPlacement,
                                 int) const override {
        return false;
    }
    void UpdateInterCountdown() override {}
};

/// The main menu of a new and of a returning player and the restart question, drawn headless
/// into build/<preset>/artifacts/ for a look.
TEST(MenuScreenshots, BothButtonGroupsAndTheRestartQuestionAreDrawn) {
    engine::app::AppSettings appSettings;
    appSettings.headless = true;
    appSettings.fixedTimeStep = true;
    engine::app::App app(appSettings);
    engine::tween::TweenManager tweens;
    const engine::tween::TweenManager::CurrentScope tweensScope(tweens);
    app.AddFrameUpdater(tweens);

    auto catalog =
        std::make_shared<engine::assets::AssetCatalog>(fs::path(QUENDLE_SOURCE_DIR) / "assets");
    const tests::MainCanvasFixture mainCanvas(app.GetScene());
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
    container.Install<MenuInstaller>();

    const fs::path artifacts = tests::Artifacts();
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            app.RunFrame();
        }
    };
    const auto shoot = [&](const std::string& name) {
        frames(30);
        const auto error = app.SaveScreenshot(artifacts / ("menu_" + name + ".png"));
        EXPECT_FALSE(error.has_value()) << *error;
    };

    for (const int nextLevel : {0, 4}) {
        core_game::user::UserData data;
        data.NumberOfNextLevel = nextLevel;
        progress->Initialize(data);
        auto state = container.Resolve<MainMenuState>();
        auto enter = state->OnEnter({});
        frames(10);
        ASSERT_TRUE(enter.IsCompleted() && !enter.IsFaulted());
        shoot(nextLevel == 0 ? "start" : "continue");
        if (nextLevel != 0) {
            state->Menu()->restartButton->OnClick.Raise();
            shoot("restart_popup");
        }
        state->Dispose();
        frames(2);
    }
    app.RemoveFrameUpdater(tweens);
}

}  // namespace
}  // namespace quendle::menu
