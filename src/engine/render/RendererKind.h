#pragma once

#include <optional>
#include <string_view>

namespace quendle::engine::render {

/// Which SDL renderer draws the frames. Software draws on the CPU (and, in a window, presents
/// through the plain framebuffer when SDL_FRAMEBUFFER_ACCELERATION is "0"); Accelerated asks
/// SDL for a GPU renderer.
enum class RendererKind { Software, Accelerated };

/// "software" or "accelerated"; nothing for any other text.
std::optional<RendererKind> ParseRendererKind(std::string_view text);
const char* ToString(RendererKind kind);

}  // namespace quendle::engine::render
