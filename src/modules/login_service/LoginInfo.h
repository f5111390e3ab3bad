#pragma once

#include <string>
#include <utility>

namespace quendle::modules::login_service {

/// What the caller knows about this installation for a login. Immutable.
class LoginInfo {
public:
    LoginInfo(std::string externalAnalyticsID, std::string campaign, std::string trafficType,
              bool isFirstSession)
        : _externalAnalyticsID(std::move(externalAnalyticsID)),
          _campaign(std::move(campaign)),
          _trafficType(std::move(trafficType)),
          _isFirstSession(isFirstSession) {}

    /// Campaign and traffic type empty.
    LoginInfo(std::string externalAnalyticsID, bool isFirstSession)
        : LoginInfo(std::move(externalAnalyticsID), std::string(), std::string(), isFirstSession) {}

    /// The attribution service's identifier of this installation.
    const std::string& ExternalAnalyticsID() const { return _externalAnalyticsID; }
    const std::string& Campaign() const { return _campaign; }
    const std::string& TrafficType() const { return _trafficType; }
    /// True in the first session after installation.
    bool IsFirstSession() const { return _isFirstSession; }

private:
    std::string _externalAnalyticsID;
    std::string _campaign;
    std::string _trafficType;
    bool _isFirstSession;
};

}  // namespace quendle::modules::login_service
