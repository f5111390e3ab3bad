#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quendle::dev_backend {

/// Who an access token belongs to.
struct Session {
    std::int64_t accountId = 0;
    std::string deviceId;
};

/// The access tokens issued at login, kept in memory only (a restarted backend asks every
/// device to log in again). Each device holds at most one token: a new login revokes the
/// previous one. Thread-safe.
class SessionRegistry {
public:
    explicit SessionRegistry(std::chrono::seconds lifetime);

    /// A new token for the device: 32 bytes from the system's CSPRNG as 64 hexadecimal digits.
    /// Throws std::runtime_error if the random generator fails.
    std::string Issue(std::int64_t accountId, const std::string& deviceId);

    /// The session of a token, absent when the token is unknown, revoked or expired.
    std::optional<Session> Find(std::string_view token);

private:
    struct Entry {
        Session session;
        std::chrono::steady_clock::time_point expiresAt;
    };

    std::chrono::seconds _lifetime;
    std::mutex _mutex;
    std::unordered_map<std::string, Entry> _byToken;
    std::unordered_map<std::string, std::string> _tokenByDevice;
};

}  // namespace quendle::dev_backend
