#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/events/Event.h"
#include "engine/geometry/Rect.h"
#include "engine/geometry/Vector2.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/IKeyboardReceiver.h"
#include "engine/ui/KeyEvent.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastHit.h"

namespace quendle::engine::ui {

/// Turns pointer and keyboard input into calls on components.
///
/// Pointers: a press hit-tests the canvas layers from the top-most drawn down (only layers
/// whose canvas is enabled and has an enabled GraphicRaycaster; only graphics that are raycast
/// targets, not under a group that lets raycasts through, inside any rect mask) and goes to the
/// first node from the hit graphic upward with an IPointerPressHandler; a release over that
/// same node is a click. Moving past the drag threshold hands the pointer to the first node
/// upward with an IDragHandler (the press is then cancelled, so no click follows). With
/// multi-touch off (the default) a second pointer is ignored while one is down.
///
/// Keys: the focused receiver sees a key first; unhandled keys and text go to the global
/// OnKeyDown / OnTextInput listeners. While any owner blocks the keyboard (a cover that also
/// catches every touch), keys and text reach nobody.
///
/// Positions are output pixels; the app loop tells the viewport (the game area) so that they
/// map to the canvases. Main thread only; handlers run outside any tree walk and may change
/// the tree.
class EventSystem {
public:
    explicit EventSystem(scene::Scene& scene);

    /// The output pixels the game area covers; the design rectangle at scale 1 until set.
    void SetViewport(const geometry::Rect& viewport) { _viewport = viewport; }
    [[nodiscard]] const geometry::Rect& Viewport() const { return _viewport; }

    [[nodiscard]] bool MultiTouchEnabled() const { return _multiTouch; }
    void SetMultiTouchEnabled(bool enabled) { _multiTouch = enabled; }
    /// Movement in output pixels after which a press becomes a drag.
    [[nodiscard]] float DragThreshold() const { return _dragThreshold; }
    void SetDragThreshold(float pixels) { _dragThreshold = pixels; }

    void PointerDown(long long pointerId, geometry::Vector2 position);
    void PointerMove(long long pointerId, geometry::Vector2 position);
    void PointerUp(long long pointerId, geometry::Vector2 position);
    /// Ends a pointer without a click (the window lost focus, the touch was cancelled).
    void PointerCancel(long long pointerId);
    /// Ends every pointer without a click.
    void CancelAllPointers();
    /// The mouse wheel at `position`.
    void Scroll(geometry::Vector2 position, geometry::Vector2 wheel);

    /// The top-most raycast target under `position`, if any.
    [[nodiscard]] std::optional<RaycastHit> Raycast(geometry::Vector2 position) const;

    void KeyDown(const KeyEvent& key);
    void TextInput(std::string_view text);
    /// Gives the keyboard focus to `receiver` (a component implementing IKeyboardReceiver, or
    /// nullptr for none). A component that is not a receiver is a programming fault.
    void SetFocus(scene::Component* receiver);
    [[nodiscard]] scene::Component* Focus() const { return _focus.Get(); }

    /// Blocks or frees the keyboard on behalf of `owner`; keys and text are dropped while at
    /// least one owner blocks it. Blocking twice for one owner counts once.
    void SetKeyboardBlocked(const void* owner, bool blocked);
    [[nodiscard]] bool IsKeyboardBlocked() const { return !_keyboardBlockers.empty(); }

    /// Every key press not handled by the focused receiver.
    events::Event<const KeyEvent&> OnKeyDown;
    /// Every text input not handled by the focused receiver.
    events::Event<const std::string&> OnTextInput;

private:
    struct PointerState {
        PointerEventData data;
        scene::Ref<scene::Node> pressTarget;
        scene::Ref<scene::Node> dragTarget;
        geometry::Affine2D designToPixels{};
        bool pressInside = true;
    };
    scene::Node* HandlerAt(geometry::Vector2 position) const;
    void UpdateWorldPositions(PointerState& state) const;
    void EndPointer(long long pointerId, std::optional<geometry::Vector2> release);

    scene::Scene& _scene;
    geometry::Rect _viewport;
    bool _multiTouch = false;
    float _dragThreshold = 10.0F;
    std::map<long long, PointerState> _pointers;
    scene::Ref<scene::Component> _focus;
    std::set<const void*> _keyboardBlockers;
};

}  // namespace quendle::engine::ui
