#pragma once

#include <memory>
#include <utility>

#include "common/generic_popup/IGenericPopupController.h"

namespace quendle::settings::states {

/// The delete-my-data popup of the settings area, published through an instance container so
/// that the privacy page's state can show it. The settings controller owns the popup.
class DeleteDataPopupWrapper {
public:
    explicit DeleteDataPopupWrapper(
        std::shared_ptr<common::generic_popup::IGenericPopupController> genericPopupController)
        : _genericPopupController(std::move(genericPopupController)) {}

    [[nodiscard]] common::generic_popup::IGenericPopupController& GenericPopupController() const {
        return *_genericPopupController;
    }

private:
    std::shared_ptr<common::generic_popup::IGenericPopupController> _genericPopupController;
};

}  // namespace quendle::settings::states
