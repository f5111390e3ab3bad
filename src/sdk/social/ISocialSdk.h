#pragma once

#include <functional>

namespace quendle::sdk::social {

/// The social SDK: what our code calls of it. Main thread only.
class ISocialSdk {
public:
    /// Called once when an initialization attempt has ended, on the main thread in a later
    /// frame; the attempt succeeded when IsInitialized() is then true.
    using InitCompleted = std::function<void()>;

    virtual ~ISocialSdk() = default;

    /// True once the SDK has been initialized in this run (possibly by an earlier caller).
    virtual bool IsInitialized() const = 0;
    /// Starts initializing the SDK; `onInitComplete` (may be empty) is called when it ends.
    virtual void Init(InitCompleted onInitComplete) = 0;
    /// Reports the application's activation (an app-open event) to the SDK. Ignored by the SDK
    /// while it is not initialized.
    virtual void ActivateApp() = 0;
};

}  // namespace quendle::sdk::social
