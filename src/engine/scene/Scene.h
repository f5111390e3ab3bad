#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry/Rect.h"
#include "engine/geometry/Vector2.h"
#include "engine/scene/FrameRate.h"
#include "engine/scene/FrameTime.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/ScreenInfo.h"

namespace quendle::engine::scene {

class Camera;

/// The live scene tree: the roots of the current scene, the roots that survive scene changes
/// (DontDestroyOnLoad), the cameras, and the frame phases the app loop drives. It tracks
/// whether anything visible changed (the dirty flag that decides whether a frame is drawn)
/// and protects the tree while it is walked. Main thread only.
class Scene {
public:
    /// `designSize` is the size of the design resolution in which roots are laid out.
    explicit Scene(geometry::Vector2 designSize = {1080.0F, 1920.0F});
    /// Destroys every node, running OnDisable and OnDestroy.
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // --- building ---
    /// A new empty root stretched over the design rectangle.
    Node& CreateRoot(std::string name);
    /// Makes `tree` (detached) a root of the current scene.
    Node& AddRoot(std::unique_ptr<Node> tree);
    /// Makes `tree` live under `parent`, or as a root when `parent` is nullptr, and returns it.
    Node& Instantiate(std::unique_ptr<Node> tree, Node* parent);

    /// Destroys the node with its children and components at the end of the frame (before the
    /// frame is drawn); until then it stays in the tree, marked pending. Destroying twice is
    /// harmless.
    void Destroy(Node& node);
    /// Destroys one component at the end of the frame.
    void Destroy(Component& component);
    /// Destroys at once. Not allowed while the tree is walked (Update, drawing, hit-testing,
    /// lifecycle callbacks): SceneTreeError — use Destroy there.
    void DestroyImmediate(Node& node);
    /// Runs the deferred destructions; the app loop calls it after the update phase.
    void FlushDestroyed();

    /// Marks a root node to survive UnloadScene. Only roots can: SceneTreeError otherwise.
    void DontDestroyOnLoad(Node& root);
    /// Destroys (deferred) every root of the current scene; persistent roots stay.
    void UnloadScene();

    [[nodiscard]] std::span<const std::unique_ptr<Node>> Roots() const { return _roots; }
    /// The node at `path`: the first segment names a root (current scene first, then the
    /// persistent roots), the rest descends by child names, e.g.
    /// "MainCanvas/Container/CoreGameScreen/Keyboard/Key5". nullptr when nothing matches.
    [[nodiscard]] Node* Find(std::string_view path) const;

    // --- screen and cameras ---
    [[nodiscard]] geometry::Vector2 DesignSize() const { return _designSize; }
    [[nodiscard]] geometry::Rect DesignRect() const {
        return {0.0F, 0.0F, _designSize.x, _designSize.y};
    }
    [[nodiscard]] const ScreenInfo& Screen() const { return _screen; }
    /// Set by the app loop when the window changes; redraws everything.
    void SetScreen(const ScreenInfo& screen);
    /// The first enabled camera in the order cameras were enabled, or nullptr.
    [[nodiscard]] Camera* MainCamera() const;

    // --- frame phases ---
    /// Start for components not yet started, then Update, for every active and enabled
    /// component in tree order. Components enabled during this phase start next frame.
    void Update(const FrameTime& time);
    [[nodiscard]] const FrameTime& Time() const { return _time; }
    /// The components the update phase calls every frame: those enabled whose Update is their
    /// own, and those enabled since the last phase (not known yet to have none).
    [[nodiscard]] std::size_t UpdatingCount() const { return _updating.size(); }
    /// Computes every rectangle if the layout changed since the last pass.
    void EnsureLayout();

    // --- change tracking ---
    /// Something visible changed: the next render phase draws.
    void MarkDirty() { _dirty = true; }
    [[nodiscard]] bool IsDirty() const { return _dirty; }
    void ClearDirty() { _dirty = false; }
    void MarkLayoutDirty();
    [[nodiscard]] bool IsLayoutDirty() const { return _layoutDirty; }
    /// Keeps the app loop from sleeping after this frame; the next frame comes at
    /// `framesPerSecond` (within the loop's cap). The highest rate asked for in a frame holds.
    void RequestFrame(double framesPerSecond = DisplayFrameRate) {
        _requestedFrameRate = std::max(_requestedFrameRate, framesPerSecond);
    }
    [[nodiscard]] bool IsFrameRequested() const { return _requestedFrameRate > 0.0; }
    /// The highest rate asked for since the last ClearFrameRequest (0: none).
    [[nodiscard]] double RequestedFrameRate() const { return _requestedFrameRate; }
    void ClearFrameRequest() { _requestedFrameRate = 0.0; }

    // --- drawing passes ---
    /// Starts a drawing of the scene and returns its number (from 1 on); nodes beneath an opaque
    /// cover are marked with it (Node::HiddenByCover).
    std::uint64_t BeginDrawPass() { return ++_drawPass; }
    [[nodiscard]] std::uint64_t LastDrawPass() const { return _drawPass; }
    /// The drawing found `cover` (nullptr: none) hiding what lies beneath it. When that changes,
    /// another frame is asked for, so that what was hidden and is shown again (or the reverse)
    /// sees it in its next update.
    void SetCover(const void* cover) {
        if (cover != _cover) {
            _cover = cover;
            RequestFrame();
        }
    }
    /// Likewise for the nodes a drawing found painted over entirely (a sum over them that does
    /// not depend on their order).
    void SetPaintedOver(std::uint64_t nodes) {
        if (nodes != _paintedOver) {
            _paintedOver = nodes;
            RequestFrame();
        }
    }

    // --- walking ---
    enum class WalkKind { Update, Lifecycle, Layout, Draw, HitTest };
    /// Marks the tree as being walked for the scope's lifetime. Layout, Draw and HitTest walks
    /// forbid every tree change; the others forbid only immediate destruction and detaching.
    class WalkScope {
    public:
        WalkScope(Scene& scene, WalkKind kind);
        ~WalkScope();
        WalkScope(const WalkScope&) = delete;
        WalkScope& operator=(const WalkScope&) = delete;

    private:
        Scene& _scene;
        WalkKind _kind;
    };
    [[nodiscard]] bool IsWalking() const { return _walkDepth > 0; }
    /// Throws SceneTreeError naming `operation` when the tree may not change now.
    void CheckTreeChange(const char* operation) const;

    /// Calls `visit` (a callable taking Node& and returning bool) for every node active in the
    /// hierarchy, depth-first in sibling order, current scene roots first. Returning false from
    /// `visit` skips that node's children.
    template <class Visit>
    void ForEachActiveNode(Visit&& visit) const {
        for (const auto* list : {&_roots, &_persistentRoots}) {
            for (const auto& root : *list) {
                VisitActive(*root, visit);
            }
        }
    }

    /// Counts the changes of the tree's shape: a node added, removed, moved or renamed. Equal
    /// counts mean that every path still names the same node.
    [[nodiscard]] std::uint64_t TreeVersion() const { return _treeVersion; }

private:
    friend class Node;
    friend class Component;
    friend class Camera;

    template <class Visit>
    static void VisitActive(Node& node, Visit& visit) {
        if (!node._activeInHierarchy || !visit(node)) {
            return;
        }
        for (const auto& child : node._children) {
            VisitActive(*child, visit);
        }
    }

    Node& Adopt(std::unique_ptr<Node> tree, Node* parent, int index);
    /// The shape of the tree changed (see TreeVersion); the update list's order is checked
    /// again before the next update phase.
    void TreeChanged() {
        ++_treeVersion;
        _updatingUnordered = true;
    }
    /// The lists of the update phase: a component joins them when it is enabled (while it
    /// waits for its Start; while it may have an Update of its own) and leaves when disabled.
    void ListForUpdates(Component& component);
    void UnlistForUpdates(Component& component);
    /// Puts `components` in tree order: depth-first in sibling order, a node's components in
    /// their order before its children, current scene roots before persistent ones.
    void SortInTreeOrder(std::vector<Component*>& components);
    void RefreshActive(Node& node);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    void DestroyNow(Node& node);
    void DestroyComponentNow(Component& component);
    void CallOnDisable(Node& node);
    void CallOnDestroy(Node& node);
    void MarkSubtreeDead(Node& node);
    std::unique_ptr<Node> Extract(Node& node);
    void LayoutNode(Node& node, const geometry::Rect& parentRect,
                    const geometry::Affine2D& parentToWorld);
    void CheckDestroyNow(const char* operation) const;
    std::vector<std::unique_ptr<Node>>* RootListOf(const Node& node);

    geometry::Vector2 _designSize;
    ScreenInfo _screen;
    std::vector<std::unique_ptr<Node>> _roots;
    std::vector<std::unique_ptr<Node>> _persistentRoots;
    std::vector<Camera*> _cameras;
    std::vector<Ref<Node>> _pendingNodes;
    std::vector<Ref<Component>> _pendingComponents;
    std::vector<Component*> _starting;    // enabled, not started yet, in the order enabled
    std::vector<Component*> _updating;    // enabled, with an Update of their own (or not known)
    bool _updatingUnordered = false;      // _updating may be out of tree order
    std::vector<Component*> _startBatch;  // the update phase's copies, reused every frame
    std::vector<Component*> _updateBatch;
    std::uint64_t _treeVersion = 0;
    FrameTime _time;
    int _walkDepth = 0;
    int _readOnlyDepth = 0;
    bool _dirty = true;
    bool _layoutDirty = true;
    double _requestedFrameRate = 0.0;
    bool _tearingDown = false;
    bool _inLayout = false;
    std::uint64_t _drawPass = 0;
    const void* _cover = nullptr;  // compared only, never followed
    std::uint64_t _paintedOver = 0;
};

}  // namespace quendle::engine::scene
