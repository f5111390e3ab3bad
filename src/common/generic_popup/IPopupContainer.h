#pragma once

#include "engine/scene/Node.h"

namespace quendle::common::generic_popup {

/// Where the question popups are placed: in the game, the main canvas's popup container. Main
/// thread only.
class IPopupContainer {
public:
    virtual ~IPopupContainer() = default;

    /// The node popups go under, or null while there is none (no main canvas is attached).
    [[nodiscard]] virtual engine::scene::Node* PopupContainer() const = 0;
};

}  // namespace quendle::common::generic_popup
