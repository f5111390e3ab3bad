/*
 * Keeps a live tree of nodes and drives it through a frame: attaching, switching components on and
 * off, Start and Update, layout and destruction. Attaching runs from Instantiate through Adopt and
 * RefreshActive to ActivateComponent, which puts components on the lists that Update works from.
 * Destroy just queues; FlushDestroyed later runs the callbacks, marks objects dead and frees them.
 * The two depth counters kept by WalkScope are shared by all of this and decide which operations
 * are refused at a given moment. Layout is recomputed in EnsureLayout, and then only if something
 * has marked it dirty.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/scene/Camera.h"
#include "engine/scene/ILayoutController.h"
#include "engine/scene/SceneTreeError.h"

namespace quendle::engine::scene {

using geometry::Affine2D;
using geometry::Rect;
using geometry::Vector2;

// Until SetScreen is called, the screen is taken to be the design size cut to whole numbers, with
// the whole design rectangle as its safe area.
Scene::Scene(Vector2 designSize) : _designSize(designSize) {
    _screen.width = static_cast<int>(designSize.x);
    _screen.height = static_cast<int>(designSize.y);
    _screen.safeArea = DesignRect();
}

Scene::~Scene() {
    _tearingDown = true;
    // Callbacks first for everything, then the memory: a component's OnDestroy may still
    // look at another node of the tree.
    for (auto* list : {&_roots, &_persistentRoots}) {
        // The size is read again on each pass, so a root that a callback appends to this list is
        // visited too. The reference to the node survives such growth because the list holds
        // pointers, not nodes.
        for (std::size_t i = 0; i < list->size(); ++i) {
            Node& root = *(*list)[i];
            WalkScope scope(*this, WalkKind::Lifecycle);
            CallOnDisable(root);
            CallOnDestroy(root);
        }
    }
    // Both lists are marked before anything is freed, so a Ref from one tree into another reads
    // empty while the destructors run.
    for (auto* list : {&_roots, &_persistentRoots}) {
        for (auto& root : *list) {
            MarkSubtreeDead(*root);
        }
    }
    _cameras.clear();
    _roots.clear();
    _persistentRoots.clear();
}

// --- walking ---

Scene::WalkScope::WalkScope(Scene& scene, WalkKind kind) : _scene(scene), _kind(kind) {
    // A counter rather than a flag, because scopes nest: an activation inside Update takes the
    // depth from 1 to 2 and back to 1, and the outer walk is still protected.
    ++_scene._walkDepth;
    if (_kind == WalkKind::Layout || _kind == WalkKind::Draw || _kind == WalkKind::HitTest) {
        ++_scene._readOnlyDepth;
    }
}

Scene::WalkScope::~WalkScope() {
    --_scene._walkDepth;
    // Must test the same kinds as the constructor, or _readOnlyDepth would drift and tree changes
    // would be refused, or allowed, at the wrong time.
    if (_kind == WalkKind::Layout || _kind == WalkKind::Draw || _kind == WalkKind::HitTest) {
        --_scene._readOnlyDepth;
    }
}

// Looks at the read-only depth alone, so changes made from Update or a lifecycle callback pass,
// unless a layout, draw or hit-test scope is also open further out.
void Scene::CheckTreeChange(const char* operation) const {
    if (_readOnlyDepth > 0) {
        throw SceneTreeError(std::string(operation) +
                             " called while the scene is being laid out, drawn or hit-tested; "
                             "change the tree in Update, an input handler or a posted action");
    }
}

// Stricter than CheckTreeChange: any open walk is enough to refuse, since the walking code may
// still hold pointers to the nodes or components that would be freed.
void Scene::CheckDestroyNow(const char* operation) const {
    if (_walkDepth > 0) {
        throw SceneTreeError(std::string(operation) +
                             " called while the scene tree is being walked (Update, a lifecycle "
                             "callback, drawing or hit-testing); use Scene::Destroy, which "
                             "takes effect at the end of the frame");
    }
}

// --- building ---

Node& Scene::CreateRoot(std::string name) {
    auto root = std::make_unique<Node>(std::move(name));
    root->Transform().SetStretch();
    return AddRoot(std::move(root));
}

Node& Scene::AddRoot(std::unique_ptr<Node> tree) {
    return Instantiate(std::move(tree), nullptr);
}

Node& Scene::Instantiate(std::unique_ptr<Node> tree, Node* parent) {
    if (!tree) {
        throw std::invalid_argument("Scene::Instantiate: no node given");
    }
    if (tree->_parent != nullptr || tree->_scene != nullptr) {
        throw SceneTreeError("Scene::Instantiate: '" + tree->_name + "' is already in a tree");
    }
    // The call already owns the tree here, so refusing the parent also frees the tree.
    if (parent != nullptr && parent->_scene != this) {
        throw SceneTreeError("Scene::Instantiate: the parent '" + parent->_name +
                             "' is not a live node of this scene");
    }
    return Adopt(std::move(tree), parent, -1);
}

// Links the tree in first and runs callbacks last. A negative index, or one at or past the end,
// appends: with three siblings, 1 inserts before the second, while -1 and 3 both append.
Node& Scene::Adopt(std::unique_ptr<Node> tree, Node* parent, int index) {
    CheckTreeChange("Scene::Instantiate");
    Node& node = *tree;
    node._parent = parent;
    auto& list = parent != nullptr ? parent->_children : _roots;
    if (index < 0 || index >= static_cast<int>(list.size())) {
        list.push_back(std::move(tree));
    } else {
        list.insert(list.begin() + index, std::move(tree));
    }
    // Has to precede RefreshActive, which treats a node whose _scene is not this scene as inactive
    // and would leave the new tree switched off.
    node.SetSceneRecursive(this);
    TreeChanged();
    MarkLayoutDirty();
    RefreshActive(node);
    return node;
}

std::vector<std::unique_ptr<Node>>* Scene::RootListOf(const Node& node) {
    for (auto* list : {&_roots, &_persistentRoots}) {
        for (const auto& root : *list) {
            if (root.get() == &node) {
                return list;
            }
        }
    }
    return nullptr;
}

std::unique_ptr<Node> Scene::Extract(Node& node) {
    std::vector<std::unique_ptr<Node>>* list =
        node._parent != nullptr ? &node._parent->_children : RootListOf(node);
    if (list == nullptr) {
        throw SceneTreeError("'" + node._name + "' is not in this scene");
    }
    // Relies on the links agreeing both ways: a node with a _parent is in that parent's _children.
    // For a root, RootListOf has just found it in the list.
    auto it =
        std::find_if(list->begin(), list->end(), [&](const auto& n) { return n.get() == &node; });
    // Ownership is taken out before the erase, so erasing removes an empty pointer and the node
    // lives on with the caller.
    std::unique_ptr<Node> owned = std::move(*it);
    list->erase(it);
    TreeChanged();
    return owned;
}

// --- activity ---

void Scene::RefreshActive(Node& node) {
    // A root counts as having an active parent. A node that is active itself but sits under an
    // inactive parent comes out inactive.
    const bool parentActive = node._parent != nullptr ? node._parent->_activeInHierarchy : true;
    const bool desired = node._scene == this && node._activeSelf && parentActive;
    // Stopping here also skips the subtree: a child's state depends on this node through its
    // _activeInHierarchy alone, so nothing below needs to change on its account.
    if (desired == node._activeInHierarchy) {
        return;
    }
    // Set before the callbacks, so they see the new state, and before the children, which read it
    // as their parent's state.
    node._activeInHierarchy = desired;
    MarkDirty();
    WalkScope scope(*this, WalkKind::Lifecycle);
    // Callbacks may change the tree: work on copies and re-check before each call.
    std::vector<Component*> components;
    components.reserve(node._components.size());
    for (const auto& c : node._components) {
        components.push_back(c.get());
    }
    for (Component* c : components) {
        // The copied pointers can be tested because the open scope makes DestroyImmediate and
        // FlushDestroyed throw; a component destroyed by a callback is merely queued.
        if (!c->IsAlive() || c->_node != &node) {
            continue;
        }
        // Reads the node's flag again instead of using the value computed above, since an earlier
        // callback may have switched the node back.
        if (node._activeInHierarchy) {
            ActivateComponent(*c);
        } else {
            DeactivateComponent(*c);
        }
    }
    std::vector<Node*> children;
    children.reserve(node._children.size());
    for (const auto& child : node._children) {
        children.push_back(child.get());
    }
    for (Node* child : children) {
        // A child that a callback moved elsewhere is left out, as its state now follows from
        // another parent.
        if (child->_parent == &node) {
            RefreshActive(*child);
        }
    }
}

void Scene::ActivateComponent(Component& c) {
    if (!c._node->_activeInHierarchy || c._destroyPending) {
        return;
    }
    WalkScope scope(*this, WalkKind::Lifecycle);
    // Awake does not wait for _enabled: a disabled component on an active node is awoken too. The
    // flag is set before the call so that a nested activation cannot run Awake twice.
    if (!c._awoken) {
        c._awoken = true;
        c.Awake();
    }
    // Everything is tested again because Awake may have disabled or destroyed the component or
    // deactivated its node. _enableCalled keeps OnEnable and OnDisable strictly paired.
    if (c._enabled && !c._enableCalled && c._node->_activeInHierarchy && !c._destroyPending) {
        // Flag and lists are set before OnEnable, so if that callback disables the component,
        // DeactivateComponent finds it enabled, unlists it and calls OnDisable.
        c._enableCalled = true;
        ListForUpdates(c);
        c.OnEnable();
        if (!c._started) {
            RequestFrame();  // its Start is due in the next update phase
        }
    }
    MarkDirty();
}

void Scene::DeactivateComponent(Component& c) {
    if (c._enableCalled) {
        WalkScope scope(*this, WalkKind::Lifecycle);
        c._enableCalled = false;
        UnlistForUpdates(c);
        c.OnDisable();
    }
    MarkDirty();
}

// Switches off a whole subtree ahead of destruction, parents before children. Clearing the flag
// first makes ActivateComponent refuse any component that a callback tries to enable on this node.
// Nodes already inactive get no second round of callbacks, but their children are still visited.
void Scene::CallOnDisable(Node& node) {
    const bool wasActive = node._activeInHierarchy;
    node._activeInHierarchy = false;
    if (wasActive) {
        std::vector<Component*> components;
        for (const auto& c : node._components) {
            components.push_back(c.get());
        }
        for (Component* c : components) {
            if (c->IsAlive()) {
                DeactivateComponent(*c);
            }
        }
    }
    for (std::size_t i = 0; i < node._children.size(); ++i) {
        CallOnDisable(*node._children[i]);
    }
}

void Scene::CallOnDestroy(Node& node) {
    for (std::size_t i = 0; i < node._components.size(); ++i) {
        Component& c = *node._components[i];
        // A component that was never awoken gets no OnDestroy, just as it got no Awake.
        if (c._awoken && c.IsAlive()) {
            c._awoken = false;  // once only
            c.OnDestroy();
        }
    }
    for (std::size_t i = 0; i < node._children.size(); ++i) {
        CallOnDestroy(*node._children[i]);
    }
}

void Scene::MarkSubtreeDead(Node& node) {
    for (auto& c : node._components) {
        c->MarkDead();
    }
    for (auto& child : node._children) {
        MarkSubtreeDead(*child);
    }
    node.MarkDead();
}

// --- destruction ---

void Scene::Destroy(Node& node) {
    // Tested before the scene check, so a repeated call returns quietly instead of throwing.
    if (!node.IsAlive() || node._destroyPending) {
        return;
    }
    if (node._scene != this) {
        throw SceneTreeError("Scene::Destroy: '" + node._name +
                             "' is not a live node of this scene (a detached node is freed by "
                             "dropping its unique_ptr)");
    }
    node._destroyPending = true;
    // Queued as a Ref because the node may be freed before its turn: if a parent and its child are
    // both queued, destroying the parent empties the child's entry and the flush skips it.
    _pendingNodes.emplace_back(&node);
    MarkLayoutDirty();
}

void Scene::Destroy(Component& component) {
    if (!component.IsAlive() || component._destroyPending) {
        return;
    }
    // The component keeps its place in the update lists until the flush; the flag stops
    // ActivateComponent from enabling it anew in the meantime.
    component._destroyPending = true;
    if (component._node != nullptr) {
        component._node->ComponentsChanged();  // it is no longer found
    }
    _pendingComponents.emplace_back(&component);
    MarkDirty();
}

void Scene::DestroyImmediate(Node& node) {
    CheckDestroyNow("Scene::DestroyImmediate");
    if (node._scene != this) {
        throw SceneTreeError("Scene::DestroyImmediate: '" + node._name +
                             "' is not a live node of this scene");
    }
    DestroyNow(node);
}

void Scene::FlushDestroyed() {
    CheckDestroyNow("Scene::FlushDestroyed");
    // OnDestroy callbacks may ask for more destruction: run until nothing is left.
    while (!_pendingComponents.empty() || !_pendingNodes.empty()) {
        for (std::size_t i = 0; i < _pendingComponents.size(); ++i) {
            // Copied, because OnDestroy may call Destroy, which appends to this vector and can
            // move its storage. The size is read on each pass, so such additions are handled in
            // this same loop.
            const Ref<Component> ref = _pendingComponents[i];
            if (Component* c = ref.Get(); c != nullptr) {
                DestroyComponentNow(*c);
            }
        }
        _pendingComponents.clear();
        for (std::size_t i = 0; i < _pendingNodes.size(); ++i) {
            const Ref<Node> ref = _pendingNodes[i];
            if (Node* n = ref.Get(); n != nullptr) {
                DestroyNow(*n);
            }
        }
        // A component queued while nodes were being destroyed is not lost here: it sits in the
        // other list and brings the outer loop round again.
        _pendingNodes.clear();
    }
}

void Scene::DestroyNow(Node& node) {
    {
        WalkScope scope(*this, WalkKind::Lifecycle);
        CallOnDisable(node);
        CallOnDestroy(node);
    }
    // Follows the callbacks, which still see the node alive and in its place, and precedes the
    // freeing, so that Refs are already empty when destructors run.
    MarkSubtreeDead(node);
    std::unique_ptr<Node> owned = Extract(node);
    owned.reset();
    MarkLayoutDirty();
}

void Scene::DestroyComponentNow(Component& component) {
    {
        WalkScope scope(*this, WalkKind::Lifecycle);
        // Also takes the component off the update lists, which hold plain pointers and would
        // otherwise point at freed memory after the erase below.
        DeactivateComponent(component);
        if (component._awoken) {
            component._awoken = false;
            component.OnDestroy();
        }
    }
    component.MarkDead();
    // Fetched before the erase, which frees the component and with it the _node field.
    Node& node = *component._node;
    auto& list = node._components;
    list.erase(std::find_if(list.begin(), list.end(),
                            [&](const auto& c) { return c.get() == &component; }));
    node.ComponentsChanged();
    MarkDirty();
}

void Scene::DontDestroyOnLoad(Node& root) {
    if (root._scene != this) {
        throw SceneTreeError("Scene::DontDestroyOnLoad: '" + root._name +
                             "' is not a live node of this scene");
    }
    if (root._parent != nullptr) {
        throw SceneTreeError(
            "Scene::DontDestroyOnLoad: only a root node can survive scene "
            "changes, and '" +
            root.Path() + "' has a parent");
    }
    auto it =
        std::find_if(_roots.begin(), _roots.end(), [&](const auto& n) { return n.get() == &root; });
    if (it == _roots.end()) {
        return;  // already persistent
    }
    // Only the owning pointer moves, so the node keeps its address and activity and no callback
    // runs. Its place in tree order does change, hence TreeChanged.
    _persistentRoots.push_back(std::move(*it));
    _roots.erase(it);
    TreeChanged();
}

void Scene::UnloadScene() {
    for (const auto& root : _roots) {
        // Destroy queues without touching _roots, which is why the list can be iterated directly.
        Destroy(*root);
    }
}

Node* Scene::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    // For "/MainCanvas/Container/Key5" the leading slash is dropped, first is "MainCanvas" and
    // rest is "Container/Key5". If that root has no match for the rest, the search goes on to
    // later roots of the same name.
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (const auto* list : {&_roots, &_persistentRoots}) {
        for (const auto& root : *list) {
            if (root->_name == first) {
                if (Node* found = root->Find(rest); found != nullptr) {
                    return found;
                }
            }
        }
    }
    return nullptr;
}

// --- screen, cameras, frames ---

void Scene::SetScreen(const ScreenInfo& screen) {
    _screen = screen;
    MarkLayoutDirty();
}

Camera* Scene::MainCamera() const {
    for (Camera* c : _cameras) {
        if (c->IsActiveAndEnabled()) {
            return c;
        }
    }
    return nullptr;
}

void Scene::Update(const FrameTime& time) {
    _time = time;
    WalkScope scope(*this, WalkKind::Update);
    // Both lists are taken as they stand before any call: what is enabled during this phase
    // waits for the next frame. Nothing is freed during the phase (destruction is deferred),
    // so the pointers stay valid; the checks skip what an earlier call disabled or deactivated.
    _startBatch.swap(_starting);
    _starting.clear();
    for (Component* c : _startBatch) {
        // Cleared now so that a component disabled and enabled again before its Start can join the
        // list for the next frame.
        c->_inStartList = false;
    }
    SortInTreeOrder(_startBatch);
    if (_updatingUnordered) {
        SortInTreeOrder(_updating);
        _updatingUnordered = false;
    }
    // A copy, because a component disabled during the loops is erased from _updating at once.
    _updateBatch.assign(_updating.begin(), _updating.end());
    // All Starts run before the first Update, so a component normally gets both in its first
    // frame.
    for (Component* c : _startBatch) {
        if (!c->_started && c->IsActiveAndEnabled()) {
            c->_started = true;
            c->Start();
        }
    }
    bool anyWithout = false;
    for (Component* c : _updateBatch) {
        // _started matters when a component was disabled at its turn to start and enabled again by
        // a later Start: it is active, but must not be updated before its own Start.
        if (c->_started && c->IsActiveAndEnabled()) {
            c->Update(time);
            anyWithout = anyWithout || !c->_hasUpdate;
        }
    }
    if (anyWithout) {
        // Those whose Update turned out to be the base one leave the list for good.
        std::erase_if(_updating, [](Component* c) {
            if (c->_hasUpdate) {
                return false;
            }
            // Kept in step with the removal. ListForUpdates tests _hasUpdate, so enabling the
            // component again does not bring it back while that is false.
            c->_inUpdateList = false;
            return true;
        });
    }
    _startBatch.clear();
    _updateBatch.clear();
}

// The two flags mirror membership in the lists, which prevents duplicates without a search. A
// component enabled for the first time can join both.
void Scene::ListForUpdates(Component& component) {
    if (!component._started && !component._inStartList) {
        component._inStartList = true;
        _starting.push_back(&component);
    }
    if (component._hasUpdate && !component._inUpdateList) {
        component._inUpdateList = true;
        _updating.push_back(&component);
        _updatingUnordered = true;
    }
}

void Scene::UnlistForUpdates(Component& component) {
    if (component._inStartList) {
        component._inStartList = false;
        std::erase(_starting, &component);
    }
    if (component._inUpdateList) {
        component._inUpdateList = false;
        std::erase(_updating, &component);
    }
}

void Scene::SortInTreeOrder(std::vector<Component*>& components) {
    if (components.size() < 2) {
        return;
    }
    // Each component's place as a key compared element by element: its root's place (the
    // persistent roots after the current scene's), then one element per node below it (its
    // sibling index + 1), then 0 and the component's index on its node. The 0 puts a node's
    // components before everything under it.
    struct Entry {
        Component* component;
        std::size_t begin;
        std::size_t end;
    };
    // The keys of all components share one vector, and entries store offsets into it because
    // pointers would break when it grows.
    std::vector<std::size_t> keys;
    std::vector<Entry> entries;
    entries.reserve(components.size());
    std::vector<std::size_t> path;
    for (Component* c : components) {
        const Node& node = *c->_node;
        path.clear();
        const Node* top = &node;
        // Collected from the node upwards and reversed when copied below. For component 1 on the
        // second child of the first root's third child, path is 2, 3 and the key becomes 0, 3, 2,
        // 0, 1. Component 0 of that node's parent has 0, 3, 0, 0 and sorts earlier.
        for (; top->_parent != nullptr; top = top->_parent) {
            path.push_back(static_cast<std::size_t>(top->SiblingIndex()) + 1);
        }
        std::size_t rootPlace = 0;
        for (const auto* list : {&_roots, &_persistentRoots}) {
            bool found = false;
            for (const auto& root : *list) {
                if (root.get() == top) {
                    found = true;
                    break;
                }
                // Keeps counting across both lists: with two current roots, the first persistent
                // root gets place 2.
                ++rootPlace;
            }
            if (found) {
                break;
            }
        }
        const std::size_t begin = keys.size();
        keys.push_back(rootPlace);
        keys.insert(keys.end(), path.rbegin(), path.rend());
        keys.push_back(0);
        std::size_t index = 0;
        while (index < node._components.size() && node._components[index].get() != c) {
            ++index;
        }
        keys.push_back(index);
        entries.push_back({c, begin, keys.size()});
    }
    std::stable_sort(entries.begin(), entries.end(), [&keys](const Entry& a, const Entry& b) {
        return std::lexicographical_compare(keys.begin() + static_cast<std::ptrdiff_t>(a.begin),
                                            keys.begin() + static_cast<std::ptrdiff_t>(a.end),
                                            keys.begin() + static_cast<std::ptrdiff_t>(b.begin),
                                            keys.begin() + static_cast<std::ptrdiff_t>(b.end));
    });
    for (std::size_t i = 0; i < entries.size(); ++i) {
        components[i] = entries[i].component;
    }
}

void Scene::MarkLayoutDirty() {
    // Layout controllers may move children during the pass; if that counted as a change, the
    // layout would be dirty again after each pass.
    if (_inLayout) {
        return;
    }
    _layoutDirty = true;
    _dirty = true;
}

void Scene::EnsureLayout() {
    if (!_layoutDirty) {
        return;
    }
    _layoutDirty = false;
    _inLayout = true;
    {
        WalkScope scope(*this, WalkKind::Layout);
        for (const auto* list : {&_roots, &_persistentRoots}) {
            for (const auto& root : *list) {
                LayoutNode(*root, DesignRect(), Affine2D::Identity());
            }
        }
    }
    _inLayout = false;
    _dirty = true;
}

void Scene::LayoutNode(Node& node, const Rect& parentRect, const Affine2D& parentToWorld) {
    // Computed for inactive nodes as well; only the arranging below is limited to active ones.
    node._transform.Compute(parentRect, parentToWorld);
    if (node._activeInHierarchy) {
        for (const auto& c : node._components) {
            if (auto* controller = ComponentCast<ILayoutController>(c.get());
                controller != nullptr && c->IsActiveAndEnabled()) {
                // Runs after this node's own rectangle is known and before its children are
                // computed, so the loop below picks up what the controller set.
                controller->ArrangeChildren(node);
            }
        }
    }
    for (const auto& child : node._children) {
        LayoutNode(*child, node._transform.LocalRect(), node._transform.LocalToWorld());
    }
}

}  // namespace quendle::engine::scene
