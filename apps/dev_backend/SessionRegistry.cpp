/*
 * Issues random login tokens and looks them up until they expire. Two maps under one mutex
 * describe the same tokens: one finds the session by token, the other keeps each device's tokens
 * in order of issue, so a change to one must be matched in the other. Expired tokens go when their
 * device logs in again, when Find meets them, or in an occasional sweep that Issue starts.
 */
#include "dev_backend/SessionRegistry.h"

#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

namespace quendle::dev_backend {

namespace {

// The sweep over every device runs when the number of held tokens has doubled since the last
// one, so it costs a constant per login on average; never below this many tokens.
constexpr std::size_t MinForgetAt = 1024;

std::string RandomToken() {
    std::array<unsigned char, 32> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw std::runtime_error("The random generator failed to make a token");
    }
    static constexpr char Hex[] = "0123456789abcdef";
    std::string token;
    token.reserve(bytes.size() * 2);
    for (const unsigned char byte : bytes) {
        token.push_back(Hex[byte >> 4]);
        token.push_back(Hex[byte & 0x0F]);
    }
    return token;
}

}  // namespace

SessionRegistry::SessionRegistry(std::chrono::seconds lifetime, std::size_t tokensPerDevice,
                                 Clock clock)
    : _lifetime(lifetime),
      _tokensPerDevice(tokensPerDevice),
      _clock(std::move(clock)),
      _forgetAt(MinForgetAt) {
    if (lifetime.count() <= 0 || tokensPerDevice == 0) {
        throw std::invalid_argument(
            "A token must live a positive time and a device must be able to hold one");
    }
}

std::string SessionRegistry::Issue(std::int64_t accountId, const std::string& deviceId) {
    std::string token = RandomToken();
    const std::lock_guard lock(_mutex);
    const TimePoint now = _clock();
    // Runs before the device's deque is looked up, since the sweep may erase that very deque and
    // leave a reference to it dangling. If 1024 tokens are held and 700 survive, the next sweep
    // waits for 1400; if 300 survive, it waits for 1024.
    if (_byToken.size() >= _forgetAt) {
        ForgetExpired(now);
        _forgetAt = std::max(MinForgetAt, 2 * _byToken.size());
    }
    auto& tokens = _tokensByDevice[deviceId];
    DropExpired(tokens, now);
    // Expired tokens are gone by now, so only live ones count. With a limit of 3 and 3 held, the
    // oldest goes and the new one makes 3 again.
    while (tokens.size() >= _tokensPerDevice) {
        _byToken.erase(tokens.front());
        tokens.pop_front();
    }
    _byToken[token] = Entry{Session{accountId, deviceId}, now + _lifetime};
    tokens.push_back(token);
    return token;
}

std::optional<Session> SessionRegistry::Find(std::string_view token) {
    if (token.empty()) {
        return std::nullopt;
    }
    const std::lock_guard lock(_mutex);
    const auto it = _byToken.find(std::string(token));
    if (it == _byToken.end()) {
        return std::nullopt;
    }
    if (_clock() < it->second.expiresAt) {
        return it->second.session;
    }
    // The deque is updated first because it->first, the text matched there, dies with the map
    // entry erased below.
    const auto device = _tokensByDevice.find(it->second.session.deviceId);
    if (device != _tokensByDevice.end()) {
        std::erase(device->second, it->first);
        if (device->second.empty()) {
            _tokensByDevice.erase(device);
        }
    }
    _byToken.erase(it);
    return std::nullopt;
}

std::size_t SessionRegistry::Held() {
    const std::lock_guard lock(_mutex);
    return _byToken.size();
}

void SessionRegistry::DropExpired(std::deque<std::string>& tokens, TimePoint now) {
    while (!tokens.empty()) {
        const auto it = _byToken.find(tokens.front());
        if (it != _byToken.end() && now < it->second.expiresAt) {
            return;
        }
        if (it != _byToken.end()) {
            _byToken.erase(it);
        }
        tokens.pop_front();
    }
}

void SessionRegistry::ForgetExpired(TimePoint now) {
    for (auto device = _tokensByDevice.begin(); device != _tokensByDevice.end();) {
        DropExpired(device->second, now);
        // Erasing returns the next iterator, so the loop header must not advance as well.
        device = device->second.empty() ? _tokensByDevice.erase(device) : std::next(device);
    }
}

}  // namespace quendle::dev_backend
