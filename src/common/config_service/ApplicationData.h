#pragma once

#include <boost/describe/class.hpp>

namespace quendle::common::config_service {

/// Remote tuning of the game itself ("configs"."application").
struct ApplicationData {
    int livesPerLevel = 0;
    int boosterCount = 0;
    int boostersPerAds = 0;
    int infinityBoosters = 0;
};
BOOST_DESCRIBE_STRUCT(ApplicationData, (),
                      (livesPerLevel, boosterCount, boostersPerAds, infinityBoosters))

}  // namespace quendle::common::config_service
