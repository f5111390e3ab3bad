/*
 * Checks the slot that holds the current screen, and the disposables used with it. Attach puts a
 * component or a wrapper in the container and returns an attachment whose Dispose empties the
 * slot. The tests use a real scene, where Destroy marks a node and FlushDestroyed removes it, so
 * they also show what the container returns once its object is gone. Disposing twice, or after the
 * target has gone, must do no harm.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "utils/instance_container/Disposable.h"
#include "utils/instance_container/InstanceContainer.h"
#include "utils/instance_container/SceneObjectDisposable.h"
#include "utils/instance_container/ScreenWrapper.h"

namespace quendle::utils::instance_container {
namespace {

using engine::scene::Node;
using engine::scene::Scene;

struct MainCanvas : engine::scene::Component {};
struct FrameScreen : engine::scene::Component {};
struct AboutScreen : engine::scene::Component {};
using AboutWrapper = ScreenWrapper<AboutScreen, FrameScreen>;

class InstanceContainerTest : public ::testing::Test {
protected:
    // Must stay the first member: members are initialised in declaration order, and the references
    // below point into this scene.
    Scene scene;
    Node& root = scene.CreateRoot("MainCanvas");
    MainCanvas& first = root.AddComponent<MainCanvas>();
    // Sits on a child node of its own, so a test can destroy it while the root and `first` live
    // on.
    MainCanvas& second = root.CreateChild("Other").AddComponent<MainCanvas>();
};

TEST_F(InstanceContainerTest, AttachFillsTheSlotAndDisposingTheAttachmentEmptiesIt) {
    InstanceContainer<MainCanvas> container;
    EXPECT_EQ(container.Instance(), nullptr);
    std::unique_ptr<Disposable> attachment = container.Attach(first);
    EXPECT_EQ(container.Instance(), &first);
    attachment->Dispose();
    EXPECT_EQ(container.Instance(), nullptr);
    attachment->Dispose();  // again: still empty, no fault
    EXPECT_EQ(container.Instance(), nullptr);
}

TEST_F(InstanceContainerTest, DisposingAnEarlierAttachmentEmptiesTheSlotEvenAfterALaterAttach) {
    InstanceContainer<MainCanvas> container;
    auto a = container.Attach(first);
    // Replaces what the slot holds while `a` is still undisposed, so two attachments now refer to
    // one slot.
    auto b = container.Attach(second);
    EXPECT_EQ(container.Instance(), &second);
    a->Dispose();
    EXPECT_EQ(container.Instance(), nullptr) << "the slot is emptied, whatever it holds";
}

TEST_F(InstanceContainerTest, DisposingTheContainerForgetsTheObjectWithoutDestroyingIt) {
    auto container = std::make_unique<InstanceContainer<MainCanvas>>();
    auto attachment = container->Attach(first);
    container->Dispose();
    EXPECT_EQ(container->Instance(), nullptr);
    EXPECT_TRUE(first.IsAlive());
    // Would carry out a destruction that was still pending, so the check after it shows that the
    // root was not marked either.
    scene.FlushDestroyed();
    EXPECT_TRUE(root.IsAlive());
    container.reset();
    attachment->Dispose();  // outlives the container harmlessly
}

TEST_F(InstanceContainerTest, AScreenObjectDestroyedElsewhereReadsAsNone) {
    InstanceContainer<MainCanvas> container;
    auto attachment = container.Attach(second);
    // Removes the node that carries `second` without telling the container or the attachment, so
    // the container has to notice by itself.
    scene.Destroy(*root.Find("Other"));
    scene.FlushDestroyed();
    EXPECT_EQ(container.Instance(), nullptr);
}

TEST_F(InstanceContainerTest, AScreenWrapperIsHeldAsAValueOverItsTwoComponents) {
    Node& page = root.CreateChild("SettingsAbout");
    auto& frame = page.AddComponent<FrameScreen>();
    auto& about = page.AddComponent<AboutScreen>();
    InstanceContainer<AboutWrapper> container;
    // The wrapper is a temporary, so the container must keep a copy. A pointer to it would dangle
    // after this statement.
    auto attachment = container.Attach(AboutWrapper(frame, about));
    ASSERT_NE(container.Instance(), nullptr);
    EXPECT_EQ(&container.Instance()->GeneralScreenComponent(), &frame);
    EXPECT_EQ(&container.Instance()->Screen(), &about);

    scene.Destroy(page);
    scene.FlushDestroyed();
    ASSERT_NE(container.Instance(), nullptr) << "the copy stays until the owner detaches it";
    // A plain component reads as null once destroyed, but a wrapper stays in the slot. Callers
    // must therefore ask IsAlive before Screen, which throws when the components are gone.
    EXPECT_FALSE(container.Instance()->IsAlive());
    EXPECT_THROW(container.Instance()->Screen(), std::logic_error);
    attachment->Dispose();
    EXPECT_EQ(container.Instance(), nullptr);
}

TEST(DisposableTest, RunsItsActionOnEveryDispose) {
    int runs = 0;
    Disposable disposable([&runs] { ++runs; });
    disposable.Dispose();
    disposable.Dispose();
    // There is no run-once guard, so an action that must not repeat has to see to that itself.
    EXPECT_EQ(runs, 2);
    // Made without an action, so Dispose has nothing to run and must simply return.
    Disposable nothing;
    nothing.Dispose();
}

TEST_F(InstanceContainerTest, ASceneObjectDisposableDestroysItsScreenAtTheEndOfTheFrame) {
    Node& screen = root.CreateChild("CoreGameScreen");
    screen.CreateChild("Keyboard");
    SceneObjectDisposable disposable(screen);
    disposable.Dispose();
    // Until the flush the node is only marked, so it can still be queried here.
    EXPECT_TRUE(screen.IsPendingDestroy());
    disposable.Dispose();  // twice is harmless
    scene.FlushDestroyed();
    EXPECT_EQ(root.Find("CoreGameScreen"), nullptr);
    // The node has been removed by now, so the disposable must detect that and not act on a stale
    // reference.
    disposable.Dispose();  // and after it is gone

    auto detached = std::make_unique<Node>("Detached");
    SceneObjectDisposable notInScene(*detached);
    notInScene.Dispose();  // a node outside any scene belongs to its unique_ptr
    EXPECT_TRUE(detached->IsAlive());
}

}  // namespace
}  // namespace quendle::utils::instance_container
