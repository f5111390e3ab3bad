// Round trips to the development backend on 127.0.0.1 over one kept-alive connection: a device
// login (signature check, SQLite transaction, token) and a configuration fetch; and one login
// from a new connection while other connections sit idle on the backend.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <netinet/in.h>
#include <spdlog/spdlog.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dev_backend/DevBackendServer.h"
#include "modules/login_service/LoginRequestData.h"
#include "modules/login_service/LoginResponseData.h"
#include "modules/service_http_authorized/AuthorizedRequest.h"
#include "modules/service_http_authorized/RequestSigner.h"
#include "modules/service_http_authorized/ResponseData.h"
#include "utils/field_json/FieldJson.h"

namespace {

namespace field_json = quendle::utils::field_json;
using quendle::dev_backend::BackendSettings;
using quendle::dev_backend::DevBackendServer;
using quendle::modules::login_service::LoginRequestData;
using quendle::modules::login_service::LoginResponseData;
using quendle::modules::service_http_authorized::AuthorizedRequest;
using quendle::modules::service_http_authorized::RequestSigner;
using quendle::modules::service_http_authorized::ResponseData;

// Used both for the server's settings and for signing the requests; the two have to match or the
// login is refused.
constexpr const char* Secret = "bench-secret";

class Backend {
public:
    /// With the backend's default settings; `workerThreads` 0 sizes its pool to the machine.
    explicit Backend(std::size_t workerThreads = 0)
        : _dir(std::filesystem::temp_directory_path() /
               ("dev_backend_bench_" + std::to_string(::getpid()))) {
        spdlog::set_level(spdlog::level::warn);
        std::filesystem::create_directories(_dir);
        BackendSettings settings;
        settings.secret = Secret;
        settings.databasePath = _dir / "accounts.sqlite3";
        settings.configsPath = std::filesystem::path(QUENDLE_BENCH_CONFIGS);
        settings.requestsPerMinute = 1'000'000'000;
        settings.connections.workerThreads = workerThreads;
        _server = std::make_unique<DevBackendServer>(settings);
        _server->Start();
    }
    ~Backend() {
        _server.reset();
        std::filesystem::remove_all(_dir);
    }
    int Port() const { return _server->Port(); }

private:
    std::filesystem::path _dir;
    std::unique_ptr<DevBackendServer> _server;
};

/// A connection to the backend that sends `text` (possibly nothing) and then stays silent.
class IdleConnection {
public:
    IdleConnection(int port, const std::string& text) : _fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (_fd < 0 ||
            ::connect(_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
            ::send(_fd, text.data(), text.size(), MSG_NOSIGNAL) !=
                static_cast<ssize_t>(text.size())) {
            Close();
        }
    }
    ~IdleConnection() { Close(); }
    IdleConnection(const IdleConnection&) = delete;
    IdleConnection& operator=(const IdleConnection&) = delete;

    bool Open() const { return _fd >= 0; }

private:
    void Close() {
        if (_fd >= 0) {
            ::close(_fd);
            _fd = -1;
        }
    }

    int _fd;
};

// The backend accepts each signed request once, so every request is stamped with a time of its
// own: the clock's millisecond, or one past the last stamp when several fall in the same one.
std::string UniqueTimestamp() {
    static long long last = 0;
    const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    last = std::max(last + 1, now);
    return std::to_string(last);
}

LoginRequestData MakeLogin() {
    LoginRequestData login;
    login.ts = UniqueTimestamp();
    login.device_id = "bench-device";
    login.application_id = "com.quendle.magic_squares";
    login.version = "1.0.0";
    login.language = "English";
    login.platform = "LinuxPlayer";
    login.install_date = 1700000000;
    return login;
}

void BM_DeviceLoginRoundTrip(benchmark::State& state) {
    // The server and the client are set up outside the timed loop, so their start-up is not
    // measured.
    Backend backend;
    httplib::Client client("127.0.0.1", backend.Port());
    client.set_keep_alive(true);
    // Turns off the batching of small packets, which could add waits that have nothing to do with
    // the backend's work.
    client.set_tcp_nodelay(true);
    for (auto _ : state) {
        // The body is built and signed inside the loop, so the client's share of the work is part
        // of the measured time.
        const auto result = client.Post("/magic-squares/api/secure/login/device", {},
                                        RequestSigner::WriteSignedBody(MakeLogin(), Secret), "");
        // The result is empty when the connection itself failed, so it is tested before its status
        // is read.
        if (!result || result->status != 200) {
            state.SkipWithError("login failed");
            break;
        }
    }
}
BENCHMARK(BM_DeviceLoginRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_ConfigurationRoundTripGzip(benchmark::State& state) {
    Backend backend;
    httplib::Client client("127.0.0.1", backend.Port());
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    const auto login = client.Post("/magic-squares/api/secure/login/device", {},
                                   RequestSigner::WriteSignedBody(MakeLogin(), Secret), "");
    const auto read = field_json::Read<ResponseData<LoginResponseData>>(login ? login->body : "");
    if (!read) {
        state.SkipWithError("login failed");
        return;
    }
    const httplib::Headers headers{{"X-API-KEY", read.Value().data.token},
                                   {"accept-encoding", "gzip"}};
    for (auto _ : state) {
        AuthorizedRequest request;
        request.ts = UniqueTimestamp();
        const auto result = client.Post("/magic-squares/api/configuration", headers,
                                        RequestSigner::WriteSignedBody(request, Secret), "");
        if (!result || result->status != 200) {
            state.SkipWithError("configuration failed");
            break;
        }
    }
}
BENCHMARK(BM_ConfigurationRoundTripGzip)->Unit(benchmark::kMicrosecond);

// The time one login takes from a new connection while `idle` other connections are open on a
// fresh backend of `workers` threads (0: sized to the machine): half of them have sent nothing,
// half the first line of a request. The idle connections are opened, and given a moment to be
// accepted, before the login's clock starts.
void BM_LoginBehindIdleConnections(benchmark::State& state) {
    const int idle = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Backend backend(static_cast<std::size_t>(state.range(1)));
        std::vector<std::unique_ptr<IdleConnection>> connections;
        for (int i = 0; i < idle; ++i) {
            connections.push_back(std::make_unique<IdleConnection>(
                backend.Port(),
                i % 2 == 0 ? "" : "POST /magic-squares/api/secure/login/device HTTP/1.1\r\n"));
            if (!connections.back()->Open()) {
                state.SkipWithError("an idle connection could not be opened");
                return;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));

        httplib::Client client("127.0.0.1", backend.Port());
        client.set_read_timeout(std::chrono::seconds(120));
        const auto start = std::chrono::steady_clock::now();
        const auto result = client.Post("/magic-squares/api/secure/login/device", {},
                                        RequestSigner::WriteSignedBody(MakeLogin(), Secret), "");
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!result || result->status != 200) {
            state.SkipWithError("the login behind the idle connections failed");
            return;
        }
    }
}
BENCHMARK(BM_LoginBehindIdleConnections)
    ->ArgNames({"idle", "workers"})
    ->Args({16, 0})
    ->Args({32, 0})
    ->Args({32, 8})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
