/*
 * Assembles the signed POST request for both kinds of login. The two short Build overloads choose
 * the route and social token, then hand over to the third, which gathers device facts, caller data
 * and the install date. The install date passes through storage, so building a request can write
 * to the device as well as read from it.
 */
#include "modules/login_service/LoginRequestDataBuilder.h"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "modules/service_http/RequestMethod.h"

namespace quendle::modules::login_service {

namespace {

std::string NowUnixSeconds() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // The cast drops the fraction: 1700000000.9 seconds becomes "1700000000".
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

bool TryParseInt64(const std::string& text, std::int64_t& value) {
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that does not fit, so "17x" parses as 17 without an
    // error; comparing the end position rejects such text. Numbers too large for 64 bits are
    // reported through the error code.
    return !text.empty() && error == std::errc() && last == end;
}

}  // namespace

LoginRequestDataBuilder::LoginRequestDataBuilder(
    std::shared_ptr<const LoginSettings> loginSettings,
    std::shared_ptr<const user_service::IUserService> userService,
    std::shared_ptr<common::storage::IStorage> storage,
    std::shared_ptr<const engine::device::IDeviceInfo> deviceInfo)
    : _loginSettings(std::move(loginSettings)),
      _userService(std::move(userService)),
      _storage(std::move(storage)),
      _deviceInfo(std::move(deviceInfo)) {
    if (!_loginSettings || !_userService || !_storage || !_deviceInfo) {
        throw std::invalid_argument(
            "LoginRequestDataBuilder needs login settings, a user service, a storage and device "
            "information");
    }
}

service_http_authorized::AuthorizedHttpRequestData<LoginRequestData> LoginRequestDataBuilder::Build(
    const LoginInfo& loginInfo) {
    return Build(_loginSettings->Route(), loginInfo, std::string());
}

service_http_authorized::AuthorizedHttpRequestData<LoginRequestData> LoginRequestDataBuilder::Build(
    const SocialLoginInfo& loginInfo) {
    return Build(_loginSettings->RouteSocial(), loginInfo, loginInfo.SocialToken());
}

service_http_authorized::AuthorizedHttpRequestData<LoginRequestData> LoginRequestDataBuilder::Build(
    const std::string& route, const LoginInfo& loginInfo, const std::string& socialToken) {
    const std::int64_t installDate = InstallDate();
    const std::string platform = GetTargetPlatform();

    LoginRequestData content;
    content.facebook_access_token = socialToken;
    content.device_id = _deviceInfo->DeviceUniqueIdentifier();
    content.application_id = _deviceInfo->PackageIdentifier();
    content.appsflyer_id = loginInfo.ExternalAnalyticsID();
    content.version = _deviceInfo->Version();
    content.language = _deviceInfo->SystemLanguage();
    content.platform = platform;
    content.install_date = installDate;
    // The backend field is the inverse of the caller's flag: a first session sends false, later
    // ones true.
    content.is_old = !loginInfo.IsFirstSession();
    content.campaign = loginInfo.Campaign();
    content.traffic_type = loginInfo.TrafficType();

    service_http_authorized::AuthorizedHttpRequestData<LoginRequestData> data(*_userService);
    data.AddRoute(route)
        .AddContent(std::move(content))
        .AddRequestMethod(service_http::RequestMethod::Post);
    return data;
}

std::string LoginRequestDataBuilder::LoadAndSetData(
    const std::string& key, const std::function<std::string()>& defaultValue) {
    std::string stored = _storage->Read(key);
    // Empty text counts as absent, so a producer that returns an empty string is asked again on
    // the next call.
    if (!stored.empty()) {
        return stored;
    }
    // Calling an empty std::function would throw, so a missing producer is handled before the
    // call.
    if (!defaultValue) {
        return std::string();
    }
    std::string value = defaultValue();
    _storage->Write(key, value);
    return value;
}

std::string LoginRequestDataBuilder::GetTargetPlatform() const {
    return _deviceInfo->PlatformName();
}

std::int64_t LoginRequestDataBuilder::InstallDate() {
    const std::string key(InstallDateKey);
    std::int64_t installDate = 0;
    // On the first build LoadAndSetData stores the current time and returns it, so parsing
    // succeeds at once. Damaged text such as "12ab" is not empty, so it comes back unchanged and
    // fails here.
    if (TryParseInt64(LoadAndSetData(key, NowUnixSeconds), installDate)) {
        return installDate;
    }
    // Damaged: start over as on the first start rather than fail every login from now on.
    const std::string now = NowUnixSeconds();
    // Written directly, because LoadAndSetData would keep returning the damaged text instead of
    // replacing it.
    _storage->Write(key, now);
    // Parsing the very text just stored keeps this request's date equal to the one later requests
    // will read.
    TryParseInt64(now, installDate);
    return installDate;
}

}  // namespace quendle::modules::login_service
