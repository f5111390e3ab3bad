#pragma once

namespace quendle::modules::analytics {

/// The attribution SDK's start-up. Main thread.
class IAppsflyerService {
public:
    virtual ~IAppsflyerService() = default;

    /// Creates the SDK's listener object, configures the SDK with the running platform's key
    /// and application id and starts it; returns without waiting for the SDK's answers.
    /// Called once, by the attribution step of the start-up.
    virtual void Init() = 0;
};

}  // namespace quendle::modules::analytics
