/*
 * Keeps the tree of nodes and the links from components to their scene. A node is owned by its
 * parent's child list or by one of the scene's root lists, while the parent and scene pointers
 * only look back, so moving a node means taking its unique_ptr out of one list and putting it into
 * another. Detached trees are changed here directly; changes to a live tree also involve the
 * Scene, which is told what became stale. Where a method asks CheckTreeChange, it does so before
 * altering anything, so a throw leaves the tree as it was.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneTreeError.h"

namespace quendle::engine::scene {

// The transform keeps a pointer to this node, which stays valid because Object deletes copying and
// a Node therefore never changes address.
Node::Node(std::string name) : _name(std::move(name)), _transform(*this) {}

Node::~Node() {
    // Children first, so that nothing below points at a freed parent while it goes.
    _children.clear();
    // Cleared by hand because implicit destruction runs in reverse order of declaration: the
    // components would go before the children, and after the lookups and the transform.
    _components.clear();
}

void Node::SetName(std::string name) {
    _name = std::move(name);
    if (_scene != nullptr) {
        _scene->TreeChanged();  // paths through this node name something else now
    }
}

Scene* Component::GetScene() const {
    return _node != nullptr ? _node->_scene : nullptr;
}

// The flag is stored and a redraw requested in any case, but the scene is told only when the node
// is live and active. Otherwise the new value just waits in `_enabled`.
void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    MarkDirty();
    Scene* scene = GetScene();
    // A scene that is not null implies that `_node` is not null, so the order of these two tests
    // matters.
    if (scene == nullptr || !_node->_activeInHierarchy) {
        return;
    }
    if (enabled) {
        scene->ActivateComponent(*this);
    } else {
        scene->DeactivateComponent(*this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_destroyPending && _node != nullptr && _node->_activeInHierarchy &&
           IsAlive();
}

void Component::MarkDirty() const {
    if (Scene* scene = GetScene(); scene != nullptr) {
        scene->MarkDirty();
    }
}

// A mark counts only for the pass it was made in, so old marks expire without being reset. Zero
// means the node was never marked.
bool Node::HiddenByCover() const {
    return _scene != nullptr && _hiddenInPass != 0 && _hiddenInPass == _scene->LastDrawPass();
}

void Component::RequestFrame(double framesPerSecond) const {
    if (Scene* scene = GetScene(); scene != nullptr) {
        scene->RequestFrame(framesPerSecond);
    }
}

void Node::MarkDirty() const {
    if (_scene != nullptr) {
        _scene->MarkDirty();
    }
}

void Node::LayoutChanged() const {
    if (_scene != nullptr) {
        _scene->MarkLayoutDirty();
    }
}

// Detached nodes have no scene that could be walking them, so for them each change passes.
void Node::CheckTreeChange(const char* operation) const {
    if (_scene != nullptr) {
        _scene->CheckTreeChange(operation);
    }
}

// Sets only the pointers. Active flags and lifecycle callbacks are left to the caller.
void Node::SetSceneRecursive(Scene* scene) {
    _scene = scene;
    for (auto& child : _children) {
        child->SetSceneRecursive(scene);
    }
}

Node& Node::AddChild(std::unique_ptr<Node> child) {
    if (!child) {
        throw std::invalid_argument("Node::AddChild: no node given");
    }
    // Both tests are needed: a live scene root has no parent, but it does have a scene.
    if (child->_parent != nullptr || child->_scene != nullptr) {
        throw SceneTreeError("Node::AddChild: '" + child->_name +
                             "' is already in a tree; use SetParent to move it");
    }
    if (_scene != nullptr) {
        return _scene->Adopt(std::move(child), this, -1);
    }
    child->_parent = this;
    _children.push_back(std::move(child));
    return *_children.back();
}

Node& Node::CreateChild(std::string name) {
    auto child = std::make_unique<Node>(std::move(name));
    // A new transform is a 100 x 100 box at the parent's centre. It is stretched before AddChild
    // so that callbacks run on adoption already find the final anchors.
    child->Transform().SetStretch();
    return AddChild(std::move(child));
}

// Giving the current parent again returns at once and keeps the sibling position. A detached node
// is moved by DetachChild plus AddChild, so it becomes live if the new parent is; a live node can
// only move within its own scene.
void Node::SetParent(Node* parent) {
    if (parent == _parent) {
        return;
    }
    // Such a move would make the node own itself through its children, cut off from every root.
    if (parent != nullptr && (parent == this || parent->IsDescendantOf(*this))) {
        throw SceneTreeError("Node::SetParent: cannot move '" + _name +
                             "' under itself or one of its descendants");
    }
    if (_scene == nullptr) {
        if (_parent == nullptr) {
            throw SceneTreeError("Node::SetParent: '" + _name +
                                 "' is a detached root; use AddChild on the new parent");
        }
        auto self = _parent->DetachChild(*this);
        if (parent == nullptr) {
            throw SceneTreeError("Node::SetParent: a detached node cannot become a scene root");
        }
        parent->AddChild(std::move(self));
        return;
    }
    if (parent != nullptr && parent->_scene != _scene) {
        throw SceneTreeError("Node::SetParent: '" + _name + "' and its new parent are in " +
                             "different scenes (or the parent is detached)");
    }
    Scene& scene = *_scene;
    scene.CheckTreeChange("Node::SetParent");
    // Moving within one live tree frees nothing, so it is allowed during updates; the active
    // state is refreshed in place instead of detaching.
    std::unique_ptr<Node> self = scene.Extract(*this);
    _parent = parent;
    if (parent != nullptr) {
        parent->_children.push_back(std::move(self));
    } else {
        // The node joins the ordinary roots, not the persistent ones, even if it came from under a
        // persistent root.
        scene._roots.push_back(std::move(self));
    }
    scene.MarkLayoutDirty();
    scene.RefreshActive(*this);
}

std::unique_ptr<Node> Node::DetachChild(Node& child) {
    if (child._parent != this) {
        throw SceneTreeError("Node::DetachChild: '" + child._name + "' is not a child of '" +
                             _name + "'");
    }
    if (_scene == nullptr) {
        // The parent test above guarantees a match, so the iterator can be used without comparing
        // it to end().
        auto it = std::find_if(_children.begin(), _children.end(),
                               [&](const auto& c) { return c.get() == &child; });
        // Ownership is moved out before the erase, which would otherwise free the child.
        std::unique_ptr<Node> owned = std::move(*it);
        _children.erase(it);
        owned->_parent = nullptr;
        return owned;
    }
    Scene& scene = *_scene;
    scene.CheckDestroyNow("Node::DetachChild");
    scene.CheckTreeChange("Node::DetachChild");
    std::unique_ptr<Node> owned = scene.Extract(child);
    owned->_parent = nullptr;
    // Leaving the live tree: the subtree is no longer active anywhere.
    scene.CallOnDisable(*owned);
    // Done after CallOnDisable, so that components being disabled can still reach the scene
    // through GetScene.
    owned->SetSceneRecursive(nullptr);
    scene.MarkLayoutDirty();
    return owned;
}

// Gives 0 for a detached root as well, so 0 alone does not prove that the node has a sibling list.
int Node::SiblingIndex() const {
    const std::vector<std::unique_ptr<Node>>* list = nullptr;
    if (_parent != nullptr) {
        list = &_parent->_children;
    } else if (_scene != nullptr) {
        list = _scene->RootListOf(*this);
    }
    if (list == nullptr) {
        return 0;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

void Node::SetSiblingIndex(int index) {
    CheckTreeChange("Node::SetSiblingIndex");
    std::vector<std::unique_ptr<Node>>* list = nullptr;
    if (_parent != nullptr) {
        list = &_parent->_children;
    } else if (_scene != nullptr) {
        list = _scene->RootListOf(*this);
    }
    if (list == nullptr || list->empty()) {
        return;
    }
    const int from = SiblingIndex();
    const int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (from == to) {
        return;
    }
    std::unique_ptr<Node> self = std::move((*list)[static_cast<std::size_t>(from)]);
    list->erase(list->begin() + from);
    // `to` is the final index and needs no correction for the erase: moving B from 1 to 2 in A B C
    // D leaves A C D, and inserting at 2 gives A C B D.
    list->insert(list->begin() + to, std::move(self));
    if (_scene != nullptr) {
        _scene->TreeChanged();
    }
    LayoutChanged();
}

void Node::SetAsLastSibling() {
    // Any index past the end works, since SetSiblingIndex clamps it to the last place.
    SetSiblingIndex(1 << 30);
}

// An empty path gives this node itself. There is no backtracking: of two siblings with the same
// name only the first is entered, even if the rest of the path exists only under the second.
Node* Node::Find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        // Without the npos case, npos + 1 would wrap to 0 and the last segment would be searched
        // for endlessly.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Skips empty segments, so "A//B", "/A/B" and "A/B/" all read as "A/B".
        if (segment.empty()) {
            continue;
        }
        const Node* next = nullptr;
        for (const auto& child : current->_children) {
            if (child->_name == segment) {
                next = child.get();
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
    }
    return const_cast<Node*>(current);
}

// The root's own name comes first, whereas Find starts with the children: for "Root/A/B" the
// matching call on the root is Find("A/B").
std::string Node::Path() const {
    std::string path = _name;
    for (const Node* n = _parent; n != nullptr; n = n->_parent) {
        path.insert(0, n->_name + "/");
    }
    return path;
}

bool Node::IsDescendantOf(const Node& ancestor) const {
    for (const Node* n = _parent; n != nullptr; n = n->_parent) {
        if (n == &ancestor) {
            return true;
        }
    }
    return false;
}

void Node::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    CheckTreeChange("Node::SetActive");
    // On a detached node only this flag changes.
    _activeSelf = active;
    if (_scene != nullptr) {
        _scene->MarkLayoutDirty();
        _scene->RefreshActive(*this);
    }
}

void Node::AttachComponent(std::unique_ptr<Component> component) {
    CheckTreeChange("Node::AddComponent");
    component->_node = this;
    Component& ref = *component;
    _components.push_back(std::move(component));
    // Must precede activation: a remembered "none" for this type would otherwise hide the new
    // component from a GetComponent call made while it is being activated.
    ComponentsChanged();
    if (_scene != nullptr && _activeInHierarchy) {
        _scene->ActivateComponent(ref);
    }
    MarkDirty();
}

// Looks at the ancestors too, because a node goes together with the subtree it belongs to.
bool Node::IsPendingDestroy() const {
    for (const Node* n = this; n != nullptr; n = n->_parent) {
        if (n->_destroyPending) {
            return true;
        }
    }
    return false;
}

// Only roots are listed as persistent, so a descendant takes the answer of its topmost ancestor.
bool Node::IsPersistent() const {
    const Node* root = this;
    while (root->_parent != nullptr) {
        root = root->_parent;
    }
    if (_scene == nullptr) {
        return false;
    }
    for (const auto& p : _scene->_persistentRoots) {
        if (p.get() == root) {
            return true;
        }
    }
    return false;
}

}  // namespace quendle::engine::scene
