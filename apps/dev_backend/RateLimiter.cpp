/*
 * Limits each key with a token bucket that refills with elapsed time: a request takes one token
 * and is refused when less than one is left. TryAcquire does its work under the mutex and also
 * starts the pruning once the map is large.
 */
#include "dev_backend/RateLimiter.h"

#include <algorithm>
#include <stdexcept>

namespace quendle::dev_backend {

namespace {

// Past this many devices, buckets that have refilled completely are dropped (a full bucket
// and a missing one behave the same).
constexpr std::size_t PruneThreshold = 10000;

}  // namespace

RateLimiter::RateLimiter(int requestsPerMinute)
    : _capacity(requestsPerMinute), _tokensPerSecond(requestsPerMinute / 60.0) {
    if (requestsPerMinute <= 0) {
        throw std::invalid_argument("The rate limit must allow at least one request a minute");
    }
}

bool RateLimiter::TryAcquire(const std::string& key) {
    const auto now = std::chrono::steady_clock::now();
    const std::lock_guard lock(_mutex);
    if (_buckets.size() >= PruneThreshold) {
        ForgetFullBuckets(now);
    }
    auto [it, inserted] = _buckets.try_emplace(key, Bucket{_capacity, now});
    Bucket& bucket = it->second;
    if (!inserted) {
        const std::chrono::duration<double> elapsed = now - bucket.refilledAt;
        // At 30 requests a minute a bucket regains 0.5 tokens a second, so an empty one allows the
        // next request after 2 seconds; the cap stops idle time from adding up.
        bucket.tokens = std::min(_capacity, bucket.tokens + elapsed.count() * _tokensPerSecond);
        bucket.refilledAt = now;
    }
    if (bucket.tokens < 1.0) {
        return false;
    }
    bucket.tokens -= 1.0;
    return true;
}

// Expects the caller to hold _mutex.
void RateLimiter::ForgetFullBuckets(std::chrono::steady_clock::time_point now) {
    std::erase_if(_buckets, [&](const auto& entry) {
        const std::chrono::duration<double> elapsed = now - entry.second.refilledAt;
        return entry.second.tokens + elapsed.count() * _tokensPerSecond >= _capacity;
    });
}

}  // namespace quendle::dev_backend
