#pragma once

namespace quendle::engine::render {

/// The weights of the UI font that the game uses; each is its own font file.
enum class FontWeight { Regular, Medium, SemiBold, Bold };

}  // namespace quendle::engine::render
