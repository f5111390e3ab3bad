/*
 * Checks when a scene calls its components' lifecycle methods: recorders append tagged entries to
 * one shared log, which is compared with an exact list, so a missing, extra or misplaced call
 * fails. Most tests build nodes on the fixture's scene, clear the log to drop the setup's entries,
 * then drive the scene with Frame(). Some hook into a recorder's Update to change the tree or
 * other components in the middle of the phase.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneTreeError.h"

namespace quendle::engine::scene {
namespace {

using Log = std::vector<std::string>;

/// Writes every lifecycle call, prefixed with its tag, into a shared log.
class Recorder : public Component {
public:
    // The log is kept by reference and must outlive the recorder, since OnDisable and OnDestroy
    // still write to it when a scene is torn down.
    Recorder(Log& log, std::string tag) : _log(log), _tag(std::move(tag)) {}

    // Called after the ".Update" entry is written, so whatever it triggers is logged behind that
    // entry. Tests capture their locals by reference here, so no frame may run once the test body
    // has returned.
    std::function<void()> onUpdate;

protected:
    void Awake() override { _log.push_back(_tag + ".Awake"); }
    void OnEnable() override { _log.push_back(_tag + ".OnEnable"); }
    void Start() override { _log.push_back(_tag + ".Start"); }
    void Update(const FrameTime&) override {
        _log.push_back(_tag + ".Update");
        if (onUpdate) {
            onUpdate();
        }
    }
    void OnDisable() override { _log.push_back(_tag + ".OnDisable"); }
    void OnDestroy() override { _log.push_back(_tag + ".OnDestroy"); }

private:
    Log& _log;
    std::string _tag;
};

class SceneLifecycle : public ::testing::Test {
protected:
    Log log;  // declared first: the scene's teardown still writes into it
    Scene scene;

    // Flushing comes after the update, so what a hook marks for destruction is gone by the time
    // Frame() returns, with its OnDestroy at the end of that frame's log.
    void Frame() {
        scene.Update({});
        scene.FlushDestroyed();
    }
};

TEST_F(SceneLifecycle, BuildingADetachedTreeRunsNothingUntilItIsAttached) {
    auto root = std::make_unique<Node>("Screen");
    root->AddComponent<Recorder>(log, "screen");
    auto& child = root->CreateChild("Button");
    child.AddComponent<Recorder>(log, "button");
    EXPECT_TRUE(log.empty());

    scene.AddRoot(std::move(root));
    // The parent comes first, and each component gets both of its calls before the next one is
    // woken.
    EXPECT_EQ(log, (Log{"screen.Awake", "screen.OnEnable", "button.Awake", "button.OnEnable"}));
}

TEST_F(SceneLifecycle, StartRunsOnceBeforeTheFirstUpdateThenUpdateEveryFrame) {
    Node& node = scene.CreateRoot("A");
    node.AddComponent<Recorder>(log, "a");
    // The node is already active in a scene, so adding the component ran Awake and OnEnable; only
    // the frame's calls are of interest here.
    log.clear();
    EXPECT_TRUE(scene.IsFrameRequested()) << "a component waiting for Start keeps the loop awake";

    Frame();
    Frame();
    EXPECT_EQ(log, (Log{"a.Start", "a.Update", "a.Update"}));
}

TEST_F(SceneLifecycle, ComponentAddedDuringUpdateStartsInTheNextFrame) {
    Node& node = scene.CreateRoot("A");
    auto& a = node.AddComponent<Recorder>(log, "a");
    // Without this flag each later Update of a would add another recorder, and the second frame's
    // log would hold a further Awake and OnEnable.
    bool added = false;
    a.onUpdate = [&] {
        if (!added) {
            added = true;
            node.AddComponent<Recorder>(log, "b");
        }
    };
    Frame();
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "b.Awake", "b.OnEnable"}));
    log.clear();
    Frame();
    // Starts form a phase of their own ahead of the updates: b.Start comes before a.Update
    // although a stands first on the node.
    EXPECT_EQ(log, (Log{"b.Start", "a.Update", "b.Update"}));
}

// Start and Update go in tree order (depth-first in sibling order, a node before its children,
// the current scene's roots before the persistent ones), whatever order the components were
// enabled in, and the order follows the tree when it is rearranged.
TEST_F(SceneLifecycle, StartsAndUpdatesFollowTheTreeOrderAsTheTreeChanges) {
    // Created before R, so P leads the roots until DontDestroyOnLoad puts it behind them.
    Node& persistent = scene.CreateRoot("P");
    Node& root = scene.CreateRoot("R");
    Node& a = root.CreateChild("A");
    Node& b = root.CreateChild("B");
    Node& c = root.CreateChild("C");
    // Components are enabled in the order C, A, P, B, R, which matches no part of the expected
    // tree order, so a list kept in order of enabling would fail.
    for (Node* node : {&c, &a, &persistent, &b, &root}) {
        node->AddComponent<Recorder>(log, node->Name());
    }
    log.clear();
    Frame();
    EXPECT_EQ(log, (Log{"P.Start", "R.Start", "A.Start", "B.Start", "C.Start", "P.Update",
                        "R.Update", "A.Update", "B.Update", "C.Update"}));

    // Runs one frame and returns a copy of its log. Clearing first drops what the rearrangement
    // itself logged, such as the Awake and OnEnable of newly added components.
    const auto updates = [&] {
        log.clear();
        Frame();
        return log;
    };
    c.SetAsFirstSibling();
    EXPECT_EQ(updates(), (Log{"P.Update", "R.Update", "C.Update", "A.Update", "B.Update"}));
    // A leaves its place among R's children and now follows its new parent B, so C, A, B becomes
    // C, B, A.
    a.SetParent(&b);
    EXPECT_EQ(updates(), (Log{"P.Update", "R.Update", "C.Update", "B.Update", "A.Update"}));
    scene.DontDestroyOnLoad(persistent);
    EXPECT_EQ(updates(), (Log{"R.Update", "C.Update", "B.Update", "A.Update", "P.Update"}));
    // B2 is enabled before D, yet D starts first because its parent C precedes B. On the shared
    // node, B2 updates after the older component and before the child A.
    b.AddComponent<Recorder>(log, "B2");
    Node& d = c.CreateChild("D");
    d.AddComponent<Recorder>(log, "D");
    EXPECT_EQ(updates(), (Log{"D.Start", "B2.Start", "R.Update", "C.Update", "D.Update", "B.Update",
                              "B2.Update", "A.Update", "P.Update"}))
        << "started in tree order, not in the order enabled";
}

// Overrides nothing, so it stands for a component without an Update of its own.
class Plain : public Component {};

// Only what has an Update of its own stays in the frame's list: a component without one leaves
// after its first frame, and one that is disabled, deactivated or destroyed leaves at once.
TEST_F(SceneLifecycle, OnlyComponentsWithAnUpdateOfTheirOwnAreCalledEveryFrame) {
    Node& screen = scene.CreateRoot("Screen");
    for (int i = 0; i < 50; ++i) {
        screen.CreateChild("Plain" + std::to_string(i)).AddComponent<Plain>();
    }
    Node& animated = screen.CreateChild("Animated");
    auto& recorder = animated.AddComponent<Recorder>(log, "r");
    // Before this frame 51 components are enabled; after it only the recorder is left in the list.
    Frame();
    EXPECT_EQ(scene.UpdatingCount(), 1U);

    // The count is read without a frame in between, which shows that disabling removes the
    // component at once and not at the next update.
    recorder.SetEnabled(false);
    EXPECT_EQ(scene.UpdatingCount(), 0U);
    recorder.SetEnabled(true);
    animated.SetActive(false);
    EXPECT_EQ(scene.UpdatingCount(), 0U);
    animated.SetActive(true);
    screen.CreateChild("Late").AddComponent<Plain>();
    Frame();
    EXPECT_EQ(scene.UpdatingCount(), 1U);

    log.clear();
    scene.Destroy(recorder);
    Frame();
    EXPECT_EQ(scene.UpdatingCount(), 0U);
    EXPECT_EQ(log, (Log{"r.OnDisable", "r.OnDestroy"})) << "no Update once pending destruction";
    // A further frame must add nothing, so the log keeps its two entries.
    Frame();
    EXPECT_EQ(log.size(), 2U);
}

// What an earlier component does in the same phase is seen by the later ones: one disabled or
// destroyed there is not updated, and one disabled and enabled again starts only once.
TEST_F(SceneLifecycle, ALaterComponentSeesWhatAnEarlierOneDidInTheSamePhase) {
    Node& root = scene.CreateRoot("Root");
    auto& first = root.CreateChild("First").AddComponent<Recorder>(log, "first");
    Node& secondNode = root.CreateChild("Second");
    auto& second = secondNode.AddComponent<Recorder>(log, "second");
    auto& third = root.CreateChild("Third").AddComponent<Recorder>(log, "third");
    // Gets every Start out of the way while no hook is set, so the later logs hold only what the
    // hook causes.
    Frame();

    // Counts the hook's calls, not the scene's frames: 1 disables second and marks third, 2
    // enables second again, 3 changes nothing.
    int frame = 0;
    first.onUpdate = [&] {
        ++frame;
        if (frame == 1) {
            second.SetEnabled(false);
            scene.Destroy(third);
        } else if (frame == 2) {
            second.SetEnabled(true);
        }
    };
    log.clear();
    Frame();
    EXPECT_EQ(log, (Log{"first.Update", "second.OnDisable", "third.OnDisable", "third.OnDestroy"}));
    log.clear();
    Frame();
    // OnEnable runs at once, but the component joins the updates only from the next frame, even
    // though its turn in tree order was still to come.
    EXPECT_EQ(log, (Log{"first.Update", "second.OnEnable"})) << "enabled during the phase";
    log.clear();
    Frame();
    EXPECT_EQ(log, (Log{"first.Update", "second.Update"})) << "started long ago: no second Start";
}

TEST_F(SceneLifecycle, AwakeWaitsForTheNodeToBeActiveButIgnoresTheComponentsOwnFlag) {
    Node& node = scene.CreateRoot("A");
    // With the node inactive, the components added below get no call at all, not even Awake.
    node.SetActive(false);
    auto& disabled = node.AddComponent<Recorder>(log, "disabled");
    disabled.SetEnabled(false);
    node.AddComponent<Recorder>(log, "enabled");
    EXPECT_TRUE(log.empty());

    node.SetActive(true);
    // Activating the node wakes both components, but OnEnable goes only to the one whose own flag
    // is set.
    EXPECT_EQ(log, (Log{"disabled.Awake", "enabled.Awake", "enabled.OnEnable"}));
    log.clear();
    Frame();
    EXPECT_EQ(log, (Log{"enabled.Start", "enabled.Update"})) << "a disabled component neither "
                                                                "starts nor updates";
    log.clear();
    // Start was held back, not lost: it runs in the first frame after the component is enabled,
    // and Awake is not repeated.
    disabled.SetEnabled(true);
    Frame();
    EXPECT_EQ(log,
              (Log{"disabled.OnEnable", "disabled.Start", "disabled.Update", "enabled.Update"}))
        << "updates follow the components' order on the node";
}

TEST_F(SceneLifecycle, DeactivatingAnAncestorDisablesTheSubtreeAndReactivatingEnablesIt) {
    Node& root = scene.CreateRoot("Root");
    Node& child = root.CreateChild("Child");
    child.AddComponent<Recorder>(log, "child");
    log.clear();

    root.SetActive(false);
    // The child's own flag stays set while the root is off, which is why switching the root on
    // again is enough to enable it.
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    root.SetActive(true);
    EXPECT_EQ(log, (Log{"child.OnDisable", "child.OnEnable"}));
}

TEST_F(SceneLifecycle, ActiveInHierarchyNeedsEveryAncestorActive) {
    struct Case {
        bool root, middle, leaf, expected;
    };
    // One row with everything active, then one for each level switched off alone, so each flag is
    // shown to matter by itself.
    const Case cases[] = {{true, true, true, true},
                          {false, true, true, false},
                          {true, false, true, false},
                          {true, true, false, false}};
    for (const Case& c : cases) {
        Scene local;
        Node& root = local.CreateRoot("R");
        Node& middle = root.CreateChild("M");
        Node& leaf = middle.CreateChild("L");
        root.SetActive(c.root);
        middle.SetActive(c.middle);
        leaf.SetActive(c.leaf);
        EXPECT_EQ(leaf.ActiveInHierarchy(), c.expected)
            << c.root << " " << c.middle << " " << c.leaf;
    }
    auto detached = std::make_unique<Node>("Detached");
    EXPECT_FALSE(detached->ActiveInHierarchy()) << "a node outside a scene is not active";
}

TEST_F(SceneLifecycle, DestroyIsDeferredToTheEndOfTheFrameAndTakesTheChildren) {
    Node& root = scene.CreateRoot("Root");
    Node& screen = root.CreateChild("Screen");
    screen.AddComponent<Recorder>(log, "screen");
    Node& button = screen.CreateChild("Button");
    button.AddComponent<Recorder>(log, "button");
    // After the flush the plain references to these nodes dangle; the Refs can still be asked, and
    // turn false once their node is gone.
    Ref<Node> screenRef(screen);
    Ref<Node> buttonRef(button);
    log.clear();

    scene.Destroy(screen);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(screenRef) << "still there until the frame ends";
    EXPECT_TRUE(button.IsPendingDestroy());
    // A node marked for destruction can still be found by path until the flush, unlike a
    // component, which lookups skip as soon as it is marked.
    EXPECT_EQ(scene.Find("Root/Screen/Button"), &button);

    scene.FlushDestroyed();
    // The whole subtree is disabled before any of it gets OnDestroy, parent first in both passes.
    EXPECT_EQ(
        log, (Log{"screen.OnDisable", "button.OnDisable", "screen.OnDestroy", "button.OnDestroy"}));
    EXPECT_FALSE(screenRef);
    EXPECT_FALSE(buttonRef);
    EXPECT_EQ(root.ChildCount(), 0U);
    EXPECT_EQ(scene.Find("Root/Screen"), nullptr);
}

TEST_F(SceneLifecycle, DestroyingAComponentAloneLeavesTheNode) {
    Node& node = scene.CreateRoot("A");
    auto& a = node.AddComponent<Recorder>(log, "a");
    node.AddComponent<Recorder>(log, "b");
    Ref<Recorder> ref(a);
    log.clear();
    scene.Destroy(a);
    EXPECT_EQ(node.GetComponents<Recorder>().size(), 1U) << "pending components are not found";
    scene.FlushDestroyed();
    EXPECT_EQ(log, (Log{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(node.Components().size(), 1U);
}

TEST_F(SceneLifecycle, OnDestroyRunsOnlyForComponentsThatWoke) {
    // The node is switched off before the component is added, so Awake never runs and the
    // destruction has nothing to pair with it: neither OnDisable nor OnDestroy is logged.
    Node& node = scene.CreateRoot("A");
    node.SetActive(false);
    node.AddComponent<Recorder>(log, "sleeping");
    scene.Destroy(node);
    scene.FlushDestroyed();
    EXPECT_TRUE(log.empty());
}

TEST_F(SceneLifecycle, DestroyImmediateDuringAWalkIsRefusedWithAnExplanation) {
    Node& node = scene.CreateRoot("A");
    Node& victim = scene.CreateRoot("B");
    auto& a = node.AddComponent<Recorder>(log, "a");
    std::string message;
    a.onUpdate = [&] {
        // The exception is caught inside the hook so that the frame runs to its end; its text is
        // kept to check that it names the call to use instead.
        try {
            scene.DestroyImmediate(victim);
        } catch (const SceneTreeError& e) {
            message = e.what();
        }
    };
    Frame();
    EXPECT_NE(message.find("use Scene::Destroy"), std::string::npos) << message;
    EXPECT_EQ(scene.Find("B"), &victim);
}

TEST_F(SceneLifecycle, TreeChangesWhileDrawingAreRefusedButAllowedDuringUpdate) {
    Node& root = scene.CreateRoot("Root");
    {
        // The scene counts as being drawn until this object leaves the block; the changes below it
        // are made after that and go through.
        Scene::WalkScope drawing(scene, Scene::WalkKind::Draw);
        EXPECT_THROW(root.CreateChild("X"), SceneTreeError);
        EXPECT_THROW(root.SetActive(false), SceneTreeError);
        EXPECT_THROW(root.SetSiblingIndex(0), SceneTreeError);
    }
    auto& a = root.AddComponent<Recorder>(log, "a");
    // Creating, reordering and marking a node are all allowed during the update. The flush at the
    // end of Frame() removes it again, hence no children afterwards.
    a.onUpdate = [&] {
        Node& added = root.CreateChild("Added");
        added.SetAsFirstSibling();
        scene.Destroy(added);
    };
    EXPECT_NO_THROW(Frame());
    EXPECT_EQ(root.ChildCount(), 0U);
}

TEST_F(SceneLifecycle, TheSceneRunsOnDestroyForEverythingWhenItGoes) {
    log.clear();
    {
        // Declared in an inner block so that its destructor runs before the check, while the
        // fixture's log is still alive.
        Scene local;
        local.CreateRoot("A").AddComponent<Recorder>(log, "a");
        Node& b = local.CreateRoot("B");
        local.DontDestroyOnLoad(b);
        b.AddComponent<Recorder>(log, "b");
        log.clear();
    }
    // Being persistent does not keep b past the scene itself. Each root gets both of its calls
    // before the next one, and a, not persistent, goes first.
    EXPECT_EQ(log, (Log{"a.OnDisable", "a.OnDestroy", "b.OnDisable", "b.OnDestroy"}));
}

}  // namespace
}  // namespace quendle::engine::scene
