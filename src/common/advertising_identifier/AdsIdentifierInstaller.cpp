/*
 * Binds a single provider under two interfaces, so the identifier read at start-up is the one that
 * users of IAdsIdentifierProvider see.
 */
#include "common/advertising_identifier/AdsIdentifierInstaller.h"

#include "common/advertising_identifier/AndroidAdsIdentifierProvider.h"

namespace quendle::common::advertising_identifier {

void AdsIdentifierInstaller::InstallBindings(engine::container::DiContainer& container) {
    container.Bind<AndroidAdsIdentifierProvider>()
        .As<IAdsIdentifierProvider, bootstrap::abstractions::IBootstrapInitialize>()
        .AsSingle();
}

}  // namespace quendle::common::advertising_identifier
