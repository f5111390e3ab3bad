/*
 * Walks the settings area through its pages in a headless app and saves a picture at each stop.
 * The controller is initialized and opened once; after that the pages are switched through the
 * change notifier resolved from the same container, and the delete popup is raised by a click on a
 * button in the node tree. Frames are pumped between steps so that pending work can proceed, and
 * closing must complete the task that opening returned.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/asset_provider/CatalogAssetProvider.h"
#include "core_game/user/UserDataProvider.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/container/IFactory.h"
#include "engine/ui/Button.h"
#include "settings/ISettingsController.h"
#include "settings/states/ISettingsChangeNotifier.h"
#include "support/Artifacts.h"
#include "support/FakeDevice.h"
#include "support/MainCanvasFixture.h"
#include "support/MemoryStorage.h"
#include "support/ScreenshotApp.h"
#include "support/SettingsTestScene.h"

namespace quendle::settings {
namespace {

namespace fs = std::filesystem;

/// Every page of the settings area and the delete popup drawn headless, as a player sees them,
/// into build/<preset>/artifacts/settings_area_*.png for a look.
TEST(SettingsScreenshots, EveryPageAndTheDeletePopupAreDrawn) {
    tests::ScreenshotApp shots("settings_area_");
    auto catalog =
        std::make_shared<engine::assets::AssetCatalog>(fs::path(QUENDLE_SOURCE_DIR) / "assets");
    const tests::MainCanvasFixture mainCanvas(shots.App().GetScene());
    const main::ui::MainCanvas& main = mainCanvas.Canvas();

    engine::container::DiContainer container;
    // The event system belongs to the app, so it is passed as a shared_ptr with an empty owner
    // that never deletes it. That needs the app to outlive the container, which holds because
    // shots is declared first and so destroyed last.
    testing::InstallSettingsArea(container, catalog, mainCanvas.Container(),
                                 mainCanvas.PopupContainer(), std::make_shared<tests::FakeDevice>(),
                                 std::make_shared<testing::FakeSoundSettings>(),
                                 std::make_shared<testing::FakeAdsIdentifierProvider>(),
                                 std::make_shared<tests::FakeThemeService>(),
                                 std::shared_ptr<engine::ui::EventSystem>(
                                     std::shared_ptr<void>(), &shots.App().GetEventSystem()));
    // User data is initialized and bound before the controller is resolved and created below.
    auto progress = std::make_shared<core_game::user::UserDataProvider>(
        std::make_shared<tests::MemoryStorage>());
    progress->Initialize({});
    container.Bind<core_game::user::IUserDataProvider>().FromInstance(progress);

    auto controller =
        container.Resolve<engine::container::IFactory<ISettingsController>>()->Create();
    auto initialize = controller->Initialize(SettingsPayload(true), {});
    shots.Frames(10);
    // Ten frames must be enough for initialization to finish; a fault here ends the test, since
    // the later steps need a working controller.
    ASSERT_TRUE(initialize.IsCompleted() && !initialize.IsFaulted());
    auto notifier = container.Resolve<states::ISettingsChangeNotifier>();
    // The task is kept instead of waited on: its completion is checked only after RequestClose.
    auto open = controller->Open({});
    shots.Shoot("main");
    notifier->RequestStatisticsScreen();
    shots.Shoot("statistics");
    notifier->RequestMainScreen();
    shots.Frames(30);
    notifier->RequestAboutScreen();
    shots.Shoot("about");
    notifier->RequestPrivacySettingsScreen();
    shots.Shoot("privacy");
    notifier->RequestAdsPreferencesScreen();
    shots.Shoot("ads_preferences");
    notifier->RequestPrivacySettingsScreen();
    shots.Frames(30);
    // The path must match the node names under the foreground container, because the result is
    // dereferenced at once.
    auto& deleteButton = *main.ForegroundContainer().Find("SettingsPrivacy/Card/Rows/DeleteData");
    deleteButton.GetComponent<engine::ui::Button>()->OnClick.Raise();
    shots.Shoot("delete_my_data_popup");
    // Only the main page's file is checked, by the name made of the prefix and the shot's name;
    // file_size throws if it is missing.
    EXPECT_TRUE(fs::file_size(tests::Artifacts() / "settings_area_main.png") > 0);

    notifier->RequestClose();
    shots.Frames(30);
    EXPECT_TRUE(open.IsCompleted());
    // The controller is disposed and released while the app and canvas still exist, and two more
    // frames run without it.
    controller->Dispose();
    controller.reset();
    shots.Frames(2);
}

}  // namespace
}  // namespace quendle::settings
