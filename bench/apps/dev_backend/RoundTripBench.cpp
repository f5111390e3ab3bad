// Round trips to the development backend on 127.0.0.1 over one kept-alive connection: a device
// login (signature check, SQLite transaction, token) and a configuration fetch.

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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
    // Starts a real server on files of its own. The process id in the folder name keeps two bench
    // runs at the same time from sharing a database.
    Backend()
        : _dir(std::filesystem::temp_directory_path() /
               ("dev_backend_bench_" + std::to_string(::getpid()))) {
        // Keeps informational log lines out of the benchmark's output and their cost out of the
        // timings.
        spdlog::set_level(spdlog::level::warn);
        std::filesystem::create_directories(_dir);
        BackendSettings settings;
        settings.secret = Secret;
        settings.databasePath = _dir / "accounts.sqlite3";
        settings.configsPath = std::filesystem::path(QUENDLE_BENCH_CONFIGS);
        // All requests come from one device, so a normal limit would soon refuse them. This one
        // refills about 16.7 million requests a second, more than a loop of round trips can use
        // up.
        settings.requestsPerMinute = 1'000'000'000;
        _server = std::make_unique<DevBackendServer>(settings);
        _server->Start();
    }
    ~Backend() {
        // The server goes first because it works on the database in this folder. Left to the
        // member's own destruction, it would still be running while the files are removed.
        _server.reset();
        std::filesystem::remove_all(_dir);
    }
    int Port() const { return _server->Port(); }

private:
    std::filesystem::path _dir;
    std::unique_ptr<DevBackendServer> _server;
};

// The values are fixed, so every login in a run comes from the same device and the iterations stay
// comparable.
LoginRequestData MakeLogin() {
    LoginRequestData login;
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
    // A failed connection is passed on as an empty text, which does not read as a response, so the
    // one check below covers both a failed request and an unusable answer.
    const auto read = field_json::Read<ResponseData<LoginResponseData>>(login ? login->body : "");
    if (!read) {
        state.SkipWithError("login failed");
        return;
    }
    // Login happens once, before timing, and its token serves every iteration. The token therefore
    // has to stay valid for the whole run; once it is refused, the status check in the loop stops
    // the benchmark with an error.
    const httplib::Headers headers{{"X-API-KEY", read.Value().data.token},
                                   {"accept-encoding", "gzip"}};
    for (auto _ : state) {
        const auto result =
            client.Post("/magic-squares/api/configuration", headers,
                        RequestSigner::WriteSignedBody(AuthorizedRequest{}, Secret), "");
        if (!result || result->status != 200) {
            state.SkipWithError("configuration failed");
            break;
        }
    }
}
BENCHMARK(BM_ConfigurationRoundTripGzip)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
