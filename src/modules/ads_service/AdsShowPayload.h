#pragma once

#include <string>
#include <utility>

namespace quendle::modules::ads_service {

/// Where a show request comes from: the placement name and the level being played (its number
/// in decimal digits, or empty).
class AdsShowPayload {
public:
    AdsShowPayload() = default;
    AdsShowPayload(std::string placement, std::string levelId)
        : _placement(std::move(placement)), _levelId(std::move(levelId)) {}

    const std::string& Placement() const noexcept { return _placement; }
    const std::string& LevelId() const noexcept { return _levelId; }

private:
    std::string _placement;
    std::string _levelId;
};

}  // namespace quendle::modules::ads_service
