/*
 * Makes the popup module usable by binding the controller factory, registering the component and
 * pulling in the localised texts.
 */
#include "common/generic_popup/GenericPopupInstaller.h"

#include "common/generic_popup/GenericPopup.h"
#include "common/generic_popup/GenericPopupController.h"
#include "common/generic_popup/IGenericPopupController.h"
#include "common/localization/LocalizationInstaller.h"
#include "engine/layout/ComponentRegistry.h"

namespace quendle::common::generic_popup {

void GenericPopupInstaller::InstallBindings(engine::container::DiContainer& container) {
    container.BindFactory<IGenericPopupController, GenericPopupController>();
    // Goes into the global registry, not this container. Layouts find the component by this name,
    // so changing it means changing them too.
    engine::layout::ComponentRegistry::Global().Register<GenericPopup>("GenericPopup");
    container.Install<localization::LocalizationInstaller>();
}

}  // namespace quendle::common::generic_popup
