#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/asset_provider/CatalogAssetProvider.h"
#include "engine/app/App.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/container/IFactory.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "settings/ISettingsController.h"
#include "settings/states/ISettingsChangeNotifier.h"
#include "support/Artifacts.h"
#include "support/FakeDevice.h"
#include "support/MainCanvasFixture.h"
#include "support/SettingsTestScene.h"

namespace quendle::settings {
namespace {

namespace fs = std::filesystem;

/// Every page of the settings area and the delete popup drawn headless, as a player sees them,
/// into build/<preset>/artifacts/settings_area_*.png for a look.
TEST(SettingsScreenshots, EveryPageAndTheDeletePopupAreDrawn) {
    engine::app::AppSettings appSettings;
    appSettings.headless = true;
    appSettings.fixedTimeStep = true;
    appSettings.windowWidth = 540;
    appSettings.windowHeight = 960;
    engine::app::App app(appSettings);
    engine::tween::TweenManager tweens;
    const engine::tween::TweenManager::CurrentScope tweensScope(tweens);
    app.AddFrameUpdater(tweens);

    auto catalog =
        std::make_shared<engine::assets::AssetCatalog>(fs::path(QUENDLE_SOURCE_DIR) / "assets");
    const tests::MainCanvasFixture mainCanvas(app.GetScene());
    const main::ui::MainCanvas& main = mainCanvas.Canvas();

    engine::container::DiContainer container;
    testing::InstallSettingsArea(container, catalog, mainCanvas.Container(),
                                 mainCanvas.PopupContainer(), std::make_shared<tests::FakeDevice>(),
                                 std::make_shared<testing::FakeSoundSettings>(),
                                 std::make_shared<testing::FakeAdsIdentifierProvider>());

    const fs::path artifacts = tests::Artifacts();
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            app.RunFrame();
        }
    };
    const auto shoot = [&](const std::string& name) {
        frames(30);
        const auto error = app.SaveScreenshot(artifacts / ("settings_area_" + name + ".png"));
        EXPECT_FALSE(error.has_value()) << *error;
    };

    auto controller =
        container.Resolve<engine::container::IFactory<ISettingsController>>()->Create();
    auto initialize = controller->Initialize(SettingsPayload(true), {});
    frames(10);
    ASSERT_TRUE(initialize.IsCompleted() && !initialize.IsFaulted());
    auto notifier = container.Resolve<states::ISettingsChangeNotifier>();
    auto open = controller->Open({});
    shoot("main");
    notifier->RequestAboutScreen();
    shoot("about");
    notifier->RequestPrivacySettingsScreen();
    shoot("privacy");
    notifier->RequestAdsPreferencesScreen();
    shoot("ads_preferences");
    notifier->RequestPrivacySettingsScreen();
    frames(30);
    auto& deleteButton = *main.ForegroundContainer().Find("SettingsPrivacy/Card/Rows/DeleteData");
    deleteButton.GetComponent<engine::ui::Button>()->OnClick.Raise();
    shoot("delete_my_data_popup");
    EXPECT_TRUE(fs::file_size(artifacts / "settings_area_main.png") > 0);

    notifier->RequestClose();
    frames(30);
    EXPECT_TRUE(open.IsCompleted());
    controller->Dispose();
    controller.reset();
    frames(2);
    app.RemoveFrameUpdater(tweens);
}

}  // namespace
}  // namespace quendle::settings
