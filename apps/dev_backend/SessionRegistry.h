#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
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
/// device to log in again). A token stays valid for the whole lifetime it was issued with, also
/// after later logins of its device, so two logins that overlap leave both tokens working. A
/// device holds at most `tokensPerDevice` valid tokens: a login beyond that drops the device's
/// oldest one. Expired tokens are forgotten, also those of devices that never come back.
/// Thread-safe.
class SessionRegistry {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    /// Throws std::invalid_argument when `lifetime` is not positive or `tokensPerDevice` is 0.
    SessionRegistry(
        std::chrono::seconds lifetime, std::size_t tokensPerDevice,
        Clock clock = [] { return std::chrono::steady_clock::now(); });

    /// A new token for the device: 32 bytes from the system's CSPRNG as 64 hexadecimal digits.
    /// Throws std::runtime_error if the random generator fails.
    std::string Issue(std::int64_t accountId, const std::string& deviceId);

    /// The session of a token, absent when the token is unknown, dropped or expired.
    std::optional<Session> Find(std::string_view token);

    /// How many tokens are held, expired ones not yet forgotten included.
    std::size_t Held();

private:
    using TimePoint = std::chrono::steady_clock::time_point;

    struct Entry {
        Session session;
        TimePoint expiresAt;
    };

    // Drops the device's expired tokens; they are the oldest, as every token lives as long.
    void DropExpired(std::deque<std::string>& tokens, TimePoint now);
    void ForgetExpired(TimePoint now);

    std::chrono::seconds _lifetime;
    std::size_t _tokensPerDevice;
    Clock _clock;
    std::mutex _mutex;
    std::unordered_map<std::string, Entry> _byToken;
    // Each device's valid tokens, oldest first.
    std::unordered_map<std::string, std::deque<std::string>> _tokensByDevice;
    // Held() at which expired tokens are next looked for across all devices.
    std::size_t _forgetAt;
};

}  // namespace quendle::dev_backend
