#pragma once

#include "engine/geometry/Vector2.h"
#include "engine/ui/PointerEventData.h"

namespace quendle::engine::ui {

/// A component that handles the mouse wheel over it.
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    /// `wheel`: SDL wheel steps, x to the right and y away from the user.
    virtual void OnScroll(const PointerEventData& data, geometry::Vector2 wheel) = 0;
};

}  // namespace quendle::engine::ui
