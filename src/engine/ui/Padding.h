#pragma once

namespace quendle::engine::ui {

/// Space kept free inside a layout group's edges, in design units.
struct Padding {
    float left = 0.0F;
    float top = 0.0F;
    float right = 0.0F;
    float bottom = 0.0F;
};

}  // namespace quendle::engine::ui
