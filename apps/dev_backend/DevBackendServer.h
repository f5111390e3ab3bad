#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "dev_backend/AbTestAssigner.h"
#include "dev_backend/AccountStore.h"
#include "dev_backend/BackendSettings.h"
#include "dev_backend/RateLimiter.h"
#include "dev_backend/ReplayGuard.h"
#include "dev_backend/SessionRegistry.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace quendle::dev_backend {

class BoundedServer;
struct SignedRequest;

/// The development backend: the game's login and configuration routes over HTTP on 127.0.0.1.
///
/// Every route takes a POST of {"request_data": …, "sig": …} and answers the envelope
/// {"data": …, "error": {"message", "code", "validation", "trace"}, "sig": …, "success": …},
/// gzip-encoded when the request accepts it. Checks, in order: the route, the body (JSON, at
/// most BackendSettings::maxBodyBytes, nesting limited), "sig" against the secret
/// (ApiSigException), "ts" against the clock (ApiValidationException), the token on the
/// configuration route (ApiJwtException), the request members (ApiValidationException), the
/// device's rate (ApiRateLimitException) and that the device has not sent this signed request
/// before (ApiValidationException). Tokens and the secret are never logged.
///
/// Connections are served by a pool of workers (BackendSettings::connections); a connection
/// that sends nothing, or its request too slowly, is closed after the idle or request read
/// timeout, and a client address holds at most its share of them (ConnectionSettings),
/// a new one taking the place of the one that has waited longest on its client; so connections
/// left idle keep no request waiting for long.
class DevBackendServer {
public:
    /// Opens the database and reads the configs file. Throws std::runtime_error for a missing
    /// secret, a bad end point, an unreadable database or a configs file that is not a JSON
    /// object.
    explicit DevBackendServer(BackendSettings settings);
    /// Stops serving if it still does.
    ~DevBackendServer();

    DevBackendServer(const DevBackendServer&) = delete;
    DevBackendServer& operator=(const DevBackendServer&) = delete;

    /// Binds 127.0.0.1 on the configured port (any free port for 0) and serves on a background
    /// thread; returns once requests are accepted. Throws std::runtime_error when the port
    /// cannot be bound.
    void Start();

    /// The port being served; 0 before Start.
    int Port() const { return _port; }

    /// Stops accepting requests and waits for the serving thread. Safe to call twice.
    void Stop();

    /// How many connections of the client at `address` a worker has taken up; 0 when not
    /// serving.
    std::size_t OpenConnections(const std::string& address) const;

private:
    enum class Route { DeviceLogin, SocialLogin, Configuration };

    void Handle(const httplib::Request& request, httplib::Response& response);
    nlohmann::ordered_json Login(const SignedRequest& request, std::int64_t tsMs, bool social);
    nlohmann::ordered_json Configuration(const httplib::Request& httpRequest,
                                         const SignedRequest& request, std::int64_t tsMs);
    void CheckSignature(const SignedRequest& request) const;
    /// The request's "ts", Unix milliseconds.
    std::int64_t CheckTimestamp(const nlohmann::ordered_json& requestData) const;
    void CheckRate(const std::string& deviceId);
    void CheckFirstUse(const std::string& deviceId, const SignedRequest& request,
                       std::int64_t tsMs);
    void WriteSuccess(httplib::Response& response, const nlohmann::ordered_json& data) const;

    BackendSettings _settings;
    nlohmann::ordered_json _configs;
    AccountStore _accounts;
    SessionRegistry _sessions;
    RateLimiter _rateLimiter;
    ReplayGuard _replays;
    AbTestAssigner _abTests;
    std::unique_ptr<BoundedServer> _server;
    std::thread _serving;
    int _port = 0;
};

}  // namespace quendle::dev_backend
