/*
 * Carries two identifiers of the remote configuration as text, described by member name so that
 * field JSON can fill them.
 */
#pragma once

#include <boost/describe/class.hpp>
#include <string>

namespace quendle::common::config_service {

/// Remote attribution settings ("configs"."appsflyer").
struct AppsflyerData {
    std::string android_package_name;
    std::string app_store_app_id;
};
BOOST_DESCRIBE_STRUCT(AppsflyerData, (), (android_package_name, app_store_app_id))

}  // namespace quendle::common::config_service
