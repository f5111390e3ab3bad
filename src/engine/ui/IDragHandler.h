#pragma once

#include "engine/ui/PointerEventData.h"

namespace quendle::engine::ui {

/// A component that handles drags. The first node upward from the graphic hit by the press
/// that has one receives the drag once the pointer has moved past the drag threshold; every
/// IDragHandler component of that node gets the notifications (so a component beside a scroll
/// view learns of its drags too).
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
    virtual void OnDrag(const PointerEventData& data) = 0;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

}  // namespace quendle::engine::ui
