#pragma once

#include <boost/describe/class.hpp>

#include "common/config_service/ApplicationData.h"
#include "common/config_service/ApplovinData.h"
#include "common/config_service/AppsflyerData.h"

namespace quendle::common::config_service {

/// The remotely tuned values: built-in defaults overlaid with the cached and the fetched
/// backend "configs".
struct RemoteConfigs {
    ApplicationData application;
    ApplovinData applovinAds;
    AppsflyerData appsflyer;
};
BOOST_DESCRIBE_STRUCT(RemoteConfigs, (), (application, applovinAds, appsflyer))

}  // namespace quendle::common::config_service
