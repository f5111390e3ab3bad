#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/Object.h"
#include "engine/scene/RectTransform.h"

namespace quendle::engine::scene {

class Scene;

/// A screen object: a named node of the scene tree with a layout rectangle, an active flag,
/// children in sibling order (later siblings draw over earlier ones) and components.
///
/// A node made with `std::make_unique<Node>(name)` is detached: it and its subtree can be built
/// and configured freely, and no lifecycle callback runs. Adding it under a live node or as a
/// root of a Scene ("instantiating" it) makes it live: Awake/OnEnable run for the active parts.
///
/// Tree changes while the scene is being drawn or hit-tested throw SceneTreeError. During the
/// update phase, event handlers and lifecycle callbacks the tree may be changed freely;
/// destruction is always deferred to the end of the frame (Scene::Destroy).
class Node : public Object {
public:
    explicit Node(std::string name = "Node");
    /// Frees the subtree without callbacks (detached trees, teardown). Live nodes are destroyed
    /// through Scene::Destroy or Scene::DestroyImmediate, which run the callbacks first.
    ~Node() override;

    [[nodiscard]] const std::string& Name() const { return _name; }
    void SetName(std::string name);

    // --- hierarchy ---
    [[nodiscard]] Node* Parent() const { return _parent; }
    [[nodiscard]] std::size_t ChildCount() const { return _children.size(); }
    [[nodiscard]] Node& Child(std::size_t index) const { return *_children.at(index); }
    [[nodiscard]] std::span<const std::unique_ptr<Node>> Children() const { return _children; }
    /// Appends `child` (which must be detached) as the last child and returns it. If this node
    /// is live, the child becomes live too.
    Node& AddChild(std::unique_ptr<Node> child);
    /// Makes a new empty child (stretched over this node) and returns it.
    Node& CreateChild(std::string name);
    /// Moves this live node under `parent` (last sibling) keeping its layout values; nullptr
    /// makes it a scene root. Moving a node under itself or a descendant is an error.
    void SetParent(Node* parent);
    /// Takes `child` out of the tree and hands it over detached (OnDisable runs for its active
    /// parts). Not allowed while the scene is walked: use Scene::Destroy to remove a subtree.
    std::unique_ptr<Node> DetachChild(Node& child);

    [[nodiscard]] int SiblingIndex() const;
    /// Moves the node among its siblings (clamped to the valid range).
    void SetSiblingIndex(int index);
    /// Moves the node to the front of its siblings, so it draws first (under the others).
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    /// The descendant at `path` ("Container/CoreGameScreen/Keyboard/Key5"): names separated by
    /// '/', each matched against the children in sibling order. Inactive nodes are found too.
    [[nodiscard]] Node* Find(std::string_view path) const;
    /// Names from the root down, joined by '/'.
    [[nodiscard]] std::string Path() const;
    [[nodiscard]] bool IsDescendantOf(const Node& ancestor) const;

    // --- activity ---
    [[nodiscard]] bool ActiveSelf() const { return _activeSelf; }
    /// Active itself, every ancestor active, and in a live tree.
    [[nodiscard]] bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // --- components ---
    /// Adds a component constructed from `args`. On a live active node its Awake and OnEnable
    /// run before this returns.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        AttachComponent(std::move(component));
        return ref;
    }
    /// The first component of type T (or derived from it) that is not being destroyed, or
    /// nullptr. The answer is kept per type until the node's components change, so asking
    /// every frame costs a short scan instead of a cast per component.
    template <class T>
    [[nodiscard]] T* GetComponent() const {
        const void* const type = &ComponentLookupKey<T>;
        for (const ComponentLookup& lookup : _lookups) {
            if (lookup.type == type) {
                return static_cast<T*>(lookup.found);
            }
        }
        T* found = nullptr;
        for (const auto& c : _components) {
            if (auto* t = ComponentCast<T>(c.get()); t != nullptr && !c->_destroyPending) {
                found = t;
                break;
            }
        }
        _lookups.push_back({type, static_cast<void*>(found)});
        return found;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : _components) {
            if (auto* t = ComponentCast<T>(c.get()); t != nullptr && !c->_destroyPending) {
                found.push_back(t);
            }
        }
        return found;
    }
    /// Depth-first from this node; inactive nodes are skipped unless `includeInactive`.
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy && _scene != nullptr) {
            return nullptr;
        }
        if (T* t = GetComponent<T>(); t != nullptr) {
            return t;
        }
        for (const auto& child : _children) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive); t != nullptr) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }
    /// This node first, then its ancestors.
    template <class T>
    [[nodiscard]] T* GetComponentInParent() const {
        for (const Node* n = this; n != nullptr; n = n->_parent) {
            if (T* t = n->GetComponent<T>(); t != nullptr) {
                return t;
            }
        }
        return nullptr;
    }
    [[nodiscard]] std::span<const std::unique_ptr<Component>> Components() const {
        return _components;
    }

    // --- layout ---
    [[nodiscard]] RectTransform& Transform() { return _transform; }
    [[nodiscard]] const RectTransform& Transform() const { return _transform; }

    /// The scene this node lives in, or nullptr while detached.
    [[nodiscard]] Scene* GetScene() const { return _scene; }
    /// True from Scene::Destroy until the destruction takes effect.
    [[nodiscard]] bool IsPendingDestroy() const;
    /// Survives Scene::UnloadScene (see Scene::DontDestroyOnLoad).
    [[nodiscard]] bool IsPersistent() const;

    /// Asks for a redraw.
    void MarkDirty() const;

    // --- drawing ---
    /// In the last drawing of its scene the node lay beneath an opaque cover of the whole game
    /// area or everything it drew was painted over by something opaque, so nothing of it could
    /// be seen.
    [[nodiscard]] bool HiddenByCover() const;
    /// Called by the drawing: the node lies beneath the cover, or is painted over entirely, in
    /// the drawing `pass` (see Scene::BeginDrawPass).
    void MarkHiddenByCover(std::uint64_t pass) const { _hiddenInPass = pass; }

private:
    friend class Scene;
    friend class Component;
    friend class RectTransform;

    /// One answer of GetComponent: the component found for a type (nullptr: none).
    struct ComponentLookup {
        const void* type;
        void* found;
    };
    /// An object whose address names T among the lookups.
    template <class T>
    static inline char ComponentLookupKey = 0;

    void AttachComponent(std::unique_ptr<Component> component);
    /// The components changed (one added, one being destroyed or gone): forget the lookups.
    void ComponentsChanged() const { _lookups.clear(); }
    void LayoutChanged() const;
    void CheckTreeChange(const char* operation) const;
    void SetSceneRecursive(Scene* scene);
    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy && _scene != nullptr) {
            return;
        }
        for (T* t : GetComponents<T>()) {
            found.push_back(t);
        }
        for (const auto& child : _children) {
            child->CollectInChildren<T>(found, includeInactive);
        }
    }

    std::string _name;
    Node* _parent = nullptr;
    Scene* _scene = nullptr;
    std::vector<std::unique_ptr<Node>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    mutable std::vector<ComponentLookup> _lookups;  // GetComponent's answers, per type
    RectTransform _transform;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroyPending = false;
    mutable std::uint64_t _hiddenInPass = 0;  // the drawing's note, not the node's state
};

template <class T>
T* Component::GetComponent() const {
    return _node->GetComponent<T>();
}

}  // namespace quendle::engine::scene
