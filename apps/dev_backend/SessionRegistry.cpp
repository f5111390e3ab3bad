/*
 * Issues login tokens and turns them back into sessions through two maps kept in step: token to
 * entry, and device to its current token. Both change under one mutex, so a lookup never sees one
 * without the other. No timer sweeps expired entries: they stay until their token is looked up or
 * their device logs in again.
 */
#include "dev_backend/SessionRegistry.h"

#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace quendle::dev_backend {

namespace {

std::string RandomToken() {
    std::array<unsigned char, 32> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw std::runtime_error("The random generator failed to make a token");
    }
    static constexpr char Hex[] = "0123456789abcdef";
    std::string token;
    token.reserve(bytes.size() * 2);
    for (const unsigned char byte : bytes) {
        // High half first: the byte 0x3A becomes "3a".
        token.push_back(Hex[byte >> 4]);
        token.push_back(Hex[byte & 0x0F]);
    }
    return token;
}

}  // namespace

SessionRegistry::SessionRegistry(std::chrono::seconds lifetime) : _lifetime(lifetime) {}

std::string SessionRegistry::Issue(std::int64_t accountId, const std::string& deviceId) {
    std::string token = RandomToken();
    const std::lock_guard lock(_mutex);
    // Find consults only _byToken, so without this erase the device's old token would keep working
    // until it expired.
    if (const auto previous = _tokenByDevice.find(deviceId); previous != _tokenByDevice.end()) {
        _byToken.erase(previous->second);
    }
    _byToken[token] =
        Entry{Session{accountId, deviceId}, std::chrono::steady_clock::now() + _lifetime};
    _tokenByDevice[deviceId] = token;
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
    if (std::chrono::steady_clock::now() >= it->second.expiresAt) {
        // The device id is read through `it`, so this erase has to come before the entry's own.
        _tokenByDevice.erase(it->second.session.deviceId);
        _byToken.erase(it);
        return std::nullopt;
    }
    return it->second.session;
}

}  // namespace quendle::dev_backend
