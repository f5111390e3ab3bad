/*
 * Fakes of the session, consent, login, asset and segmentation services, with public fields that a
 * test sets beforehand and reads afterwards. Consent, login and segmentation calls return the task
 * of a completion source, so code awaiting them goes on only when the test completes that source.
 * Asset loads are settled at once, with a value or an exception, and the session fake answers from
 * plain fields.
 */
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bootstrap/steps/RemoteConfigsInitState.h"
#include "common/config_service/DefaultRemoteConfigs.h"
#include "engine/async/CompletionSource.h"
#include "modules/consent/IConsentService.h"
#include "modules/login_service/IQuendleLoginService.h"
#include "support/MemoryStorage.h"
#include "utils/session_tracker/ISessionService.h"

namespace quendle::tests {

class FakeSessionService final : public utils::session_tracker::ISessionService {
public:
    explicit FakeSessionService(int number) : sessionNumber(number) {}

    // Stays 0 until Initialize has run, which exposes a caller that asks too early: built with 5,
    // it gives 0 before and 5 after.
    int SessionNumber() const override { return initialized ? sessionNumber : 0; }
    std::chrono::system_clock::time_point SessionStartTime() const override { return {}; }
    void Initialize() override { initialized = true; }

    int sessionNumber;
    bool initialized = false;
};

/// A consent operation that ends when the test says so.
class FakeConsentService final : public modules::consent::IConsentService {
public:
    modules::consent::ConsentStatus ConsentStatus() const override { return status; }
    engine::async::Task<modules::consent::ConsentStatus> TryShow(
        bool isUserUnderAgeOfConsent, engine::async::CancellationToken) override {
        underAge.push_back(isUserUnderAgeOfConsent);
        return answer.GetTask();
    }
    void Reset() override {}

    // Set by the test alone; completing `answer` does not change what ConsentStatus() returns.
    modules::consent::ConsentStatus status = modules::consent::ConsentStatus::NotInitialized;
    engine::async::CompletionSource<modules::consent::ConsentStatus> answer;
    std::vector<bool> underAge;
};

/// A login that ends when the test says so.
class FakeLoginService final : public modules::login_service::IQuendleLoginService {
public:
    engine::async::Task<bool> Login(modules::login_service::LoginInfo loginInfo,
                                    engine::async::CancellationToken) override {
        logins.push_back(std::move(loginInfo));
        return answer.GetTask();
    }
    void Flush() override {}

    std::vector<modules::login_service::LoginInfo> logins;
    engine::async::CompletionSource<bool> answer;
};

/// Holds the defaults asset, or fails its load as a missing asset does.
class FakeAssetProvider final : public common::asset_provider::IAssetProvider {
public:
    engine::async::Task<std::shared_ptr<const void>> LoadUntyped(
        std::string address, engine::assets::AssetType, engine::async::CancellationToken) override {
        requested.push_back(address);
        // Only this one address can succeed, and only once the test has set `defaults`. Anything
        // else gives a failed task instead of throwing from the call, so the error appears where
        // the task is awaited.
        if (!defaults || address != "DefaultRemoteConfigs") {
            return engine::async::Task<std::shared_ptr<const void>>::FromException(
                std::make_exception_ptr(std::runtime_error("no asset \"" + address + "\"")));
        }
        // The untyped pointer shares ownership with `defaults`, so a loaded asset survives a later
        // reset of that field.
        return engine::async::Task<std::shared_ptr<const void>>::FromResult(defaults);
    }
    void Dispose() override { disposed = true; }

    std::shared_ptr<const common::config_service::DefaultRemoteConfigs> defaults;
    std::vector<std::string> requested;
    bool disposed = false;
};

// Initialize and Fetch have separate completion sources, so a test can finish one while the other
// is still pending; `calls` shows the order in which they were started.
class FakeSegmentation final
    : public modules::remote_segmentation::IRemoteSegmentationInitialization<
          bootstrap::steps::RemoteConfigsInitState::Configs> {
public:
    engine::events::Event<modules::remote_segmentation::ConfigUpdateResult>& ConfigUpdated()
        override {
        return _updated;
    }
    engine::async::Task<void> Initialize(
        bootstrap::steps::RemoteConfigsInitState::Configs data) override {
        calls.push_back("Initialize");
        // Set when the call is made, not when its task completes. An empty optional means
        // Initialize was never called.
        initialized = data;
        return initializeDone.GetTask();
    }
    engine::async::Task<bool> Fetch(engine::async::CancellationToken) override {
        calls.push_back("Fetch");
        return fetchDone.GetTask();
    }
    void Clear() override {}

    std::vector<std::string> calls;
    std::optional<bootstrap::steps::RemoteConfigsInitState::Configs> initialized;
    engine::async::CompletionSource<> initializeDone;
    engine::async::CompletionSource<bool> fetchDone;

private:
    engine::events::Event<modules::remote_segmentation::ConfigUpdateResult> _updated;
};

}  // namespace quendle::tests
