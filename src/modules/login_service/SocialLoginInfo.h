/*
 * Adds the social token to the common login data, which is passed on unchanged to the base class.
 */
#pragma once

#include <string>
#include <utility>

#include "modules/login_service/LoginInfo.h"

namespace quendle::modules::login_service {

/// A login through the social network: `LoginInfo` and the network's access token (never
/// logged).
class SocialLoginInfo : public LoginInfo {
public:
    SocialLoginInfo(std::string externalAnalyticsID, std::string campaign, std::string trafficType,
                    bool isFirstSession, std::string socialToken)
        : LoginInfo(std::move(externalAnalyticsID), std::move(campaign), std::move(trafficType),
                    isFirstSession),
          _socialToken(std::move(socialToken)) {}

    // Without a campaign and traffic type, the shorter LoginInfo constructor decides what those
    // two hold.
    SocialLoginInfo(std::string externalAnalyticsID, bool isFirstSession, std::string socialToken)
        : LoginInfo(std::move(externalAnalyticsID), isFirstSession),
          _socialToken(std::move(socialToken)) {}

    // The reference is valid only while this object lives; copy the string to keep it longer.
    const std::string& SocialToken() const { return _socialToken; }

private:
    std::string _socialToken;
};

}  // namespace quendle::modules::login_service
