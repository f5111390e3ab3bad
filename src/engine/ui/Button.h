#pragma once

#include "engine/events/Event.h"
#include "engine/ui/Selectable.h"

namespace quendle::engine::ui {

/// A clickable control: OnClick is raised when a press that began on the button is released
/// over it, without having turned into a drag, while the button is interactable.
class Button : public Selectable {
public:
    events::Event<> OnClick;

    void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace quendle::engine::ui
