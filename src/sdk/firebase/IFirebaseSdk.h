#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "sdk/firebase/DependencyStatus.h"
#include "sdk/firebase/FirebaseLogLevel.h"

namespace quendle::sdk::firebase {

/// The Firebase SDK (app, crash reporting and push messaging): what our code calls of it.
/// Main thread only, except where a callback says otherwise.
class IFirebaseSdk {
public:
    /// The dependency check's answer. Called once, on a thread of the SDK's own (not the main
    /// thread): hand the work over to the main thread before touching anything of the game.
    using DependenciesChecked = std::function<void(DependencyStatus status)>;
    /// A push-messaging device token, on the main thread. The token is a credential: it is
    /// stored, never logged.
    using TokenReceived = std::function<void(const std::string& token)>;

    virtual ~IFirebaseSdk() = default;

    /// Checks (and where it can, fixes) what the SDK needs on this device; `onChecked` answers.
    virtual void CheckAndFixDependencies(DependenciesChecked onChecked) = 0;
    /// Sets the SDK's own log level. Fails (throws) when the SDK cannot be used.
    virtual void SetLogLevel(FirebaseLogLevel level) = 0;
    /// Switches the collection of crash reports. Fails (throws) when the SDK cannot be used.
    virtual void SetCrashlyticsCollectionEnabled(bool enabled) = 0;
    /// Subscribes to the device-token event of push messaging: the handler is called whenever
    /// the SDK has a token (the first comes some time after the first subscription, new ones
    /// when the token changes). Returns the subscription's id. Fails (throws) when the SDK
    /// cannot be used.
    virtual std::uint64_t AddTokenReceivedHandler(TokenReceived handler) = 0;
    /// Ends a subscription; an unknown id is ignored.
    virtual void RemoveTokenReceivedHandler(std::uint64_t id) = 0;
};

}  // namespace quendle::sdk::firebase
