#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace quendle::dev_backend {

/// A token bucket per key (a device): a burst of `requestsPerMinute` requests, refilled evenly
/// over the minute. Thread-safe.
class RateLimiter {
public:
    /// Throws std::invalid_argument when `requestsPerMinute` is not positive.
    explicit RateLimiter(int requestsPerMinute);

    /// Takes one request from the key's bucket; false when it is empty.
    bool TryAcquire(const std::string& key);

private:
    struct Bucket {
        double tokens = 0;
        std::chrono::steady_clock::time_point refilledAt;
    };

    void ForgetFullBuckets(std::chrono::steady_clock::time_point now);

    double _capacity;
    double _tokensPerSecond;
    std::mutex _mutex;
    std::unordered_map<std::string, Bucket> _buckets;
};

}  // namespace quendle::dev_backend
