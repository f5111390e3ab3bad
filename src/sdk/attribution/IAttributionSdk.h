#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sdk/attribution/AttributionEventValues.h"
#include "sdk/attribution/IAttributionConversionListener.h"

namespace quendle::sdk::attribution {

/// The attribution SDK: what our code calls of it. Main thread only.
class IAttributionSdk {
public:
    virtual ~IAttributionSdk() = default;

    /// Configures the SDK with the developer key and the application's store id (either may be
    /// absent when the settings have no entry for the running platform) and the listener of its
    /// conversion answers (not owned; null for none).
    virtual void Init(const std::optional<std::string>& developerKey,
                      const std::optional<std::string>& applicationId,
                      IAttributionConversionListener* listener) = 0;
    /// Starts the SDK after Init; its conversion answers arrive later through the listener.
    virtual void Start() = 0;
    /// Sends one in-app event with its values (absent: the event has no value map).
    virtual void SendEvent(std::string_view eventName,
                           const std::optional<AttributionEventValues>& values) = 0;
    /// The SDK's identifier of this installation: made at the first launch and the same at
    /// every later one.
    virtual std::string GetAttributionId() = 0;
    /// Switches the SDK's debug mode (verbose logging of its own).
    virtual void SetIsDebug(bool isDebug) = 0;
    /// Writes a line to the SDK's own log, under `tag`.
    virtual void Log(std::string_view tag, std::string_view message) = 0;
};

}  // namespace quendle::sdk::attribution
