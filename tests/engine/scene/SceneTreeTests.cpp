/*
 * Checks the node tree's shape and the lookups that depend on it: sibling order, paths,
 * persistence, moving and detaching nodes, finding components by type, and the version that tells
 * when paths may have changed. Each scene is built afresh, so no test relies on another's tree.
 * Results are mostly compared by address, which proves that the same object was found or moved and
 * not an equal one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/ComponentCast.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneTreeError.h"

namespace quendle::engine::scene {
namespace {

// Reads the children in sibling order, so one comparison covers both which children there are and
// where they stand.
std::vector<std::string> Names(const Node& parent) {
    std::vector<std::string> names;
    for (const auto& child : parent.Children()) {
        names.push_back(child->Name());
    }
    return names;
}

TEST(SceneTree, SiblingOrderMovesWithSetAsFirstSiblingAndSetSiblingIndex) {
    Scene scene;
    Node& root = scene.CreateRoot("Root");
    for (const char* name : {"A", "B", "C", "D"}) {
        root.CreateChild(name);
    }
    // Each step works on the order the last one left. Index 2 is C, which goes to the front; it is
    // then Child(0) and goes to the end.
    root.Child(2).SetAsFirstSibling();
    EXPECT_EQ(Names(root), (std::vector<std::string>{"C", "A", "B", "D"}));
    root.Child(0).SetAsLastSibling();
    EXPECT_EQ(Names(root), (std::vector<std::string>{"A", "B", "D", "C"}));
    // C moves from index 3 to 1, and B and D each shift back by one.
    root.Child(3).SetSiblingIndex(1);
    EXPECT_EQ(Names(root), (std::vector<std::string>{"A", "C", "B", "D"}));
    // With four children the last index is 3, so 99 puts A there instead of failing.
    root.Child(0).SetSiblingIndex(99);
    EXPECT_EQ(Names(root), (std::vector<std::string>{"C", "B", "D", "A"})) << "clamped";
    EXPECT_EQ(root.Child(2).SiblingIndex(), 2);
}

TEST(SceneTree, RootsHaveASiblingOrderToo) {
    Scene scene;
    scene.CreateRoot("First");
    Node& second = scene.CreateRoot("Second");
    second.SetAsFirstSibling();
    EXPECT_EQ(scene.Roots()[0]->Name(), "Second");
}

TEST(SceneTree, FindByPathWalksNamesFromTheRoots) {
    Scene scene;
    Node& canvas = scene.CreateRoot("MainCanvas");
    Node& container = canvas.CreateChild("Container");
    Node& screen = container.CreateChild("CoreGameScreen");
    Node& keyboard = screen.CreateChild("Keyboard");
    keyboard.CreateChild("Key4");
    Node& key5 = keyboard.CreateChild("Key5");
    keyboard.CreateChild("Key5");  // a duplicate name: the first in sibling order wins
    // Switches off the parent of both Key5 nodes, so the lookups below also show that activity
    // plays no part in finding a node.
    keyboard.SetActive(false);

    EXPECT_EQ(scene.Find("MainCanvas/Container/CoreGameScreen/Keyboard/Key5"), &key5)
        << "inactive nodes are found too";
    // A leading slash is accepted and changes nothing; Path() below gives the form without it.
    EXPECT_EQ(scene.Find("/MainCanvas/Container"), &container);
    // On a node the path starts at its children, so the node's own name is left out.
    EXPECT_EQ(screen.Find("Keyboard/Key5"), &key5);
    // One name that matches nothing ends the search, even though a Key5 exists elsewhere in the
    // tree.
    EXPECT_EQ(scene.Find("MainCanvas/Container/Missing/Key5"), nullptr);
    EXPECT_EQ(scene.Find("Nowhere"), nullptr);
    EXPECT_EQ(key5.Path(), "MainCanvas/Container/CoreGameScreen/Keyboard/Key5");
}

TEST(SceneTree, PersistentRootsSurviveUnloadingTheScene) {
    Scene scene;
    Node& level = scene.CreateRoot("Level");
    Node& services = scene.CreateRoot("Services");
    scene.DontDestroyOnLoad(services);
    EXPECT_TRUE(services.IsPersistent());
    EXPECT_FALSE(level.IsPersistent());

    scene.UnloadScene();
    // The lookups wait for the flush, which is when marked nodes really go. Level is looked up by
    // name, since its reference may no longer be used.
    scene.FlushDestroyed();
    EXPECT_EQ(scene.Find("Level"), nullptr);
    EXPECT_EQ(scene.Find("Services"), &services);
    // Only a root can be made persistent; a child is refused even when its root already is.
    EXPECT_THROW(scene.DontDestroyOnLoad(services.CreateChild("Child")), SceneTreeError);
}

TEST(SceneTree, SetParentMovesALiveNodeAndRefusesCycles) {
    Scene scene;
    Node& a = scene.CreateRoot("A");
    Node& b = scene.CreateRoot("B");
    Node& child = a.CreateChild("Child");
    // The new parent is off before the move, so the child has to become inactive through the move
    // alone.
    b.SetActive(false);
    child.SetParent(&b);
    EXPECT_EQ(child.Parent(), &b);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(scene.Find("B/Child"), &child);
    // B is the child's parent by now, so putting B below it would close a loop cut off from the
    // roots.
    EXPECT_THROW(b.SetParent(&child), SceneTreeError);
    // A null parent makes the node a root of its scene. It is active again because its own flag
    // was never touched.
    child.SetParent(nullptr);
    EXPECT_EQ(scene.Find("Child"), &child);
    EXPECT_TRUE(child.ActiveInHierarchy());
}

TEST(SceneTree, ADetachedSubtreeCanBeInstantiatedElsewhere) {
    Scene scene;
    Node& a = scene.CreateRoot("A");
    Node& b = scene.CreateRoot("B");
    Node& moved = a.CreateChild("Moved");
    Node& inner = moved.CreateChild("Inner");
    // Ownership passes to the caller, but the nodes stay where they are in memory, so the
    // references moved and inner remain valid.
    std::unique_ptr<Node> detached = a.DetachChild(moved);
    EXPECT_EQ(inner.GetScene(), nullptr);
    EXPECT_FALSE(inner.ActiveInHierarchy());
    // Ownership goes back to the scene, and the reference returned is to the very node handed in,
    // now below B.
    Node& placed = scene.Instantiate(std::move(detached), &b);
    EXPECT_EQ(&placed, &moved);
    EXPECT_EQ(scene.Find("B/Moved/Inner"), &inner);
    EXPECT_TRUE(inner.ActiveInHierarchy());
}

class Shape : public Component {};
class Square : public Shape {};
class Circle : public Shape {};
// Not a Component, so a cast from Component* has to go by the object's real type to reach it.
class ITappable {
public:
    virtual ~ITappable() = default;
};
// The interface is the second base, so its pointer differs from the component's.
class TapTarget : public Component, public ITappable {};

// The remembered casts answer as dynamic_cast does, for the first object of a type and for every
// later one at another address: the interface part lies at an offset that holds for the type.
TEST(SceneTree, ComponentCastAnswersAsDynamicCastForEveryObjectOfAType) {
    Square square;
    Circle circle;
    // Two objects of one type, so that an answer remembered as an address instead of an offset
    // would be wrong for the second.
    TapTarget first;
    TapTarget second;
    // The second round asks the same questions again, when every answer can come from what was
    // remembered, including the casts that fail.
    for (int round = 0; round < 2; ++round) {
        for (Component* c : std::initializer_list<Component*>{&square, &circle, &first, &second}) {
            EXPECT_EQ(ComponentCast<Shape>(c), dynamic_cast<Shape*>(c));
            EXPECT_EQ(ComponentCast<Square>(c), dynamic_cast<Square*>(c));
            EXPECT_EQ(ComponentCast<ITappable>(c), dynamic_cast<ITappable*>(c));
            EXPECT_EQ(ComponentCast<const TapTarget>(c), dynamic_cast<const TapTarget*>(c));
        }
    }
    // The expected address comes from a conversion known at compile time, so this check does not
    // lean on dynamic_cast.
    EXPECT_EQ(ComponentCast<ITappable>(&second), static_cast<ITappable*>(&second));
    EXPECT_EQ(ComponentCast<Shape>(nullptr), nullptr);
}

// GetComponent keeps its answers per type, and they follow every change of the node's components:
// derived types and interfaces are found with the right address, a type added after a lookup that
// found none is found, and one being destroyed is not, from the moment it is marked.
TEST(SceneTree, GetComponentFollowsTheComponentsOfTheNode) {
    Scene scene;
    Node& node = scene.CreateRoot("Node");
    // These lookups fail on purpose before anything is added: a remembered miss must not hide the
    // components that follow.
    EXPECT_EQ(node.GetComponent<Shape>(), nullptr);
    EXPECT_EQ(node.GetComponent<ITappable>(), nullptr);

    auto& square = node.AddComponent<Square>();
    auto& target = node.AddComponent<TapTarget>();
    auto& circle = node.AddComponent<Circle>();
    // Square and Circle are both Shapes; the one added first is the answer.
    EXPECT_EQ(node.GetComponent<Shape>(), &square);
    EXPECT_EQ(node.GetComponent<Circle>(), &circle);
    EXPECT_EQ(node.GetComponent<ITappable>(), static_cast<ITappable*>(&target));
    EXPECT_EQ(node.GetComponent<TapTarget>(), &target);
    // Asking a component searches the whole node it sits on, not just the component itself.
    EXPECT_EQ(square.GetComponent<ITappable>(), static_cast<ITappable*>(&target));

    scene.Destroy(square);
    EXPECT_EQ(node.GetComponent<Shape>(), &circle) << "a component being destroyed is not found";
    EXPECT_EQ(node.GetComponent<Square>(), nullptr);
    scene.FlushDestroyed();
    EXPECT_EQ(node.GetComponent<Shape>(), &circle);
    // The new Square goes behind the Circle, so the Shape found stays the same while a lookup for
    // Square succeeds again.
    node.AddComponent<Square>();
    EXPECT_EQ(node.GetComponent<Shape>(), &circle) << "the first in the node's order";
    EXPECT_NE(node.GetComponent<Square>(), nullptr);

    // Lookups work the same on a node that belongs to no scene.
    auto detached = std::make_unique<Node>("Detached");
    EXPECT_EQ(detached->GetComponent<Circle>(), nullptr);
    Circle& added = detached->AddComponent<Circle>();
    EXPECT_EQ(detached->GetComponent<Shape>(), &added);
}

// The tree's version moves with every change that can make a path name another node, and only
// with those.
TEST(SceneTree, TheTreeVersionCountsChangesOfItsShape) {
    // One change to try: its name for the failure message, whether the version must move, and the
    // change itself, which is given the scene and the root A with its children First and Second.
    struct Case {
        const char* change;
        bool moves;
        std::function<void(Scene&, Node&)> apply;
    };
    const Case cases[] = {
        {"a child added", true, [](Scene&, Node& a) { a.CreateChild("New"); }},
        {"a subtree instantiated", true,
         [](Scene& s, Node& a) { s.Instantiate(std::make_unique<Node>("New"), &a); }},
        {"a root added", true, [](Scene& s, Node&) { s.CreateRoot("New"); }},
        {"a node renamed", true, [](Scene&, Node& a) { a.Child(0).SetName("Renamed"); }},
        {"siblings reordered", true, [](Scene&, Node& a) { a.Child(1).SetAsFirstSibling(); }},
        {"a node moved", true, [](Scene&, Node& a) { a.Child(0).SetParent(&a.Child(1)); }},
        {"a node detached", true, [](Scene&, Node& a) { (void)a.DetachChild(a.Child(0)); }},
        {"a destruction flushed", true,
         [](Scene& s, Node& a) {
             s.Destroy(a.Child(0));
             // It is the flush that counts, not the mark: the row below that only calls Destroy
             // expects the version to stay.
             s.FlushDestroyed();
         }},
        {"a root made persistent", true, [](Scene& s, Node& a) { s.DontDestroyOnLoad(a); }},
        {"a node deactivated", false, [](Scene&, Node& a) { a.Child(0).SetActive(false); }},
        {"a component added", false, [](Scene&, Node& a) { a.AddComponent<Circle>(); }},
        {"a destruction not yet flushed", false, [](Scene& s, Node& a) { s.Destroy(a.Child(0)); }},
        {"a redraw asked for", false, [](Scene&, Node& a) { a.MarkDirty(); }},
    };
    for (const Case& c : cases) {
        Scene scene;
        Node& a = scene.CreateRoot("A");
        a.CreateChild("First");
        a.CreateChild("Second");
        // Read after the tree is built, so that the nodes created for the setup do not count as
        // the change.
        const std::uint64_t before = scene.TreeVersion();
        c.apply(scene, a);
        // Only whether the version differs is checked, not by how much, so a change may move it
        // more than once.
        EXPECT_EQ(scene.TreeVersion() != before, c.moves) << c.change;
    }
}

}  // namespace
}  // namespace quendle::engine::scene
