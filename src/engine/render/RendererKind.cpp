/*
 * Maps the two names to renderer kinds and back; matching is exact and case-sensitive, so
 * "Software" gives nothing, and ToString's results parse back.
 */
#include "engine/render/RendererKind.h"

namespace quendle::engine::render {

std::optional<RendererKind> ParseRendererKind(std::string_view text) {
    if (text == "software") {
        return RendererKind::Software;
    }
    if (text == "accelerated") {
        return RendererKind::Accelerated;
    }
    return std::nullopt;
}

const char* ToString(RendererKind kind) {
    return kind == RendererKind::Software ? "software" : "accelerated";
}

}  // namespace quendle::engine::render
