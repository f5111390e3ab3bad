#pragma once

namespace quendle::modules::remote_segmentation {

/// How a configuration fetch ended, as `ConfigUpdated` reports it.
enum class ConfigUpdateResult : int {
    /// The backend answered and its answer was applied (or was empty).
    Success = 0,
    /// The request failed, or the answer was refused; nothing changed.
    Error = 1,
};

}  // namespace quendle::modules::remote_segmentation
