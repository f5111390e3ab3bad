#include "bootstrap/steps/FirebaseInitState.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/async/CompletionSource.h"
#include "engine/async/Scheduler.h"

namespace quendle::bootstrap::steps {

using sdk::firebase::DependencyStatus;

FirebaseInitState::FirebaseInitState(std::shared_ptr<logger::ILogger> logger,
                                     std::shared_ptr<sdk::firebase::IFirebaseSdk> firebaseSdk,
                                     std::shared_ptr<common::storage::IStorage> storage)
    : _logger(std::move(logger)),
      _firebaseSdk(std::move(firebaseSdk)),
      _storage(std::move(storage)) {
    if (!_logger || !_firebaseSdk || !_storage) {
        throw std::invalid_argument(
            "FirebaseInitState: a logger, the Firebase SDK and the storage are required");
    }
}

engine::async::Task<void> FirebaseInitState::Initialize(engine::async::CancellationToken) {
    engine::async::Scheduler& mainThread = engine::async::Scheduler::Current();
    engine::async::CompletionSource<DependencyStatus> answered;
    // Called on the SDK's thread: only the hand-over happens there. The completion source is
    // completed (and this coroutine resumed) by the posted action, on the main thread.
    sdk::firebase::IFirebaseSdk::DependenciesChecked onChecked =
        [&mainThread, answered](DependencyStatus status) {
            std::function<void()> deliver = [answered, status] {
                auto source = answered;
                source.TrySetResult(status);
            };
            mainThread.Post(std::move(deliver));
        };
    _firebaseSdk->CheckAndFixDependencies(std::move(onChecked));
    const DependencyStatus status = co_await answered.GetTask();

    if (status == DependencyStatus::Available) {
        OnDependenciesAvailable();
    } else {
        _logger->Warning("Could not resolve all Firebase dependencies: {0}",
                         sdk::firebase::ToString(status));
    }
}

void FirebaseInitState::OnDependenciesAvailable() {
    try {
        _firebaseSdk->SetLogLevel(sdk::firebase::FirebaseLogLevel::Error);
        _firebaseSdk->SetCrashlyticsCollectionEnabled(true);
        // Kept for the life of the application, beyond this transient step: the handler holds
        // the logger and the storage itself.
        sdk::firebase::IFirebaseSdk::TokenReceived onToken =
            [logger = _logger, storage = _storage](const std::string& token) {
                // The token is a credential: the line says that one came, not what it is.
                logger->Debug("FirebaseMessaging device token received");
                storage->Write(std::string(DeviceTokenKey), token);
            };
        (void)_firebaseSdk->AddTokenReceivedHandler(std::move(onToken));
    } catch (const std::exception& error) {
        _logger->Error("Error occured while try get FirebaseApp. See console for details {0}",
                       error.what());
    }
}

}  // namespace quendle::bootstrap::steps
