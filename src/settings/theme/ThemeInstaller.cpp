/*
 * Wires the theme service to its theme source and applier, so that resolving IThemeService yields
 * one shared ThemeService.
 */
#include "settings/theme/ThemeInstaller.h"

#include <utility>

#include "settings/theme/FolderThemeSource.h"
#include "settings/theme/IThemeService.h"
#include "settings/theme/IThemeSource.h"
#include "settings/theme/ThemeService.h"

namespace quendle::settings::theme {

ThemeInstaller::ThemeInstaller(std::shared_ptr<const engine::assets::AssetFiles> folder,
                               engine::theme::ThemeApplier& applier)
    : _folder(std::move(folder)), _applier(&applier) {}

void ThemeInstaller::InstallBindings(engine::container::DiContainer& container) {
    // The source is built here and not on first use, so a null folder throws while the bindings
    // are installed.
    container.Bind<IThemeSource>().FromInstance(std::make_shared<FolderThemeSource>(_folder));
    // The deleter does nothing because the applier is only borrowed; a default one would delete an
    // object owned elsewhere.
    container.Bind<engine::theme::ThemeApplier>().FromInstance(
        std::shared_ptr<engine::theme::ThemeApplier>(_applier,
                                                     [](engine::theme::ThemeApplier*) {}));
    container.Bind<ThemeService>().As<IThemeService>().AsSingle();
}

}  // namespace quendle::settings::theme
