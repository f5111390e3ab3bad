/*
 * Installs the application-events system and the session tracker into one container and raises the
 * pause and focus events an app loop would raise. A notification passes from the event through the
 * listener component in the scene and the invoker to the session service, which writes the count
 * to the preference store. The scene and the store must be bound before the services are resolved.
 * Further tests cover a listener template that lacks its component and the destruction of the
 * listener's node.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/container/DiContainer.h"
#include "engine/events/Event.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scene.h"
#include "support/AsyncTestFixture.h"
#include "support/TempFolder.h"
#include "utils/application_events/ObjectEventsListener.h"
#include "utils/application_events/installers/ApplicationEventSystemInstaller.h"
#include "utils/session_tracker/installers/SessionTrackerInstaller.h"

namespace {

using namespace quendle::utils;
using quendle::engine::container::DiContainer;
using quendle::engine::container::IDisposable;
using quendle::engine::events::Event;
using quendle::engine::prefs::IPreferenceStore;
using quendle::engine::prefs::PreferenceStore;
using quendle::engine::scene::Scene;
using quendle::tests::TempFolder;

// The platform's lifecycle events (the app loop's OnPause and OnFocus) reach the session count
// through the installed application-events system.
class SessionInstallersTest : public quendle::engine::async::testing::AsyncTest {
protected:
    // Declared before the store, whose initializer asks for the folder's path. Members are
    // destroyed in reverse order, so the folder also outlives the fixture's hold on the store.
    TempFolder data;
    Event<bool> onPause;
    Event<bool> onFocus;
    std::shared_ptr<Scene> scene = std::make_shared<Scene>();
    std::shared_ptr<PreferenceStore> store =
        std::make_shared<PreferenceStore>(data.Path() / "prefs.json");
};

TEST_F(SessionInstallersTest, TheAppLoopsNotificationsReachTheSessionCounter) {
    {
        // Lives in an inner scope so that its destruction, and the disposal that comes with it,
        // happens while the fixture's events and store still exist.
        DiContainer container;
        container.Bind<Scene>().FromInstance(scene);
        container.Bind<IPreferenceStore>().FromInstance(store);
        container.Install<application_events::installers::ApplicationEventSystemInstaller>(onPause,
                                                                                           onFocus);
        container.Install<session_tracker::installers::SessionTrackerInstaller>();

        auto sessions = container.Resolve<session_tracker::ISessionService>();
        // A second resolve gives the same service, so the count is not split between instances.
        EXPECT_EQ(container.Resolve<session_tracker::ISessionService>(), sessions);
        sessions->Initialize();
        onPause.Raise(true);
        EXPECT_EQ(store->GetInt("SessionCountKey"), 1);
        // Gaining focus alone is enough to return from the background, without a matching end of
        // the pause, and it opens session 2.
        onFocus.Raise(true);
        EXPECT_EQ(sessions->SessionNumber(), 2);

        auto* node = scene->Find("ApplicationEventsListener");
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(node->IsPersistent());
        EXPECT_NE(node->GetComponent<application_events::ObjectEventsListener>(), nullptr);
        // The single disposable is what ends the listening when the container goes.
        EXPECT_EQ(container.ResolveAll<IDisposable>().size(), 1U);
    }
    // The container disposed the invoker: nothing listens any more.
    onPause.Raise(true);
    // Session 2 was in front when the container went. Had the tracker still been listening, this
    // pause would have stored 2.
    EXPECT_EQ(store->GetInt("SessionCountKey"), 1);
}

TEST_F(SessionInstallersTest, ATemplateWithoutTheComponentIsAWiringFault) {
    DiContainer container;
    container.Bind<Scene>().FromInstance(scene);
    container.Install<application_events::installers::ApplicationEventSystemInstaller>(
        onPause, onFocus, [] { return std::make_unique<quendle::engine::scene::Node>("Empty"); });
    // Installing does not throw. The template is only made, and the missing component only
    // noticed, when the listener is resolved.
    EXPECT_THROW(container.Resolve<application_events::IObjectEventsListener>(),
                 quendle::engine::container::ContainerException);
}

TEST_F(SessionInstallersTest, TheComponentStopsListeningWhenItsObjectIsDestroyed) {
    auto& node = scene->CreateRoot("Listener");
    auto& listener = node.AddComponent<application_events::ObjectEventsListener>();
    listener.ListenTo(onPause, onFocus);
    int raised = 0;
    auto subscription = listener.ApplicationFocus().SubscribeScoped([&](bool) { ++raised; });
    onFocus.Raise(false);
    EXPECT_EQ(raised, 1);
    scene->DestroyImmediate(node);
    // The test's own subscription is on the listener's event, not on this one, so it cannot keep
    // the count of subscribers above zero.
    EXPECT_FALSE(onFocus.HasSubscribers());
}

}  // namespace
