#pragma once

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/events/Event.h"
#include "modules/remote_segmentation/ConfigUpdateResult.h"

namespace quendle::modules::remote_segmentation {

/// Loads the remote configuration of type TConfig at start-up: the defaults given, overlaid
/// with the copy cached by an earlier run, then with the backend's answer. Main thread only;
/// `Initialize` runs once, before `Fetch`.
template <class TConfig>
class IRemoteSegmentationInitialization {
public:
    virtual ~IRemoteSegmentationInitialization() = default;

    /// Raised by every `Fetch` that reaches an end: `Success` when the answer was applied (or
    /// was empty), `Error` when the request failed or the answer was refused.
    virtual engine::events::Event<ConfigUpdateResult>& ConfigUpdated() = 0;

    /// Makes `data` the live configuration, then overlays the cached copy onto it. Without a
    /// usable cache the defaults themselves are cached. Fails (through the task) when the cache
    /// cannot be written.
    virtual engine::async::Task<void> Initialize(TConfig data) = 0;

    /// Asks the backend for the player's configuration and overlays the answer onto the live
    /// one, caching the answer as received. Yields false, changing nothing, when the request
    /// fails or the answer is refused (not JSON, not a configuration, too large). Fails
    /// (through the task) when the cache cannot be written, and with std::logic_error when
    /// called before `Initialize`.
    virtual engine::async::Task<bool> Fetch(engine::async::CancellationToken token) = 0;

    /// Deletes the cached copy.
    virtual void Clear() = 0;
};

}  // namespace quendle::modules::remote_segmentation
