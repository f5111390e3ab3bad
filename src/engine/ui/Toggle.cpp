/*
 * Holds an on/off value and pushes it to an optional graphic, target colour and knob. Value and
 * part setters all end in ApplyValue, so parts may be attached before or after the value is set.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/Node.h"

namespace quendle::engine::ui {

void Toggle::SetIsOn(bool value) {
    if (value == _isOn) {
        return;
    }
    // Value and look change before the event, so a handler that reads IsOn sees the new value.
    SetIsOnWithoutNotify(value);
    OnValueChanged.Raise(value);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    _isOn = value;
    ApplyValue();
}

void Toggle::SetGraphic(Graphic* graphic) {
    _graphic = graphic;
    ApplyValue();
}

void Toggle::SetStateColors(render::Color off, render::Color on) {
    _hasStateColors = true;
    _offColor = off;
    _onColor = on;
    ApplyValue();
}

void Toggle::SetKnob(scene::Node* knob, geometry::Vector2 offPosition,
                     geometry::Vector2 onPosition) {
    _knob = knob;
    _knobOff = offPosition;
    _knobOn = onPosition;
    ApplyValue();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ApplyValue();
}

void Toggle::OnPointerClick(const PointerEventData& /*data*/) {
    if (IsInteractable()) {
        SetIsOn(!_isOn);
    }
}

void Toggle::ApplyValue() {
    if (Graphic* g = _graphic.Get(); g != nullptr) {
        g->SetEnabled(_isOn);
    }
    // Until SetStateColors has been called, the target graphic keeps the colour it was given
    // elsewhere.
    if (Graphic* target = TargetGraphic(); target != nullptr && _hasStateColors) {
        target->SetColor(_isOn ? _onColor : _offColor);
    }
    if (scene::Node* knob = _knob.Get(); knob != nullptr) {
        knob->Transform().SetAnchoredPosition(_isOn ? _knobOn : _knobOff);
    }
    MarkDirty();
}

}  // namespace quendle::engine::ui
