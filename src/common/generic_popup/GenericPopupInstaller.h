#pragma once

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"

namespace quendle::common::generic_popup {

/// Registers a factory of `IGenericPopupController` that makes a new `GenericPopupController`
/// on each `Create()`, and the `GenericPopup` screen component for layouts; installs the
/// localised texts of the module (`LocalizationInstaller`). Needs the asset provider, the popups'
/// place (`IPopupContainer`), the device information and the logger registered.
class GenericPopupInstaller final : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override;
};

}  // namespace quendle::common::generic_popup
