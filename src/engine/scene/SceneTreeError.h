#pragma once

#include <stdexcept>
#include <string>

namespace quendle::engine::scene {

/// Thrown when the scene tree is changed in a way that is not supported at that moment (for
/// example while it is being drawn or hit-tested). The message says what to do instead.
class SceneTreeError : public std::logic_error {
public:
    explicit SceneTreeError(const std::string& message) : std::logic_error(message) {}
};

}  // namespace quendle::engine::scene
