#pragma once

namespace quendle::modules::ads_service {

/// Facts about the player that the ads events report with every show.
class IAdsEventsProvider {
public:
    virtual ~IAdsEventsProvider() = default;

    /// Whether the player has had the ads removed (a stored flag; it gates nothing).
    virtual bool IsAdsRemoved() const = 0;
};

}  // namespace quendle::modules::ads_service
