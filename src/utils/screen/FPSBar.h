#pragma once

#include "engine/scene/Component.h"

namespace quendle::utils::screen {

/// A placeholder a layout may carry where a frame-rate display will go; it has no behaviour.
class FPSBar : public engine::scene::Component {};

}  // namespace quendle::utils::screen
