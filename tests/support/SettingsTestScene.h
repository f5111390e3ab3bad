/*
 * Sets up the settings area for tests: small fakes for the services it depends on, a function that
 * binds them in a container and runs the installers, and a fixture that does both over a real
 * scene. The fixture keeps its fakes as members and hands the same objects to the container, so a
 * test can change a fake and see the effect in the installed services, or read back what they did
 * to it. The container is built after the scene and goes before it.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/advertising_identifier/IAdsIdentifierProvider.h"
#include "common/asset_provider/CatalogAssetProvider.h"
#include "common/asset_provider/IAssetProvider.h"
#include "common/generic_popup/GenericPopupInstaller.h"
#include "common/generic_popup/IPopupContainer.h"
#include "core_game/line_sums/ILineSumSettings.h"
#include "core_game/sound/ISoundSettings.h"
#include "core_game/statistics/IStatisticsService.h"
#include "core_game/statistics/StatisticsService.h"
#include "core_game/user/IUserDataProvider.h"
#include "core_game/user/UserDataProvider.h"
#include "engine/assets/IAssetCatalog.h"
#include "engine/container/DiContainer.h"
#include "engine/device/IDeviceInfo.h"
#include "engine/ui/EventSystem.h"
#include "logger/ILogger.h"
#include "logger/LogLevel.h"
#include "main/ui/MainCanvas.h"
#include "runtime_state_machine/installers/RuntimeStateMachineInstaller.h"
#include "settings/SettingsInstaller.h"
#include "support/FakeDevice.h"
#include "support/FakeThemeService.h"
#include "support/MemoryStorage.h"
#include "support/RecordingLogger.h"
#include "support/ScreenAssetsTest.h"
#include "utils/instance_container/IInstanceContainer.h"

namespace quendle::testing {

// Sound switch held in memory, on by default.
class FakeSoundSettings final : public core_game::sound::ISoundSettings {
public:
    bool IsSoundOn() const override { return on; }
    void SetSoundOn(bool value) override {
        on = value;
        // Counts calls, not differences: setting the value it already has adds one as well.
        ++changes;
    }
    bool on = true;
    int changes = 0;
};

// Line sums switch held in memory, off by default, with a real event that listeners can subscribe
// to.
class FakeLineSumSettings final : public core_game::line_sums::ILineSumSettings {
public:
    bool AreLineSumsOn() const override { return on; }
    void SetLineSumsOn(bool value) override {
        // Setting the same value again raises nothing. The new value is stored before the event
        // goes out, so a listener that asks `AreLineSumsOn` gets the value it was told.
        if (value != on) {
            on = value;
            changed.Raise(value);
        }
    }
    engine::events::Event<bool>& Changed() override { return changed; }

    bool on = false;
    engine::events::Event<bool> changed;
};

// A test can switch only `enabled`; the identifier has no setter and does not depend on the
// switch.
class FakeAdsIdentifierProvider final
    : public common::advertising_identifier::IAdsIdentifierProvider {
public:
    bool IsEnabled() override { return enabled; }
    const std::string& AdsId() const override { return _id; }
    bool enabled = true;

private:
    std::string _id;
};

/// The settings area's services in `container`, as the application composes them, over the
/// game's assets `catalog`, the main canvas `mainCanvas` and the popups' place `popups`; its
/// lines are not looked at.
inline void InstallSettingsArea(
    engine::container::DiContainer& container,
    std::shared_ptr<engine::assets::IAssetCatalog> catalog,
    std::shared_ptr<utils::instance_container::IInstanceContainer<main::ui::MainCanvas>> mainCanvas,
    std::shared_ptr<common::generic_popup::IPopupContainer> popups,
    std::shared_ptr<engine::device::IDeviceInfo> device,
    std::shared_ptr<core_game::sound::ISoundSettings> sound,
    std::shared_ptr<common::advertising_identifier::IAdsIdentifierProvider> adsIdentifier,
    std::shared_ptr<settings::theme::IThemeService> themes =
        std::make_shared<tests::FakeThemeService>(),
    std::shared_ptr<engine::ui::EventSystem> events = nullptr,
    std::shared_ptr<core_game::line_sums::ILineSumSettings> lineSums =
        std::make_shared<FakeLineSumSettings>(),
    std::shared_ptr<core_game::statistics::IStatisticsService> statistics = nullptr,
    std::shared_ptr<core_game::user::IUserDataProvider> progress = nullptr) {
    // With no statistics given, the service gets a memory storage of its own, so nothing carries
    // over from one call to the next. The default themes and line sums are likewise made anew for
    // each call, as default arguments are evaluated every time.
    if (!statistics) {
        statistics = std::make_shared<core_game::statistics::StatisticsService>(
            std::make_shared<tests::MemoryStorage>(),
            std::make_shared<tests::RecordingLogger>(logger::LogLevel::None));
    }
    // At `LogLevel::None` the logger reports every level as disabled, so callers that ask first
    // can skip formatting their lines.
    container.Bind<logger::ILogger>().FromInstance(
        std::make_shared<tests::RecordingLogger>(logger::LogLevel::None));
    container.Bind<engine::assets::IAssetCatalog>().FromInstance(std::move(catalog));
    // Bound by type, unlike the ready-made instances around it: the container has to build the
    // provider, whose constructor takes a catalog such as the one bound above.
    container.Bind<common::asset_provider::IAssetProvider>()
        .To<common::asset_provider::CatalogAssetProvider>()
        .AsTransient();
    container.Bind<utils::instance_container::IInstanceContainer<main::ui::MainCanvas>>()
        .FromInstance(std::move(mainCanvas));
    container.Bind<common::generic_popup::IPopupContainer>().FromInstance(std::move(popups));
    container.Bind<engine::device::IDeviceInfo>().FromInstance(std::move(device));
    container.Bind<core_game::sound::ISoundSettings>().FromInstance(std::move(sound));
    container.Bind<settings::theme::IThemeService>().FromInstance(std::move(themes));
    // The event system only when given: a suite that drives its own binds it.
    if (events) {
        container.Bind<engine::ui::EventSystem>().FromInstance(std::move(events));
    }
    container.Bind<core_game::line_sums::ILineSumSettings>().FromInstance(std::move(lineSums));
    container.Bind<core_game::statistics::IStatisticsService>().FromInstance(std::move(statistics));
    // The progress only when given: a suite whose states need more of it binds its own.
    if (progress) {
        container.Bind<core_game::user::IUserDataProvider>().FromInstance(std::move(progress));
    }
    container.Bind<common::advertising_identifier::IAdsIdentifierProvider>().FromInstance(
        std::move(adsIdentifier));
    // The installers come after the bindings, so a service that one of them looks up while
    // installing is already there.
    container.Install<runtime_state_machine::installers::RuntimeStateMachineInstaller>();
    container.Install<common::generic_popup::GenericPopupInstaller>();
    container.Install<settings::SettingsInstaller>();
}

/// The settings area's services in a container, as the application composes them, over the
/// game's assets and a scene with the main canvas.
class SettingsContainerTest : public ScreenAssetsTest {
protected:
    void SetUp() override {
        // Must come first: it creates the catalog, the event system and the canvas with its
        // containers that are passed on below.
        ScreenAssetsTest::SetUp();
        container = std::make_unique<engine::container::DiContainer>();
        // The event system belongs to the base fixture's unique_ptr, so it is passed as a
        // shared_ptr with an empty owner: it points to the object but never deletes it. It still
        // tests as true, so `InstallSettingsArea` binds it. No progress is passed, which leaves
        // `IUserDataProvider` for the suite to bind.
        InstallSettingsArea(
            *container, catalog, mainCanvasContainer, popupContainer, device, sound, adsIdentifier,
            themes, std::shared_ptr<engine::ui::EventSystem>(std::shared_ptr<void>(), events.get()),
            lineSums, statistics);
    }

    void TearDown() override {
        // The container goes while the scene and the event system are still alive, because it
        // holds a pointer to the latter that does not keep it alive.
        container.reset();
        // One more frame carries out the destruction that was deferred when the container went; it
        // needs the clock, the tweens and the scene, which the base takes down next.
        Frame();
        ScreenAssetsTest::TearDown();
    }

    std::shared_ptr<tests::FakeDevice> device = std::make_shared<tests::FakeDevice>();
    std::shared_ptr<FakeSoundSettings> sound = std::make_shared<FakeSoundSettings>();
    std::shared_ptr<tests::FakeThemeService> themes = std::make_shared<tests::FakeThemeService>();
    std::shared_ptr<FakeAdsIdentifierProvider> adsIdentifier =
        std::make_shared<FakeAdsIdentifierProvider>();
    std::shared_ptr<FakeLineSumSettings> lineSums = std::make_shared<FakeLineSumSettings>();
    // Declared before `statistics`, whose initialiser reads it; members are initialised in order
    // of declaration. A test can look here for what the service stored.
    std::shared_ptr<tests::MemoryStorage> statisticsStorage =
        std::make_shared<tests::MemoryStorage>();
    // Passed to the container explicitly, so the fallback in `InstallSettingsArea` is not used and
    // the test shares this instance with the installed services.
    std::shared_ptr<core_game::statistics::StatisticsService> statistics =
        std::make_shared<core_game::statistics::StatisticsService>(
            statisticsStorage, std::make_shared<tests::RecordingLogger>(logger::LogLevel::None));
    std::unique_ptr<engine::container::DiContainer> container;
};

}  // namespace quendle::testing
