#pragma once

#include <cstdint>

#include "engine/render/PixelRect.h"

namespace quendle::engine::render {

/// One drawing call of a frame as the renderer records it: a key that changes whenever anything
/// that decides the call's pixels changes (the shape, its transform, colour, picture and clip),
/// and the output pixels the call can touch (a conservative bound, already clipped). Two records
/// are the same call when key and bounds agree.
struct DrawRecord {
    std::uint64_t key = 0;
    PixelRect bounds{};
    /// Pixels the call paints opaquely, whatever lay beneath (empty for most calls).
    PixelRect opaque{};
    /// Who drew it (Renderer::SetRecordOwner), for telling the drawing what could not be seen.
    const void* owner = nullptr;

    bool operator==(const DrawRecord& other) const {
        return key == other.key && bounds == other.bounds;
    }
};

}  // namespace quendle::engine::render
