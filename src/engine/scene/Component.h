#pragma once

#include "engine/scene/FrameRate.h"
#include "engine/scene/FrameTime.h"
#include "engine/scene/Object.h"

namespace quendle::engine::scene {

class Node;
class Scene;

/// A piece of behaviour or drawing attached to a node. Made by Node::AddComponent, owned by
/// its node, destroyed with it (or alone through Scene::Destroy).
///
/// Lifecycle, all on the main thread:
/// - Awake: once, when the node is first active in a live tree (attached under a scene root)
///   — also when the component itself is disabled. A component added to a node that is not
///   yet in the scene (a layout being built) waits until the tree is attached, so the loader
///   can set every field first.
/// - OnEnable / OnDisable: each time the component becomes active and enabled, or stops being.
/// - Start: once, in the first frame's update phase in which it is active and enabled, before
///   its first Update.
/// - Update: every frame while active and enabled. The scene calls only the components that
///   have an Update of their own: the first call of this base version (which does nothing)
///   tells it there is none, so an override never calls the base.
/// - OnDestroy: once, when its destruction takes effect (end of the frame), if Awake ran.
///
/// The constructor runs before the component is attached: use Awake for work that needs the
/// node. Property setters of drawing components call MarkDirty so that the next frame redraws.
class Component : public Object {
public:
    ~Component() override = default;

    /// The node this component is attached to.
    [[nodiscard]] Node& GetNode() const { return *_node; }
    /// False only inside the constructor, before Node::AddComponent attaches it.
    [[nodiscard]] bool IsAttached() const { return _node != nullptr; }
    /// The scene of the node, or nullptr while the node is not in a live tree.
    [[nodiscard]] Scene* GetScene() const;

    [[nodiscard]] bool Enabled() const { return _enabled; }
    /// Switches the component on or off (OnEnable/OnDisable follow when its node is active).
    void SetEnabled(bool enabled);
    /// Enabled, its node active in the hierarchy, and not being destroyed.
    [[nodiscard]] bool IsActiveAndEnabled() const;

    /// The first component of type T on the same node, or nullptr.
    template <class T>
    T* GetComponent() const;

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update(const FrameTime& /*time*/) { _hasUpdate = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    /// Asks for a redraw in the next render phase.
    void MarkDirty() const;
    /// Asks the app loop for another frame without sleeping (for work that runs in Update
    /// over several frames, like a scroll view's inertia), at `framesPerSecond` within the
    /// loop's cap: a decorative loop asks for fewer frames than motion that follows input.
    void RequestFrame(double framesPerSecond = DisplayFrameRate) const;

private:
    friend class Node;
    friend class Scene;

    Node* _node = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _enableCalled = false;  // between OnEnable and OnDisable
    bool _started = false;
    bool _destroyPending = false;
    bool _hasUpdate = true;      // until the base Update runs: there is none of its own
    bool _inStartList = false;   // waiting in the scene's list for its Start
    bool _inUpdateList = false;  // in the scene's list of what updates every frame
};

}  // namespace quendle::engine::scene
