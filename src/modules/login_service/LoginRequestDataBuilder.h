#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/storage/IStorage.h"
#include "engine/device/IDeviceInfo.h"
#include "modules/login_service/LoginInfo.h"
#include "modules/login_service/LoginRequestData.h"
#include "modules/login_service/LoginSettings.h"
#include "modules/login_service/SocialLoginInfo.h"
#include "modules/service_http_authorized/AuthorizedHttpRequestData.h"
#include "modules/user_service/IUserService.h"

namespace quendle::modules::login_service {

/// Builds the login request data from the device, the caller's `LoginInfo` and the install
/// date.
///
/// The install date is kept in the storage under `InstallDateKey` as Unix seconds in decimal:
/// the first request built on the device stores the current time, every later one sends the
/// stored value. A stored value that is not a decimal integer (a damaged store) is replaced by
/// the current time, as on a first start, so a login can always be built. Main thread only.
class LoginRequestDataBuilder {
public:
    static constexpr std::string_view InstallDateKey = "install_date";

    /// Throws std::invalid_argument when a dependency is null.
    LoginRequestDataBuilder(std::shared_ptr<const LoginSettings> loginSettings,
                            std::shared_ptr<const user_service::IUserService> userService,
                            std::shared_ptr<common::storage::IStorage> storage,
                            std::shared_ptr<const engine::device::IDeviceInfo> deviceInfo);

    /// The device login: the settings' `Route`, no social token.
    service_http_authorized::AuthorizedHttpRequestData<LoginRequestData> Build(
        const LoginInfo& loginInfo);
    /// The social login: the settings' `RouteSocial` and the info's social token.
    service_http_authorized::AuthorizedHttpRequestData<LoginRequestData> Build(
        const SocialLoginInfo& loginInfo);
    /// A POST to `route` of a new LoginRequestData ("ts" taken now), with the token the user
    /// service holds now in "X-API-KEY".
    service_http_authorized::AuthorizedHttpRequestData<LoginRequestData> Build(
        const std::string& route, const LoginInfo& loginInfo, const std::string& socialToken);

    /// The text stored under `key`; when there is none, `defaultValue()` is stored and returned
    /// (nothing is stored, and the empty text returned, without a producer).
    std::string LoadAndSetData(const std::string& key,
                               const std::function<std::string()>& defaultValue = {});

    /// The running platform's name ("Android", "IPhonePlayer", "Linux").
    std::string GetTargetPlatform() const;

private:
    std::int64_t InstallDate();

    std::shared_ptr<const LoginSettings> _loginSettings;
    std::shared_ptr<const user_service::IUserService> _userService;
    std::shared_ptr<common::storage::IStorage> _storage;
    std::shared_ptr<const engine::device::IDeviceInfo> _deviceInfo;
};

}  // namespace quendle::modules::login_service
