/*
 * Stores the settings that order and map a drawing layer; each setter marks the canvas dirty, even
 * for an unchanged value.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/Node.h"

namespace quendle::engine::ui {

void Canvas::SetSortingOrder(int order) {
    _sortingOrder = order;
    MarkDirty();
}

void Canvas::SetOverrideSorting(bool value) {
    _overrideSorting = value;
    MarkDirty();
}

void Canvas::SetWorldCamera(scene::Camera* camera) {
    _worldCamera = camera;
    MarkDirty();
}

// The walk starts at the parent, so the canvas does not count itself.
bool Canvas::IsRootCanvas() const {
    for (const scene::Node* n = GetNode().Parent(); n != nullptr; n = n->Parent()) {
        if (n->GetComponent<Canvas>() != nullptr) {
            return false;
        }
    }
    return true;
}

}  // namespace quendle::engine::ui
