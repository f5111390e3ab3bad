#pragma once

#include <boost/describe/class.hpp>
#include <string>
#include <string_view>

namespace quendle::modules::login_service {

/// The login module's settings, held by `QuendleLoginServiceInstaller` (asset
/// "assets/configs/LoginSettings.json"): the backend routes of the two logins.
class LoginSettings {
public:
    /// The configuration asset's key (configs/<key>.json in the assets folder).
    static constexpr std::string_view AssetKey = "LoginSettings";

    std::string route = "api/secure/login/device";
    std::string routeSocial = "api/secure/login/facebook";

    const std::string& Route() const { return route; }
    const std::string& RouteSocial() const { return routeSocial; }

    BOOST_DESCRIBE_CLASS(LoginSettings, (), (route, routeSocial), (), ())
};

}  // namespace quendle::modules::login_service
