#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>
#include <string>

#include "modules/service_http_authorized/AuthorizedRequest.h"

namespace quendle::modules::login_service {

/// The signed content of a login request; its JSON starts with "ts" (AuthorizedRequest).
struct LoginRequestData : service_http_authorized::AuthorizedRequest {
    /// The social network's access token; empty for a device login.
    std::string facebook_access_token;
    std::string device_id;
    std::string application_id;
    std::string appsflyer_id;
    std::string version;
    /// The platform's language name ("English", "ChineseSimplified", ...).
    std::string language;
    /// "Android", "IPhonePlayer", or the desktop platform's own name.
    std::string platform;
    /// Unix time in seconds of the first login request built on this device.
    std::int64_t install_date = 0;
    bool is_old = false;
    std::string campaign;
    std::string traffic_type;
};
BOOST_DESCRIBE_STRUCT(LoginRequestData, (service_http_authorized::AuthorizedRequest),
                      (facebook_access_token, device_id, application_id, appsflyer_id, version,
                       language, platform, install_date, is_old, campaign, traffic_type))

}  // namespace quendle::modules::login_service
