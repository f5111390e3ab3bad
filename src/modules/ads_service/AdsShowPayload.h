#pragma once

#include <string>
#include <utility>

namespace quendle::modules::ads_service {

/// What an ad is shown for: the placement name and the level, as text.
class AdsShowPayload {
public:
    AdsShowPayload(std::string placement, std::string levelId)
        : _placement(std::move(placement)), _levelId(std::move(levelId)) {}

    [[nodiscard]] const std::string& Placement() const { return _placement; }
    [[nodiscard]] const std::string& LevelId() const { return _levelId; }

private:
    std::string _placement;
    std::string _levelId;
};

}  // namespace quendle::modules::ads_service
