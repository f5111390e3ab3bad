/*
 * Forwards a delivered click to OnClick, unless the button is not interactable.
 */
#include "engine/ui/Button.h"

namespace quendle::engine::ui {

void Button::OnPointerClick(const PointerEventData& /*data*/) {
    if (IsInteractable()) {
        OnClick.Raise();
    }
}

}  // namespace quendle::engine::ui
