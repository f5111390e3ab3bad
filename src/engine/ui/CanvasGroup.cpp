/*
 * Holds one group's settings and answers, for a given node, what the groups at and above it add up
 * to. The three static queries walk from the node to the root and skip groups that are not active
 * and enabled. Changes that affect drawing mark the group dirty, and changes that affect
 * interaction also refresh the controls below.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/ui/Selectable.h"

namespace quendle::engine::ui {

void CanvasGroup::SetAlpha(float alpha) {
    alpha = std::clamp(alpha, 0.0F, 1.0F);
    if (alpha == _alpha) {
        return;
    }
    _alpha = alpha;
    MarkDirty();
}

void CanvasGroup::SetInteractable(bool value) {
    if (value == _interactable) {
        return;
    }
    _interactable = value;
    RefreshSelectables();
}

// Neither redraws nor refreshes controls: hit-testing reads the flag afresh on each raycast.
void CanvasGroup::SetBlocksRaycasts(bool value) {
    _blocksRaycasts = value;
}

void CanvasGroup::SetIgnoreParentGroups(bool value) {
    _ignoreParentGroups = value;
    MarkDirty();
    RefreshSelectables();
}

void CanvasGroup::OnEnable() {
    MarkDirty();
    RefreshSelectables();
}

void CanvasGroup::OnDisable() {
    MarkDirty();
    RefreshSelectables();
}

// Without a scene there is nothing to refresh; otherwise the controls in the subtree are told to
// recompute their look, because they hold no link to this group.
void CanvasGroup::RefreshSelectables() const {
    if (GetScene() == nullptr) {
        return;
    }
    for (Selectable* s : GetNode().GetComponentsInChildren<Selectable>(true)) {
        s->RefreshVisualState();
    }
}

// Alphas 0.5 on the node and 0.8 on its parent give 0.4. If the node's group ignores parent
// groups, the walk stops there and the result is 0.5.
float CanvasGroup::EffectiveAlpha(const scene::Node& node) {
    float alpha = 1.0F;
    for (const scene::Node* n = &node; n != nullptr; n = n->Parent()) {
        if (const auto* group = n->GetComponent<CanvasGroup>();
            group != nullptr && group->IsActiveAndEnabled()) {
            alpha *= group->_alpha;
            if (group->_ignoreParentGroups) {
                break;
            }
        }
    }
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const scene::Node& node) {
    for (const scene::Node* n = &node; n != nullptr; n = n->Parent()) {
        if (const auto* group = n->GetComponent<CanvasGroup>();
            group != nullptr && group->IsActiveAndEnabled()) {
            // Checked before the ignore flag, so a group that ignores its parents can still block
            // by its own setting.
            if (!group->_interactable) {
                return false;
            }
            if (group->_ignoreParentGroups) {
                break;
            }
        }
    }
    return true;
}

bool CanvasGroup::AllowsRaycasts(const scene::Node& node) {
    for (const scene::Node* n = &node; n != nullptr; n = n->Parent()) {
        if (const auto* group = n->GetComponent<CanvasGroup>();
            group != nullptr && group->IsActiveAndEnabled()) {
            if (!group->_blocksRaycasts) {
                return false;
            }
            if (group->_ignoreParentGroups) {
                break;
            }
        }
    }
    return true;
}

}  // namespace quendle::engine::ui
