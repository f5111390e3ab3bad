#pragma once

#include <chrono>
#include <string>

namespace quendle::sdk::desktop {

/// "2024-05-01T12:00:00.123Z": the time stamp of a simulator's record lines.
std::string UtcTimestamp(
    std::chrono::system_clock::time_point time = std::chrono::system_clock::now());

}  // namespace quendle::sdk::desktop
