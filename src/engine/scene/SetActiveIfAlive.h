#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"

namespace quendle::engine::scene {

/// Switches the referenced node on or off; an empty reference (never set, or its node
/// destroyed) is left alone, as a screen's optional parts are.
inline void SetActiveIfAlive(const Ref<Node>& node, bool active) {
    if (node) {
        node->SetActive(active);
    }
}

}  // namespace quendle::engine::scene
