#pragma once

#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerPressHandler.h"

namespace quendle::engine::ui {

/// The pressable base of buttons and toggles: the interactable flag and the pressed and
/// disabled looks. A control is interactable when its own flag is on and no enclosing
/// CanvasGroup turns interaction off.
class Selectable : public scene::Component, public IPointerPressHandler {
public:
    /// How the pressed and disabled states show.
    enum class Transition {
        None,
        /// The target graphic is tinted with the state's colour.
        ColorTint,
        /// The node shrinks to `PressedScale` while pressed (and is tinted when disabled).
        Scale,
    };

    [[nodiscard]] bool Interactable() const { return _interactable; }
    void SetInteractable(bool value);
    /// Own flag and every enclosing canvas group allow interaction.
    [[nodiscard]] bool IsInteractable() const;

    [[nodiscard]] Transition GetTransition() const { return _transition; }
    void SetTransition(Transition transition);
    /// The graphic tinted by the colour transition (usually the control's background).
    [[nodiscard]] Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    void SetNormalColor(render::Color c);
    void SetPressedColor(render::Color c);
    void SetDisabledColor(render::Color c);
    [[nodiscard]] float PressedScale() const { return _pressedScale; }
    void SetPressedScale(float scale);

    /// A pointer is down on the control and still over it.
    [[nodiscard]] bool IsPressed() const { return _pressed && _pointerInside; }

    /// Re-applies the look for the current state (called when an enclosing group changes).
    void RefreshVisualState();

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerInsideChanged(bool inside) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _interactable = true;
    Transition _transition = Transition::ColorTint;
    scene::Ref<Graphic> _targetGraphic;
    render::Color _normalColor = render::Color::White();
    render::Color _pressedColor = render::Color::FromRgba8(200, 200, 200);
    render::Color _disabledColor = render::Color::FromRgba8(200, 200, 200, 128);
    float _pressedScale = 0.95F;
    bool _pressed = false;
    bool _pointerInside = false;
    bool _scaledDown = false;
};

}  // namespace quendle::engine::ui
