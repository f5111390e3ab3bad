#pragma once

#include <string>

namespace quendle::core_game::statistics {

/// A duration as the statistics page shows it: whole seconds (rounded), "m:ss" under an hour
/// ("0:07", "12:30"), "h:mm:ss" from one on; a negative or non-finite one as "0:00".
std::string DurationText(double seconds);

}  // namespace quendle::core_game::statistics
