/*
 * Formats a duration by rounding it once to whole seconds and splitting that number into clock
 * fields.
 */
#include "core_game/statistics/DurationText.h"

#include <cmath>
#include <cstdio>

namespace quendle::core_game::statistics {

std::string DurationText(double seconds) {
    // Rounding before the split carries over correctly: 59.6 becomes 60 and reads "1:00", not
    // "0:60".
    const long long whole = std::isfinite(seconds) && seconds > 0 ? std::llround(seconds) : 0LL;
    const long long hours = whole / 3600;
    const long long minutes = whole / 60 % 60;
    const long long rest = whole % 60;
    char text[32];
    if (hours > 0) {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", hours, minutes, rest);
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld", minutes, rest);
    }
    return text;
}

}  // namespace quendle::core_game::statistics
