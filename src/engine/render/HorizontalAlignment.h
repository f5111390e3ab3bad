#pragma once

namespace quendle::engine::render {

/// How the lines of a wrapped text are placed against each other.
enum class HorizontalAlignment { Left, Center, Right };

}  // namespace quendle::engine::render
