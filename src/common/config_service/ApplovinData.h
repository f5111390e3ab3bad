#pragma once

#include <boost/describe/class.hpp>

#include "common/config_service/ApplovinAdData.h"

namespace quendle::common::config_service {

/// Remote ads tuning ("configs"."applovinAds"). The JSON member names carry the leading
/// underscore, so the fields do too.
struct ApplovinData {
    /// Seconds between interstitials (its default_value).
    ApplovinAdData _inter_ads_timeout;
    ApplovinAdData _ad_minimum_level;
};
BOOST_DESCRIBE_STRUCT(ApplovinData, (), (_inter_ads_timeout, _ad_minimum_level))

}  // namespace quendle::common::config_service
