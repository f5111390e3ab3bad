// Cost of building, writing and signing the login request (target: under 20 us), and of its
// parts, on the login record of the game.

#include <benchmark/benchmark.h>

#include <string>

#include "modules/login_service/LoginRequestData.h"
#include "modules/service_http_authorized/CustomMD5Encryptor.h"
#include "modules/service_http_authorized/RequestSigner.h"
#include "utils/field_json/FieldJson.h"

namespace {

namespace field_json = quendle::utils::field_json;
using quendle::modules::login_service::LoginRequestData;
using quendle::modules::service_http_authorized::CustomMD5Encryptor;
using quendle::modules::service_http_authorized::RequestSigner;

const std::string Secret = "bench-secret-0123456789abcdef";

LoginRequestData MakeLogin() {
    LoginRequestData login;
    login.device_id = "3f2c7a9e-5b1d-4e8f-9a6c-0d2b4e6f8a1c";
    login.application_id = "com.quendle.magic_squares";
    login.appsflyer_id = "1700000000000-1234567890123456789";
    login.version = "1.4.2";
    login.language = "English";
    login.platform = "Android";
    login.install_date = 1700000000;
    login.is_old = true;
    return login;
}

void BM_GetMD5Hash(benchmark::State& state) {
    const std::string text = field_json::Write(MakeLogin());
    const CustomMD5Encryptor encryptor;
    for (auto _ : state) {
        benchmark::DoNotOptimize(encryptor.GetMD5Hash(text, Secret));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size() + Secret.size()));
}
BENCHMARK(BM_GetMD5Hash);

void BM_WriteLoginRequest(benchmark::State& state) {
    const LoginRequestData login = MakeLogin();
    for (auto _ : state) {
        benchmark::DoNotOptimize(field_json::Write(login));
    }
}
BENCHMARK(BM_WriteLoginRequest);

// What the request builder does per login: make the record (taking "ts"), write its field
// JSON, sign it and wrap it in the envelope.
void BM_BuildSignAndWriteLoginRequest(benchmark::State& state) {
    for (auto _ : state) {
        const LoginRequestData login = MakeLogin();
        benchmark::DoNotOptimize(RequestSigner::WriteSignedBody(login, Secret));
    }
}
BENCHMARK(BM_BuildSignAndWriteLoginRequest);

// What the backend does with the same text before checking it.
void BM_ReadLoginRequest(benchmark::State& state) {
    const std::string text = field_json::Write(MakeLogin());
    for (auto _ : state) {
        benchmark::DoNotOptimize(field_json::Read<LoginRequestData>(text));
    }
}
BENCHMARK(BM_ReadLoginRequest);

}  // namespace

BENCHMARK_MAIN();
