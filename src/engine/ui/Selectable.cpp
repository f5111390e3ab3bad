/*
 * Keeps a control's press state and derives its look from it. Setters and pointer callbacks store
 * their field and hand over to RefreshVisualState, which recomputes tint and scale from the stored
 * fields. A press counts only while the pointer is both down and inside.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"

namespace quendle::engine::ui {

void Selectable::SetInteractable(bool value) {
    if (value == _interactable) {
        return;
    }
    _interactable = value;
    // A press held at switch-off is dropped, so switching back on does not show it pressed until
    // the next pointer down.
    if (!value) {
        _pressed = false;
    }
    RefreshVisualState();
}

bool Selectable::IsInteractable() const {
    return _interactable && CanvasGroup::AllowsInteraction(GetNode());
}

void Selectable::SetTransition(Transition transition) {
    _transition = transition;
    RefreshVisualState();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    _targetGraphic = graphic;
    RefreshVisualState();
}

void Selectable::SetNormalColor(render::Color c) {
    _normalColor = c;
    RefreshVisualState();
}

void Selectable::SetPressedColor(render::Color c) {
    _pressedColor = c;
    RefreshVisualState();
}

void Selectable::SetDisabledColor(render::Color c) {
    _disabledColor = c;
    RefreshVisualState();
}

void Selectable::SetPressedScale(float scale) {
    _pressedScale = scale;
    RefreshVisualState();
}

void Selectable::OnEnable() {
    RefreshVisualState();
}

void Selectable::OnDisable() {
    _pressed = false;
    RefreshVisualState();
}

void Selectable::OnPointerDown(const PointerEventData& /*data*/) {
    if (!IsInteractable()) {
        return;
    }
    _pressed = true;
    // A press starts over the control, so IsPressed is true at once, without waiting for
    // OnPointerInsideChanged.
    _pointerInside = true;
    RefreshVisualState();
}

void Selectable::OnPointerUp(const PointerEventData& /*data*/) {
    _pressed = false;
    RefreshVisualState();
}

// _pressed is left alone: sliding off shows the normal look, and sliding back before the release
// shows the pressed one again.
void Selectable::OnPointerInsideChanged(bool inside) {
    _pointerInside = inside;
    RefreshVisualState();
}

void Selectable::RefreshVisualState() {
    if (!IsAttached()) {
        return;
    }
    const bool interactable = IsInteractable();
    const bool pressed = interactable && IsPressed();
    render::Color tint = _normalColor;
    if (!interactable) {
        tint = _disabledColor;
    } else if (pressed && _transition == Transition::ColorTint) {
        tint = _pressedColor;
    }
    if (Graphic* target = _targetGraphic.Get();
        target != nullptr && _transition != Transition::None) {
        target->SetTint(tint);
    }
    const bool scaleDown = _transition == Transition::Scale && pressed;
    // The scale is written only when the state flips, so other refreshes leave the node's scale
    // untouched.
    if (scaleDown != _scaledDown) {
        _scaledDown = scaleDown;
        GetNode().Transform().SetScale(scaleDown ? _pressedScale : 1.0F);
    }
}

}  // namespace quendle::engine::ui
