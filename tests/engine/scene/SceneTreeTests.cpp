/*
 * Checks the shape of the node tree: sibling order, lookup by path, persistence, reparenting and
 * detaching. The tests build small trees in a local scene, change them through the nodes or the
 * scene, and read the result back by name order, by path or by comparing addresses. The address
 * checks matter because a moved node has to remain the same object, with references to it and its
 * children still valid.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneTreeError.h"

namespace quendle::engine::scene {
namespace {

// Collects the children's names in sibling order, so a whole reordering can be compared in one
// line.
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
    // Index 2 is C, which moves to the front. Each later step indexes the order left by the one
    // before, so the steps can't be swapped.
    root.Child(2).SetAsFirstSibling();
    EXPECT_EQ(Names(root), (std::vector<std::string>{"C", "A", "B", "D"}));
    root.Child(0).SetAsLastSibling();
    EXPECT_EQ(Names(root), (std::vector<std::string>{"A", "B", "D", "C"}));
    // C is at index 3 and ends up at 1, pushing B and D back by one: A B D C becomes A C B D.
    root.Child(3).SetSiblingIndex(1);
    EXPECT_EQ(Names(root), (std::vector<std::string>{"A", "C", "B", "D"}));
    // With four children the highest index is 3, so 99 puts A last instead of failing.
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
    keyboard.SetActive(false);

    EXPECT_EQ(scene.Find("MainCanvas/Container/CoreGameScreen/Keyboard/Key5"), &key5)
        << "inactive nodes are found too";
    // A leading slash is accepted and changes nothing, as scene paths start at the roots anyway. A
    // search from a node, as in the next line, starts at its children and leaves out its own name.
    EXPECT_EQ(scene.Find("/MainCanvas/Container"), &container);
    EXPECT_EQ(screen.Find("Keyboard/Key5"), &key5);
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
    scene.FlushDestroyed();
    EXPECT_EQ(scene.Find("Level"), nullptr);
    EXPECT_EQ(scene.Find("Services"), &services);
    // Only a root can be made persistent, so asking for it on a child throws, even when its parent
    // is persistent.
    EXPECT_THROW(scene.DontDestroyOnLoad(services.CreateChild("Child")), SceneTreeError);
}

TEST(SceneTree, SetParentMovesALiveNodeAndRefusesCycles) {
    Scene scene;
    Node& a = scene.CreateRoot("A");
    Node& b = scene.CreateRoot("B");
    Node& child = a.CreateChild("Child");
    b.SetActive(false);
    // The child's own flag is untouched. It turns inactive only because its new parent is, and
    // becomes active again below when a null parent makes it a root.
    child.SetParent(&b);
    EXPECT_EQ(child.Parent(), &b);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(scene.Find("B/Child"), &child);
    // The child already sits under b, so this move would make b its own ancestor.
    EXPECT_THROW(b.SetParent(&child), SceneTreeError);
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
    // Ownership passes to the caller, and the whole subtree leaves the scene: the inner node has
    // no scene either and counts as inactive, though its flags did not change.
    std::unique_ptr<Node> detached = a.DetachChild(moved);
    EXPECT_EQ(inner.GetScene(), nullptr);
    EXPECT_FALSE(inner.ActiveInHierarchy());
    Node& placed = scene.Instantiate(std::move(detached), &b);
    EXPECT_EQ(&placed, &moved);
    EXPECT_EQ(scene.Find("B/Moved/Inner"), &inner);
    EXPECT_TRUE(inner.ActiveInHierarchy());
}

}  // namespace
}  // namespace quendle::engine::scene
