#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "dev_backend/ConnectionSettings.h"

namespace quendle::dev_backend {

/// Everything the development backend is configured with; main fills it from the command line.
struct BackendSettings {
    /// Port on 127.0.0.1; 0 lets the system pick a free one (DevBackendServer::Port tells it).
    int port = 0;
    /// The path segment naming the game: routes are served under "/<endPoint>/<route>".
    std::string endPoint = "magic-squares";
    /// The signing secret shared with the game. Required; never logged.
    std::string secret;
    /// The SQLite file of devices and accounts (created when missing).
    std::filesystem::path databasePath;
    /// A JSON object served as "configs" by the configuration route.
    std::filesystem::path configsPath;
    /// How far a request's "ts" may be from the backend's clock, either way.
    std::chrono::seconds maxClockSkew{300};
    /// Signed requests remembered at most to refuse one sent again (each for as long as its "ts"
    /// is accepted); past that many at once, further requests are refused as too many.
    std::size_t rememberedRequests = 100'000;
    /// Requests each device may make per minute (a burst of that many, refilled evenly).
    int requestsPerMinute = 60;
    /// How long an access token stays valid after its login, later logins of its device
    /// notwithstanding.
    std::chrono::seconds tokenLifetime{24 * 60 * 60};
    /// Valid tokens a device may hold at once; a login beyond that drops its oldest token.
    std::size_t tokensPerDevice = 5;
    /// The A/B experiments every account is assigned in (see AbTestAssigner).
    std::vector<std::int64_t> abTests{1, 2};
    /// Largest request body accepted; larger ones are answered 413.
    std::size_t maxBodyBytes = 64 * 1024;
    /// How long and how many connections are served.
    ConnectionSettings connections;
};

}  // namespace quendle::dev_backend
