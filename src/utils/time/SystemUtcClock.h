/*
 * Supplies real time by reading std::chrono::system_clock at each call, so it can jump when the
 * system time is adjusted.
 */
#pragma once

#include <chrono>

#include "utils/time/IUtcClock.h"

namespace quendle::utils::time {

/// The system's clock.
class SystemUtcClock final : public IUtcClock {
public:
    [[nodiscard]] std::chrono::system_clock::time_point UtcNow() const override {
        return std::chrono::system_clock::now();
    }
};

}  // namespace quendle::utils::time
