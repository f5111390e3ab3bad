#pragma once

#include "engine/ui/PointerEventData.h"

namespace quendle::engine::ui {

/// A component that handles presses. The event system sends a press to every such component
/// of the first node, from the graphic that was hit upward, that has one. A click is a release
/// over that same node by a pointer that has not started a drag.
class IPointerPressHandler {
public:
    virtual ~IPointerPressHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
    /// The press ended (released anywhere, or cancelled because a drag began).
    virtual void OnPointerUp(const PointerEventData& data) = 0;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
    /// While pressed: the pointer moved off the node or back onto it.
    virtual void OnPointerInsideChanged(bool /*inside*/) {}
};

}  // namespace quendle::engine::ui
