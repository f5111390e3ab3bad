#pragma once

namespace quendle::modules::ads_service {

/// The ads module's settings asset.
class AdsSettings {
public:
    /// Stored in the asset; not consulted (see `IsVerboseLogging`).
    bool isVerboseLogging = false;

    /// Whether the ads module's logger writes its lines: off in every build, whatever
    /// `isVerboseLogging` holds.
    bool IsVerboseLogging() const { return false; }
};

}  // namespace quendle::modules::ads_service
