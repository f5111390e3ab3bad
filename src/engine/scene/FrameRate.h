#pragma once

#include <limits>

namespace quendle::engine::scene {

/// The frame rate of work that follows input or must look smooth (taps, tweens of the board,
/// page slides): as many frames as the loop's cap allows. Decorative loops ask for fewer
/// (a number of frames per second) and the loop runs at the highest rate anything asks for.
inline constexpr double DisplayFrameRate = std::numeric_limits<double>::infinity();

}  // namespace quendle::engine::scene
