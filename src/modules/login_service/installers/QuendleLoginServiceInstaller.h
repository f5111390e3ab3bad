#pragma once

#include <memory>
#include <utility>

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"
#include "modules/login_service/LoginSettings.h"

namespace quendle::modules::login_service::installers {

/// Registers the login, given its settings: the `LoginSettings` instance, visible only to
/// `QuendleLoginService`, and `QuendleLoginService` as one object under
/// `IQuendleLoginService` and `IQuendleSocialLoginService`. Needs the authorized HTTP layer,
/// the user service, `IStorage` and `IDeviceInfo` registered too.
class QuendleLoginServiceInstaller final : public engine::container::IInstaller {
public:
    explicit QuendleLoginServiceInstaller(LoginSettings loginSettings = {})
        : _loginSettings(std::make_shared<LoginSettings>(std::move(loginSettings))) {}

    void InstallBindings(engine::container::DiContainer& container) override;

private:
    std::shared_ptr<LoginSettings> _loginSettings;
};

}  // namespace quendle::modules::login_service::installers
