#pragma once

#include "engine/events/Event.h"
#include "engine/geometry/Vector2.h"
#include "engine/render/Color.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace quendle::engine::ui {

/// An on/off control: a click flips `IsOn` and raises OnValueChanged with the new value. Its
/// look follows the value: `Graphic` (a check mark or fill) is shown only while on, the target
/// graphic can take an off and an on colour, and a knob node can slide between two positions
/// (a switch).
class Toggle : public Selectable {
public:
    [[nodiscard]] bool IsOn() const { return _isOn; }
    /// Sets the value; OnValueChanged is raised when it changes.
    void SetIsOn(bool value);
    /// Sets the value and its look without raising OnValueChanged (restoring a saved state).
    void SetIsOnWithoutNotify(bool value);

    /// Shown while on.
    void SetGraphic(Graphic* graphic);
    /// Colours of the target graphic for off and on.
    void SetStateColors(render::Color off, render::Color on);
    [[nodiscard]] render::Color OffColor() const { return _offColor; }
    [[nodiscard]] render::Color OnColor() const { return _onColor; }
    /// A node moved to `offPosition` / `onPosition` (anchored positions).
    void SetKnob(scene::Node* knob, geometry::Vector2 offPosition, geometry::Vector2 onPosition);
    [[nodiscard]] scene::Node* Knob() const { return _knob.Get(); }
    [[nodiscard]] geometry::Vector2 KnobOffPosition() const { return _knobOff; }
    [[nodiscard]] geometry::Vector2 KnobOnPosition() const { return _knobOn; }

    events::Event<bool> OnValueChanged;

    void OnPointerClick(const PointerEventData& data) override;

protected:
    void OnEnable() override;

private:
    void ApplyValue();

    bool _isOn = false;
    scene::Ref<Graphic> _graphic;
    bool _hasStateColors = false;
    render::Color _offColor{};
    render::Color _onColor{};
    scene::Ref<scene::Node> _knob;
    geometry::Vector2 _knobOff{};
    geometry::Vector2 _knobOn{};
};

}  // namespace quendle::engine::ui
