/*
 * Serves signed POST requests on the loopback address and answers them with a JSON envelope.
 * Handle, run on the server's worker threads, finds the route and checks signature and timestamp
 * before passing the request to Login or Configuration. These validate the members, charge the
 * device's rate limit, refuse repeats and then build the data that WriteSuccess signs. A step
 * refuses a request by throwing BackendError, which Handle turns into the error answer. A login
 * issues the token that a later configuration request must carry in its header.
 */
#include "dev_backend/DevBackendServer.h"

#include <httplib.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "dev_backend/BackendError.h"
#include "dev_backend/BoundedServer.h"
#include "dev_backend/SignedRequest.h"
#include "modules/login_service/LoginRequestData.h"
#include "modules/login_service/LoginResponseData.h"
#include "modules/remote_segmentation/Data.h"
#include "modules/service_http_authorized/RequestSigner.h"
#include "modules/service_http_authorized/ResponseData.h"
#include "modules/service_http_authorized/ServerErrorCode.h"
#include "utils/field_json/FieldJson.h"

namespace quendle::dev_backend {

namespace {

namespace field_json = utils::field_json;
using modules::login_service::LoginRequestData;
using modules::login_service::LoginResponseData;
using modules::service_http_authorized::AuthorizedRequest;
using modules::service_http_authorized::RequestSigner;
using modules::service_http_authorized::ResponseData;
using modules::service_http_authorized::ServerErrorCode;

// A development backend never listens beyond this machine.
constexpr const char* LoopbackAddress = "127.0.0.1";

// The routes have no leading slash because they are compared with what follows "/<endPoint>/" in
// the path.
constexpr std::string_view DeviceLoginRoute = "api/secure/login/device";
constexpr std::string_view SocialLoginRoute = "api/secure/login/facebook";
constexpr std::string_view ConfigurationRoute = "api/configuration";
constexpr std::string_view TokenHeader = "X-API-KEY";

// Longest decimal "ts" accepted: 18 digits cannot overflow a 64-bit difference.
constexpr std::size_t MaxTimestampDigits = 18;
// Counted in bytes, as std::string::size does, so a non-ASCII id reaches the limit with fewer
// characters.
constexpr std::size_t MaxDeviceIdLength = 256;
constexpr std::uintmax_t MaxConfigsFileBytes = 1024 * 1024;

// Builds the 400 refusal but does not throw it: callers write "throw Invalid(...)". The validation
// list names the offending members for the client.
BackendError Invalid(const std::string& message, std::vector<std::string> validation = {}) {
    return BackendError(400, ServerErrorCode::ApiValidationException, message,
                        std::move(validation));
}

// Rejects unusable settings before the constructor opens any file with them. Port 0 passes, as it
// asks for a free port.
BackendSettings Validated(BackendSettings settings) {
    if (settings.secret.empty()) {
        throw std::runtime_error("The signing secret is empty");
    }
    // A slash is refused too, so the end point stays a single path segment and the prefix Handle
    // builds from it matches literally.
    if (settings.endPoint.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                            "0123456789._~-") != std::string::npos) {
        throw std::runtime_error("The end point may hold only letters, digits and ._~-");
    }
    if (settings.port < 0 || settings.port > 65535) {
        throw std::runtime_error("The port must be between 0 and 65535");
    }
    if (settings.maxClockSkew.count() <= 0 || settings.maxBodyBytes == 0 ||
        settings.tokenLifetime.count() <= 0 || settings.tokensPerDevice == 0 ||
        settings.rememberedRequests == 0) {
        throw std::runtime_error(
            "The clock skew, token lifetime, tokens per device, remembered requests and body "
            "limit must be positive");
    }
    if (settings.connections.idleTimeout.count() <= 0 ||
        settings.connections.requestReadTimeout.count() <= 0 ||
        settings.connections.writeTimeout.count() <= 0 ||
        settings.connections.requestsPerConnection == 0) {
        throw std::runtime_error(
            "The connection timeouts and requests per connection must be positive");
    }
    return settings;
}

// Reads the whole file once and throws std::runtime_error when it is unreadable, too large or not
// a JSON object.
nlohmann::ordered_json LoadConfigs(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    // The error is tested first: on failure file_size returns the largest uintmax_t value, which
    // is no real size. The size limit is applied before anything is read into memory.
    if (error || size > MaxConfigsFileBytes) {
        throw std::runtime_error("Cannot read the configs file " + file.string());
    }
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    // A failed open leaves the stream in a failed state, which shows here.
    if (!stream) {
        throw std::runtime_error("Cannot read the configs file " + file.string());
    }
    auto parsed = field_json::Parse(text.str());
    if (!parsed || !parsed.Value().is_object()) {
        // The parser's error is added only when parsing failed; valid JSON of another type, such
        // as an array, gets the plain message.
        throw std::runtime_error("The configs file " + file.string() + " must hold a JSON object" +
                                 (parsed ? std::string() : ": " + parsed.Error()));
    }
    return std::move(parsed).Value();
}

// Shared by Handle and the server's error handler, so refusals look alike wherever they arise.
// Unlike a success, an error answer is not given a signature here.
void WriteError(httplib::Response& response, int status, std::string_view code,
                const std::string& message, std::vector<std::string> validation) {
    ResponseData<nlohmann::ordered_json> envelope;
    envelope.error.message = message;
    envelope.error.code = code;
    envelope.error.validation = std::move(validation);
    envelope.success = false;
    response.status = status;
    response.set_content(field_json::Write(envelope), "application/json");
}

// Uses the system clock because "ts" is Unix time; a steady clock has no fixed relation to it.
std::int64_t NowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// The other members are built from _settings, so it must be declared before them in the class:
// members are initialized in declaration order. A bad setting or configs file throws here, before
// any port is bound.
DevBackendServer::DevBackendServer(BackendSettings settings)
    : _settings(Validated(std::move(settings))),
      _configs(LoadConfigs(_settings.configsPath)),
      _accounts(_settings.databasePath),
      _sessions(_settings.tokenLifetime, _settings.tokensPerDevice),
      _rateLimiter(_settings.requestsPerMinute),
      _replays(_settings.maxClockSkew, _settings.rememberedRequests),
      _abTests(_settings.abTests) {}

std::size_t DevBackendServer::OpenConnections(const std::string& address) const {
    return _server ? _server->OpenConnections(address) : 0;
}

// The handlers capture this, so the serving thread must be joined before the members they use are
// destroyed.
DevBackendServer::~DevBackendServer() {
    Stop();
}

// Returns once the server is running, and throws when it is already started, cannot bind or does
// not run within 5 seconds. After Stop it may be called again, which builds a new server.
void DevBackendServer::Start() {
    if (_server) {
        throw std::logic_error("The development backend is already serving");
    }
    auto server = std::make_unique<BoundedServer>(_settings.connections);
    server->set_payload_max_length(_settings.maxBodyBytes);
    // httplib writes the head and the body of an answer separately; with Nagle's algorithm on,
    // the body then waits for the client's delayed ACK (about 40 ms a request).
    server->set_tcp_nodelay(true);
    // One pattern takes all POST paths and Handle does the matching, so an unknown POST path is
    // refused there. Registering through BoundedServer::Post also marks the connection as being
    // answered, which keeps it from being shut down to make room.
    server->Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
        Handle(request, response);
    });
    // Answers httplib produces itself (unknown path or method, body too large) get the same
    // envelope; answers the routes wrote already have a body and are left alone.
    server->set_error_handler(httplib::Server::HandlerWithResponse(
        [this](const httplib::Request&, httplib::Response& response) {
            // An answer from Handle, success or refusal, already has its envelope; replacing it
            // would lose the error code and validation list.
            if (!response.body.empty()) {
                return httplib::Server::HandlerResponse::Unhandled;
            }
            std::string message = "Bad request";
            if (response.status == 404) {
                message = "Unknown route";
            } else if (response.status == 413) {
                message =
                    "The body is larger than " + std::to_string(_settings.maxBodyBytes) + " bytes";
            }
            WriteError(response, response.status, ServerErrorCode::ApiValidationException, message,
                       {});
            return httplib::Server::HandlerResponse::Handled;
        }));
    // Logs the method, path and status but no headers or body, as those carry the token and the
    // signed data.
    server->set_logger([](const httplib::Request& request, const httplib::Response& response) {
        spdlog::info("{} {} -> {}", request.method, request.path, response.status);
    });

    const int port = server->Bind(LoopbackAddress, _settings.port);
    // The server is still a local here, so a failed bind destroys it and leaves _server empty;
    // Start can then be tried again.
    if (port <= 0) {
        throw std::runtime_error("Cannot listen on 127.0.0.1:" + std::to_string(_settings.port));
    }
    _server = std::move(server);
    _port = port;
    // The thread gets a plain pointer, which stays valid because Stop joins the thread before it
    // resets _server.
    _serving = std::thread([server = _server.get()] { server->listen_after_bind(); });

    // stop() only acts on a running server, so Start returns once it runs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!_server->is_running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            Stop();
            throw std::runtime_error("The development backend did not start serving");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Does nothing harmful when repeated or called before Start, as each step checks its own state. It
// must not be called from a request handler: the join waits for the workers to finish, and that
// worker would be waiting for itself.
void DevBackendServer::Stop() {
    if (_server) {
        _server->Shutdown();
    }
    if (_serving.joinable()) {
        _serving.join();
    }
    // Only after the join, since until then the serving thread and its workers use the server.
    _server.reset();
    _port = 0;
}

// Checks run from cheap to costly, and nothing in the request data is used before the signature
// matches. No exception leaves this method; each becomes an error answer.
void DevBackendServer::Handle(const httplib::Request& request, httplib::Response& response) {
    try {
        const std::string prefix = "/" + _settings.endPoint + "/";
        const std::string_view path = request.path;
        std::optional<Route> route;
        if (path.starts_with(prefix)) {
            // For the end point "magic-squares" the prefix is 15 characters long, so
            // "/magic-squares/api/configuration" leaves "api/configuration". The comparison is
            // exact: a trailing slash makes the route unknown.
            const std::string_view name = path.substr(prefix.size());
            if (name == DeviceLoginRoute) {
                route = Route::DeviceLogin;
            } else if (name == SocialLoginRoute) {
                route = Route::SocialLogin;
            } else if (name == ConfigurationRoute) {
                route = Route::Configuration;
            }
        }
        if (!route) {
            throw BackendError(404, ServerErrorCode::ApiValidationException, "Unknown route");
        }
        const SignedRequest signedRequest = SignedRequest::Read(request.body);
        CheckSignature(signedRequest);
        const std::int64_t tsMs = CheckTimestamp(signedRequest.requestData);
        // The route runs to its end before the answer is written, so a refusal never follows a
        // half-written success.
        WriteSuccess(response, *route == Route::Configuration
                                   ? Configuration(request, signedRequest, tsMs)
                                   : Login(signedRequest, tsMs, *route == Route::SocialLogin));
    } catch (const BackendError& error) {
        // This handler must come before the one for std::exception, which BackendError derives
        // from; otherwise refusals would turn into 500s.
        WriteError(response, error.Status(), error.Code(), error.what(), error.Validation());
    } catch (const std::exception& error) {
        // The cause goes to the log, while the client gets a fixed text that reveals no paths or
        // database messages.
        spdlog::error("{} failed: {}", request.path, error.what());
        WriteError(response, 500, "", "Internal server error", {});
    }
}

void DevBackendServer::CheckSignature(const SignedRequest& request) const {
    if (!request.SignedWith(_settings.secret)) {
        throw BackendError(401, ServerErrorCode::ApiSigException,
                           "The signature does not match the request data");
    }
}

// Returns the request's time in milliseconds, which CheckFirstUse needs later. "ts" must be a
// string of 1 to 18 digits; a JSON number is refused.
std::int64_t DevBackendServer::CheckTimestamp(const nlohmann::ordered_json& requestData) const {
    const auto ts = requestData.find("ts");
    if (ts == requestData.end() || !ts->is_string()) {
        throw Invalid("ts is missing or not a string", {"ts"});
    }
    const std::string& text = ts->get_ref<const std::string&>();
    // With digits only and at most 18 of them, std::stoll below can neither fail nor overflow;
    // signs and spaces are refused here too.
    if (text.empty() || text.size() > MaxTimestampDigits ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        throw Invalid("ts is not a Unix time in milliseconds", {"ts"});
    }
    const std::int64_t tsMs = std::stoll(text);
    // Positive when the request is older than the server's time, negative when it lies ahead.
    const std::int64_t skew = NowMilliseconds() - tsMs;
    const std::int64_t allowed =
        std::chrono::duration_cast<std::chrono::milliseconds>(_settings.maxClockSkew).count();
    // With a skew of 300 s the limit is 300000 ms: a "ts" exactly that far off passes, one
    // millisecond more is refused.
    if (skew > allowed || skew < -allowed) {
        throw Invalid("ts is too far from the server's time", {"ts"});
    }
    return tsMs;
}

// Both routes charge the same limiter under the device id, so logins and configuration requests of
// a device share one allowance.
void DevBackendServer::CheckRate(const std::string& deviceId) {
    if (!_rateLimiter.TryAcquire(deviceId)) {
        throw BackendError(429, ServerErrorCode::ApiRateLimitException,
                           "Too many requests from this device");
    }
}

// Refuses a signed request seen before from this device. It must follow CheckRate: a request
// refused for its rate is then not yet remembered, and the client may send it again unchanged.
void DevBackendServer::CheckFirstUse(const std::string& deviceId, const SignedRequest& request,
                                     std::int64_t tsMs) {
    switch (_replays.Admit(deviceId, request.sig, tsMs, NowMilliseconds())) {
        case ReplayGuard::Outcome::First:
            return;
        case ReplayGuard::Outcome::Replayed:
            throw Invalid("The request was received before", {"sig"});
        case ReplayGuard::Outcome::Full:
            // A full memory refuses the request rather than letting it through unchecked, and
            // answers 429 because waiting helps.
            throw BackendError(429, ServerErrorCode::ApiRateLimitException,
                               "Too many recent requests to check this one; try again later");
    }
}

// The social login differs from the device login only in requiring a social token. The database is
// touched last, so a refused request creates no account.
nlohmann::ordered_json DevBackendServer::Login(const SignedRequest& request, std::int64_t tsMs,
                                               bool social) {
    // Checked before the conversion so that the client learns all missing members at once.
    const auto missing = field_json::MissingMembers<LoginRequestData>(request.requestData);
    if (!missing.empty()) {
        throw Invalid("The request lacks members", missing);
    }
    auto read = field_json::FromJson<LoginRequestData>(request.requestData);
    if (!read) {
        throw Invalid(read.Error(), {read.Error()});
    }
    const LoginRequestData& login = read.Value();
    if (login.device_id.empty() || login.device_id.size() > MaxDeviceIdLength) {
        throw Invalid(
            "device_id must hold 1 to " + std::to_string(MaxDeviceIdLength) + " characters",
            {"device_id"});
    }
    // The social token cannot be checked with the social network from here, so it is only
    // required, never trusted as an identity: the login still yields the device's account.
    if (social && login.facebook_access_token.empty()) {
        throw BackendError(401, ServerErrorCode::ApiFacebookException,
                           "The social login needs facebook_access_token");
    }
    // There is no session yet, so the device id from the signed request is the key.
    CheckRate(login.device_id);
    CheckFirstUse(login.device_id, request, tsMs);

    // A database failure throws std::runtime_error, which Handle answers with 500; no token has
    // been issued by then.
    auto account = _accounts.Login(login);
    // The store leaves splitId at 0. It is derived from the account id, so it is the same at each
    // login without being stored.
    account.splitId = _abTests.SplitFor(account.userId);
    LoginResponseData answer;
    // Must come before the next line, which moves the account into the answer.
    answer.token = _sessions.Issue(account.userId, login.device_id);
    answer.accounts.push_back(std::move(account));
    return field_json::ToJson(answer);
}

// The account and device come from the token's session, never from the request body, so a client
// cannot name another account there.
nlohmann::ordered_json DevBackendServer::Configuration(const httplib::Request& httpRequest,
                                                       const SignedRequest& request,
                                                       std::int64_t tsMs) {
    const std::string token = httpRequest.get_header_value(std::string(TokenHeader));
    const auto session = _sessions.Find(token);
    if (!session) {
        // An absent header reads as an empty string, which selects the first message. Unknown and
        // expired tokens share the second, and both cases answer 401.
        throw BackendError(
            401, ServerErrorCode::ApiJwtException,
            token.empty() ? "The request carries no token" : "The token is unknown or expired");
    }
    const auto missing = field_json::MissingMembers<AuthorizedRequest>(request.requestData);
    if (!missing.empty()) {
        throw Invalid("The request lacks members", missing);
    }
    // Keyed by the device the token was issued to, the same id its login was charged under.
    CheckRate(session->deviceId);
    CheckFirstUse(session->deviceId, request, tsMs);

    modules::remote_segmentation::Data<nlohmann::ordered_json> data;
    // This is the content loaded at construction; a change to the file shows once a new
    // DevBackendServer is made.
    data.configs = _configs;
    data.user.id = session->accountId;
    data.abTests.id = _abTests.GroupsFor(session->accountId);
    return field_json::ToJson(data);
}

void DevBackendServer::WriteSuccess(httplib::Response& response,
                                    const nlohmann::ordered_json& data) const {
    ResponseData<nlohmann::ordered_json> envelope;
    envelope.data = data;
    // Signed like a request, so a client may check the answer came from a holder of the secret.
    envelope.sig = RequestSigner::Sign(field_json::Dump(data), _settings.secret);
    envelope.success = true;
    response.status = 200;
    response.set_content(field_json::Write(envelope), "application/json");
}

}  // namespace quendle::dev_backend
