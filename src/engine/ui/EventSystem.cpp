/*
 * Routes pointer, wheel, key and text input to components of the scene. Pointer positions go
 * through Raycast, which searches the canvas layers from the top down with HitNode, and
 * FindHandlerNode then climbs from the graphic that was hit to a node with a fitting handler. The
 * targets found by PointerDown are kept in `_pointers` under the pointer's id, and later moves and
 * the release are matched against that record until EndPointer removes it. Send makes the handler
 * calls for pointers and the wheel, after the hit test has finished. Keys and text skip
 * hit-testing and go to the focused component, then to the global events.
 */
#include "engine/ui/EventSystem.h"

#include <stdexcept>
#include <vector>

#include "engine/scene/ComponentCast.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasLayer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerPressHandler.h"
#include "engine/ui/IScrollHandler.h"
#include "engine/ui/RectMask.h"

namespace quendle::engine::ui {

using geometry::Vector2;
using scene::Node;

namespace {

// Climbs from `from` itself through its parents to the first node with an active, enabled Handler.
// A disabled handler is passed over, so an ancestor's handler can take the input instead. Gives
// nullptr for a null start or when no node qualifies.
template <class Handler>
Node* FindHandlerNode(Node* from) {
    for (Node* n = from; n != nullptr; n = n->Parent()) {
        for (const auto& c : n->Components()) {
            if (scene::ComponentCast<Handler>(c.get()) != nullptr && c->IsActiveAndEnabled()) {
                return n;
            }
        }
    }
    return nullptr;
}

/// Calls `call` on every active handler component of `node`. The list is copied first: a
/// handler may add or remove components, and nothing is freed before the end of the frame.
template <class Handler, class Call>
void Send(Node* node, Call call) {
    if (node == nullptr || !node->IsAlive()) {
        return;
    }
    std::vector<scene::Ref<scene::Component>> targets;
    for (const auto& c : node->Components()) {
        if (scene::ComponentCast<Handler>(c.get()) != nullptr) {
            targets.emplace_back(c.get());
        }
    }
    for (const auto& ref : targets) {
        scene::Component* c = ref.Get();
        // Tested again just before each call, because an earlier handler in the list may have
        // disabled or removed this component.
        if (c != nullptr && c->IsActiveAndEnabled()) {
            call(*scene::ComponentCast<Handler>(c));
        }
    }
}

// Finds the hit graphic in the subtree of `node`, depth first and backwards: later siblings before
// earlier ones, and children before the node's own graphics. Returning nullptr from one of the
// early checks cuts off the whole subtree, not just this node.
Graphic* HitNode(Node& node, Vector2 world, bool isLayerRoot) {
    if (!node.ActiveInHierarchy()) {
        return nullptr;
    }
    // A nested canvas that overrides sorting is a layer of its own and is searched at its own
    // place in the order, so it is left out here. The layer's root is exempt, since it may itself
    // carry that flag.
    if (!isLayerRoot) {
        if (const auto* canvas = node.GetComponent<Canvas>(); canvas != nullptr) {
            if (canvas->OverrideSorting() || !canvas->Enabled()) {
                return nullptr;
            }
        }
    }
    if (const auto* group = node.GetComponent<CanvasGroup>();
        group != nullptr && group->IsActiveAndEnabled() && !group->BlocksRaycasts()) {
        return nullptr;
    }
    // The children are given `world`, not `local`, as each node converts the point with its own
    // transform.
    const Vector2 local = node.Transform().WorldToLocal(world);
    // A point outside the mask also rules out children whose rectangles reach beyond it.
    if (const auto* mask = node.GetComponent<RectMask>();
        mask != nullptr && mask->Enabled() && !node.Transform().LocalRect().Contains(local)) {
        return nullptr;
    }
    const auto children = node.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (Graphic* hit = HitNode(**it, world, false); hit != nullptr) {
            return hit;
        }
    }
    const auto components = node.Components();
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
        // Enabled() is enough here, because the node was found active in the hierarchy at the top.
        // A graphic that refuses the point does not end the search.
        if (auto* graphic = scene::ComponentCast<Graphic>(it->get());
            graphic != nullptr && graphic->Enabled() && graphic->RaycastTarget() &&
            graphic->ContainsLocalPoint(local)) {
            return graphic;
        }
    }
    return nullptr;
}

}  // namespace

EventSystem::EventSystem(scene::Scene& scene) : _scene(scene), _viewport(scene.DesignRect()) {}

std::optional<RaycastHit> EventSystem::Raycast(Vector2 position) const {
    // Layout is brought up to date first, so that the test uses current rectangles.
    _scene.EnsureLayout();
    // The walk scope closes when Raycast returns, which lets callers run handlers that change the
    // tree.
    const scene::Scene::WalkScope walk(_scene, scene::Scene::WalkKind::HitTest);
    if (!_viewport.Contains(position)) {
        return std::nullopt;
    }
    const std::vector<CanvasLayer> layers = CollectCanvasLayers(_scene, _viewport);
    // Layers come in ascending drawing order, so they are read from the back: with orders 0, 5, 5
    // the later of the two fives is tried first.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        Canvas& canvas = *it->canvas;
        if (!canvas.Enabled()) {
            continue;
        }
        Node& root = canvas.GetNode();
        // Searching upward lets a nested canvas without its own raycaster use one from an
        // ancestor.
        const auto* raycaster = root.GetComponentInParent<GraphicRaycaster>();
        if (raycaster == nullptr || !raycaster->IsActiveAndEnabled()) {
            continue;
        }
        // HitNode sees only groups from the layer's root down, so groups above a nested canvas are
        // checked here.
        if (root.Parent() != nullptr && !CanvasGroup::AllowsRaycasts(*root.Parent())) {
            continue;
        }
        // Each layer has its own mapping, so the point is converted per layer. A layer without a
        // hit lets the search go on to the one below.
        const Vector2 world = it->designToPixels.Inverse().Apply(position);
        if (Graphic* hit = HitNode(root, world, true); hit != nullptr) {
            return RaycastHit{hit, world, it->designToPixels};
        }
    }
    return std::nullopt;
}

// The node that would take a press at `position` now. PointerMove and EndPointer compare it with
// the stored press target, so a target covered by another node counts as left.
Node* EventSystem::HandlerAt(Vector2 position) const {
    const auto hit = Raycast(position);
    return hit ? FindHandlerNode<IPointerPressHandler>(&hit->graphic->GetNode()) : nullptr;
}

// Uses the mapping saved at the press, which keeps a drag in the coordinates of the layer it began
// on even when the pointer is over another.
void EventSystem::UpdateWorldPositions(PointerState& state) const {
    state.data.worldPosition = state.designToPixels.Inverse().Apply(state.data.position);
}

void EventSystem::PointerDown(long long pointerId, Vector2 position) {
    if (_pointers.contains(pointerId)) {
        return;  // a second "down" without an "up": keep the first press
    }
    // The extra pointer gets no record, so its later moves and release are ignored too.
    if (!_multiTouch && !_pointers.empty()) {
        return;
    }
    PointerState state;
    state.data.pointerId = pointerId;
    state.data.position = position;
    state.data.pressPosition = position;
    const auto hit = Raycast(position);
    // A press that hits nothing is still recorded, and so still holds off a second pointer while
    // multi-touch is off.
    if (hit) {
        Node& hitNode = hit->graphic->GetNode();
        state.pressTarget = FindHandlerNode<IPointerPressHandler>(&hitNode);
        // Press and drag targets are looked up separately and can be different nodes, such as a
        // button inside a scroll view.
        state.dragTarget = FindHandlerNode<IDragHandler>(&hitNode);
        state.designToPixels = hit->designToPixels;
        state.data.worldPosition = hit->worldPosition;
        state.data.pressWorldPosition = hit->worldPosition;
    }
    // The data and the node are taken out before the state is moved into the map. A handler may
    // end this pointer, so nothing after the call relies on its record.
    const PointerEventData data = state.data;
    Node* press = state.pressTarget.Get();
    _pointers.emplace(pointerId, std::move(state));
    Send<IPointerPressHandler>(press, [&](IPointerPressHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::PointerMove(long long pointerId, Vector2 position) {
    auto it = _pointers.find(pointerId);
    if (it == _pointers.end()) {
        return;
    }
    PointerState& state = it->second;
    // The delta is the movement since the last event, so it must be computed before the position
    // is overwritten.
    state.data.delta = position - state.data.position;
    state.data.position = position;
    UpdateWorldPositions(state);
    // Measures the straight distance from the press, not the path travelled: at a threshold of 10,
    // an offset of (6, 8) has length 10 and starts the drag. Without a drag target the press stays
    // a press however far it moves.
    if (!state.data.dragging && state.dragTarget &&
        (position - state.data.pressPosition).Length() >= _dragThreshold) {
        state.data.dragging = true;
        state.data.eligibleForClick = false;
        const PointerEventData data = state.data;
        Node* drag = state.dragTarget.Get();
        if (Node* press = state.pressTarget.Get(); press != nullptr) {
            // Cleared before the call so that EndPointer finds no press target and cannot send a
            // second OnPointerUp.
            state.pressTarget.Reset();
            Send<IPointerPressHandler>(press,
                                       [&](IPointerPressHandler& h) { h.OnPointerUp(data); });
        }
        Send<IDragHandler>(drag, [&](IDragHandler& h) { h.OnBeginDrag(data); });
        // The move that starts the drag is also delivered as its first OnDrag.
        Send<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
        return;
    }
    if (state.data.dragging) {
        const PointerEventData data = state.data;
        Send<IDragHandler>(state.dragTarget.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
        return;
    }
    if (Node* press = state.pressTarget.Get(); press != nullptr) {
        const bool inside = HandlerAt(position) == press;
        // Handlers hear only of changes; `pressInside` starts true, so the first notice is of
        // leaving.
        if (inside != state.pressInside) {
            state.pressInside = inside;
            Send<IPointerPressHandler>(
                press, [&](IPointerPressHandler& h) { h.OnPointerInsideChanged(inside); });
        }
    }
}

void EventSystem::PointerUp(long long pointerId, Vector2 position) {
    EndPointer(pointerId, position);
}

void EventSystem::PointerCancel(long long pointerId) {
    EndPointer(pointerId, std::nullopt);
}

void EventSystem::CancelAllPointers() {
    // Starts again from the first entry each time, since handlers may change the map while a
    // pointer is ended.
    while (!_pointers.empty()) {
        EndPointer(_pointers.begin()->first, std::nullopt);
    }
}

// Shared end of a pointer: `release` holds the position of a real release, and nullopt means a
// cancel, which gives no click.
void EventSystem::EndPointer(long long pointerId, std::optional<Vector2> release) {
    auto it = _pointers.find(pointerId);
    if (it == _pointers.end()) {
        return;
    }
    PointerState state = std::move(it->second);
    // Removed before any handler runs, so a handler that cancels pointers cannot end this one
    // twice.
    _pointers.erase(it);
    if (release) {
        state.data.delta = *release - state.data.position;
        state.data.position = *release;
        UpdateWorldPositions(state);
    } else {
        state.data.eligibleForClick = false;
    }
    const PointerEventData data = state.data;
    // A started drag gets its OnEndDrag on a cancel as well.
    if (state.data.dragging) {
        Send<IDragHandler>(state.dragTarget.Get(), [&](IDragHandler& h) { h.OnEndDrag(data); });
        return;
    }
    Node* press = state.pressTarget.Get();
    if (press == nullptr) {
        return;
    }
    Send<IPointerPressHandler>(press, [&](IPointerPressHandler& h) { h.OnPointerUp(data); });
    // The hit test runs after OnPointerUp, so a tree change made by that handler can still prevent
    // the click.
    if (release && data.eligibleForClick && HandlerAt(*release) == press) {
        Send<IPointerPressHandler>(press, [&](IPointerPressHandler& h) { h.OnPointerClick(data); });
    }
}

// Needs no pressed pointer and leaves `_pointers` alone. With no scroll handler above the hit
// graphic, the target is null and Send does nothing.
void EventSystem::Scroll(Vector2 position, Vector2 wheel) {
    const auto hit = Raycast(position);
    if (!hit) {
        return;
    }
    PointerEventData data;
    data.position = position;
    data.worldPosition = hit->worldPosition;
    Node* target = FindHandlerNode<IScrollHandler>(&hit->graphic->GetNode());
    Send<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(data, wheel); });
}

void EventSystem::SetFocus(scene::Component* receiver) {
    if (receiver != nullptr && scene::ComponentCast<IKeyboardReceiver>(receiver) == nullptr) {
        throw std::invalid_argument(
            "EventSystem::SetFocus: the component is not a keyboard "
            "receiver (IKeyboardReceiver)");
    }
    scene::Component* previous = _focus.Get();
    if (previous == receiver) {
        return;
    }
    // Stored before the notifications, so both receivers already see the new focus if they ask for
    // it.
    _focus = receiver;
    if (previous != nullptr) {
        scene::ComponentCast<IKeyboardReceiver>(previous)->OnFocusChanged(false);
    }
    if (receiver != nullptr) {
        scene::ComponentCast<IKeyboardReceiver>(receiver)->OnFocusChanged(true);
    }
}

void EventSystem::SetKeyboardBlocked(const void* owner, bool blocked) {
    if (blocked) {
        _keyboardBlockers.insert(owner);
    } else {
        _keyboardBlockers.erase(owner);
    }
}

void EventSystem::KeyDown(const KeyEvent& key) {
    if (IsKeyboardBlocked()) {
        return;
    }
    // An inactive or disabled receiver keeps the focus but is bypassed, and the key goes straight
    // to the global listeners.
    if (scene::Component* focus = _focus.Get(); focus != nullptr && focus->IsActiveAndEnabled()) {
        if (scene::ComponentCast<IKeyboardReceiver>(focus)->OnKeyDown(key)) {
            return;
        }
    }
    OnKeyDown.Raise(key);
}

void EventSystem::TextInput(std::string_view text) {
    if (IsKeyboardBlocked()) {
        return;
    }
    if (scene::Component* focus = _focus.Get(); focus != nullptr && focus->IsActiveAndEnabled()) {
        if (scene::ComponentCast<IKeyboardReceiver>(focus)->OnTextInput(text)) {
            return;
        }
    }
    // Copied into a string because the event's listeners take a std::string.
    OnTextInput.Raise(std::string(text));
}

}  // namespace quendle::engine::ui
