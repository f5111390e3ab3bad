/*
 * Tells popups where to go by looking up the main canvas in its slot at each call and returning
 * that canvas's popup node. It holds the slot and not the canvas, so a canvas attached later is
 * found by the next call.
 */
#pragma once

#include <memory>
#include <stdexcept>
#include <utility>

#include "common/generic_popup/IPopupContainer.h"
#include "main/ui/MainCanvas.h"
#include "utils/instance_container/IInstanceContainer.h"

namespace quendle::main::ui {

/// The question popups' place: the popup container of the main canvas attached to the slot, if
/// one is.
class MainCanvasPopupContainer final : public common::generic_popup::IPopupContainer {
public:
    explicit MainCanvasPopupContainer(
        std::shared_ptr<utils::instance_container::IInstanceContainer<MainCanvas>>
            mainCanvasInstanceProvider)
        : _mainCanvasInstanceProvider(std::move(mainCanvasInstanceProvider)) {
        if (!_mainCanvasInstanceProvider) {
            throw std::invalid_argument("MainCanvasPopupContainer: the main canvas slot is null");
        }
    }

    // Null means that no canvas is attached now; an attached canvas without its popup container
    // throws instead.
    [[nodiscard]] engine::scene::Node* PopupContainer() const override {
        MainCanvas* canvas = _mainCanvasInstanceProvider->Instance();
        return canvas == nullptr ? nullptr : &canvas->PopupContainer();
    }

private:
    std::shared_ptr<utils::instance_container::IInstanceContainer<MainCanvas>>
        _mainCanvasInstanceProvider;
};

}  // namespace quendle::main::ui
