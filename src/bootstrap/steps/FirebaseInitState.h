#pragma once

#include <memory>
#include <string_view>

#include "bootstrap/abstractions/IInitialSequenceStep.h"
#include "common/storage/IStorage.h"
#include "logger/ILogger.h"
#include "sdk/firebase/IFirebaseSdk.h"

namespace quendle::bootstrap::steps {

/// Fourth step: the Firebase SDK. Asks it to check its dependencies and continues on the main
/// thread when it answers. "Available": sets the SDK's log level to Error, switches crash
/// reporting on and subscribes to push-messaging device tokens for the rest of the run (each
/// token is stored under `DeviceTokenKey`, also long after start-up); a failure of these calls
/// is logged as an error. Any other answer is logged as a warning. Either way the step then
/// completes normally: it never fails the start-up on its own.
class FirebaseInitState final : public abstractions::IInitialSequenceStep {
public:
    /// The preference key of the push-messaging device token.
    static constexpr std::string_view DeviceTokenKey = "firebase_device_token";

    FirebaseInitState(std::shared_ptr<logger::ILogger> logger,
                      std::shared_ptr<sdk::firebase::IFirebaseSdk> firebaseSdk,
                      std::shared_ptr<common::storage::IStorage> storage);

    /// Needs a current scheduler (the answer is handed to its main thread).
    engine::async::Task<void> Initialize(
        engine::async::CancellationToken cancellationToken) override;

private:
    void OnDependenciesAvailable();

    std::shared_ptr<logger::ILogger> _logger;
    std::shared_ptr<sdk::firebase::IFirebaseSdk> _firebaseSdk;
    std::shared_ptr<common::storage::IStorage> _storage;
};

}  // namespace quendle::bootstrap::steps
