#pragma once

#include "engine/scene/Component.h"

namespace quendle::engine::ui {

/// The input receiver of a canvas: taps reach the graphics of the canvas on its node only
/// while this component is enabled. It has no settings of its own; switching it off (while the
/// canvas stays on) makes a layer visible but untouchable.
class GraphicRaycaster : public scene::Component {};

}  // namespace quendle::engine::ui
