/*
 * Tells the container how to supply the login service and the settings its constructor asks for.
 */
#include "modules/login_service/installers/QuendleLoginServiceInstaller.h"

#include "modules/login_service/IQuendleLoginService.h"
#include "modules/login_service/IQuendleSocialLoginService.h"
#include "modules/login_service/QuendleLoginService.h"

namespace quendle::modules::login_service::installers {

void QuendleLoginServiceInstaller::InstallBindings(engine::container::DiContainer& container) {
    // Binds the object created in the installer's constructor, so installing again reuses those
    // same settings.
    container.Bind<LoginSettings>()
        .FromInstance(_loginSettings)
        .WhenInjectedInto<QuendleLoginService>();
    container.Bind<QuendleLoginService>()
        .As<IQuendleLoginService, IQuendleSocialLoginService>()
        .AsSingle();
}

}  // namespace quendle::modules::login_service::installers
