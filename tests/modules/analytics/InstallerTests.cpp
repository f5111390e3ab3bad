/*
 * Wires the analytics installers to fake SDKs and checks the result through the resolved objects.
 * The first test hands the installers to a project context, runs it, then sends two events and
 * looks at what reached the fakes. The second reads just the placement data of the module
 * installers and needs no container.
 */
#include <gtest/gtest.h>

#include <memory>

#include "FakeSdks.h"
#include "engine/container/DiContainer.h"
#include "engine/container/ProjectContext.h"
#include "logger/ILogger.h"
#include "modules/analytics/installers/AnalyticsInstaller.h"
#include "modules/analytics/installers/AnalyticsServiceInstaller.h"
#include "modules/analytics/installers/AppsflyerAnalyticsInstaller.h"
#include "modules/analytics/installers/FirebaseAnalyticsInstaller.h"
#include "support/RecordingLogger.h"

namespace {

using namespace quendle::modules::analytics;
using namespace quendle::modules::analytics::installers;
using quendle::engine::container::DiContainer;
using quendle::engine::container::IInstaller;
using quendle::engine::container::ProjectContext;
using quendle::tests::FakeAnalyticsSdk;
using quendle::tests::FakeAttributionSdk;
using quendle::tests::RecordingLogger;

// What the rest of the application provides: the logger and the two SDKs.
class PlatformInstaller final : public IInstaller {
public:
    void InstallBindings(DiContainer& container) override {
        container.Bind<quendle::logger::ILogger>().FromInstance(logger);
        container.Bind<quendle::sdk::attribution::IAttributionSdk>().FromInstance(attribution);
        container.Bind<quendle::sdk::analytics::IAnalyticsSdk>().FromInstance(analytics);
    }

    // The fakes are public members so that a test can keep its own pointer to the same objects the
    // container hands out.
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<FakeAttributionSdk> attribution = std::make_shared<FakeAttributionSdk>();
    std::shared_ptr<FakeAnalyticsSdk> analytics = std::make_shared<FakeAnalyticsSdk>();
};

TEST(AnalyticsInstallersTest, TheProjectContextWiresTheServiceToBothSinksAndTheGamesBuilders) {
    ProjectContext project;
    auto platform = std::make_unique<PlatformInstaller>();
    // These copies must be taken before the move below, which leaves platform null. They share
    // ownership with the container, so the events the sinks send can be read here.
    auto attribution = platform->attribution;
    auto analytics = platform->analytics;
    project.AddInstaller(std::move(platform));
    project.AddInstaller(std::make_unique<AnalyticsInstaller>());
    project.AddModuleInstaller(std::make_unique<AnalyticsServiceInstaller>());
    project.AddModuleInstaller(std::make_unique<AppsflyerAnalyticsInstaller>());
    project.AddModuleInstaller(std::make_unique<FirebaseAnalyticsInstaller>());
    project.Run();

    DiContainer& container = project.Container();
    auto service = container.Resolve<IAnalyticsService>();
    auto tracker = container.Resolve<IAdsAnalyticsTracker>();
    // Pointers to two interfaces of one object can hold different addresses. Casting both down to
    // the concrete class first makes the comparison one of identity: one service behind both
    // interfaces.
    EXPECT_EQ(static_cast<void*>(dynamic_cast<AnalyticsService*>(service.get())),
              static_cast<void*>(dynamic_cast<AnalyticsService*>(tracker.get())));
    EXPECT_EQ(container.ResolveAll<IAnalyticsElement>().size(), 2U);

    tracker->TrackBannerNeeded("menu");
    container.Resolve<LevelAnalytics>()->SendFinishLevelEvent(false, AnalyticsLevelType::Standart,
                                                              0, "0", 5);
    // Resolving twice gives the same pointer, so the container keeps a single builder.
    EXPECT_EQ(container.Resolve<LoginAnalytics>(), container.Resolve<LoginAnalytics>());
    // Both events reach the attribution fake in sending order, so the level event is at index 1.
    // The analytics fake gets just the banner event.
    ASSERT_EQ(attribution->sent.size(), 2U);
    EXPECT_EQ(attribution->sent[1].name, "g_finish_level");
    ASSERT_EQ(analytics->logged.size(), 1U);
    EXPECT_EQ(analytics->logged[0].name, "banner_needed");
}

TEST(AnalyticsInstallersTest, ModuleInstallersGoToTheProjectContextAfterTheAttributionStartUp) {
    const AnalyticsServiceInstaller service;
    const AppsflyerAnalyticsInstaller attribution;
    const FirebaseAnalyticsInstaller firebase;
    // The installers have three different types, and a braced list in a range-for needs a single
    // element type, hence the casts to the base class.
    for (const quendle::engine::container::ModuleInstaller* installer :
         {static_cast<const quendle::engine::container::ModuleInstaller*>(&service),
          static_cast<const quendle::engine::container::ModuleInstaller*>(&attribution),
          static_cast<const quendle::engine::container::ModuleInstaller*>(&firebase)}) {
        EXPECT_TRUE(installer->IsInstallOnProjectContext());
        EXPECT_EQ(installer->Order(), 1);
    }
}

}  // namespace
