#include "engine/async/ManualClock.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace quendle::engine::async {

ManualClock::ManualClock()
    : _previous(Scheduler::TryCurrent()), _scheduler(std::make_unique<Scheduler>()) {
    _scheduler->MakeCurrent();
}

ManualClock::~ManualClock() {
    // Cancels what still waits while this scheduler is current, then hands back.
    _scheduler.reset();
    if (_previous != nullptr) {
        _previous->MakeCurrent();
    }
}

void ManualClock::Frame(double dt) {
    _scheduler->Tick(dt);
}

void ManualClock::Frames(int count, double dt) {
    for (int i = 0; i < count; ++i) {
        _scheduler->Tick(dt);
    }
}

void ManualClock::Advance(double seconds, double step) {
    if (!(step > 0.0) || !std::isfinite(step)) {
        throw std::invalid_argument("ManualClock::Advance: step must be positive");
    }
    if (!(seconds > 0.0)) {
        return;
    }
    // Counted rather than summed, so rounding never adds or drops a frame.
    const auto frames = std::max(1LL, static_cast<long long>(std::ceil(seconds / step - 1e-9)));
    for (long long i = 1; i < frames; ++i) {
        _scheduler->Tick(step);
    }
    _scheduler->Tick(seconds - static_cast<double>(frames - 1) * step);
}

}  // namespace quendle::engine::async
