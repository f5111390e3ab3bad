/*
 * Turns the settings text into an installer and picks, from those settings, which implementation
 * stands behind IConsentService.
 */
#include "modules/consent/installers/ConsentServiceInstaller.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "modules/consent/ConsentService.h"
#include "modules/consent/ConsentTimeoutDecorator.h"
#include "utils/field_json/FieldJson.h"

namespace quendle::modules::consent::installers {

ConsentServiceInstaller ConsentServiceInstaller::FromSettingsJson(std::string_view text) {
    auto read = utils::field_json::Read<ConsentSettings>(text);
    if (!read) {
        throw std::invalid_argument("ConsentSettings: " + read.Error());
    }
    return ConsentServiceInstaller(std::move(read).Value());
}

void ConsentServiceInstaller::InstallBindings(engine::container::DiContainer& container) {
    container.Bind<ConsentSettings>().FromInstance(settings);
    // The flag is read once, while binding, so changing it later does not swap the implementation.
    // It defaults to true, so a settings text without it gets the timeout decorator.
    if (settings->useTimeoutLogic) {
        container.Bind<IConsentService>().To<ConsentTimeoutDecorator>().AsSingle();
    } else {
        container.Bind<IConsentService>().To<ConsentService>().AsSingle();
    }
}

}  // namespace quendle::modules::consent::installers
