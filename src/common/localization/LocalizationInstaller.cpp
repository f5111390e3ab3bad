/*
 * Binds the string table database as a single instance, so that users of the interface share its
 * loaded settings and tables.
 */
#include "common/localization/LocalizationInstaller.h"

#include "common/localization/ILocalizedStringDatabase.h"
#include "common/localization/StringTableDatabase.h"

namespace quendle::common::localization {

void LocalizationInstaller::InstallBindings(engine::container::DiContainer& container) {
    container.Bind<StringTableDatabase>().As<ILocalizedStringDatabase>().AsSingle();
}

}  // namespace quendle::common::localization
