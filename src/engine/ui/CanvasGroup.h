#pragma once

#include "engine/scene/Component.h"

namespace quendle::engine::ui {

/// Group opacity for a subtree: its alpha multiplies down the tree (nested groups multiply),
/// `Interactable` false makes every control below it ignore taps and show its disabled look,
/// and `BlocksRaycasts` false lets taps pass through every graphic below it. A group with
/// `IgnoreParentGroups` starts a fresh product.
class CanvasGroup : public scene::Component {
public:
    [[nodiscard]] float Alpha() const { return _alpha; }
    /// Clamped to 0..1.
    void SetAlpha(float alpha);
    [[nodiscard]] bool Interactable() const { return _interactable; }
    void SetInteractable(bool value);
    [[nodiscard]] bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool value);
    [[nodiscard]] bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value);

    /// The product of the enabled groups' alphas from `node` up.
    static float EffectiveAlpha(const scene::Node& node);
    /// False when an enabled group at or above `node` is not interactable.
    static bool AllowsInteraction(const scene::Node& node);
    /// False when an enabled group at or above `node` does not block raycasts.
    static bool AllowsRaycasts(const scene::Node& node);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void RefreshSelectables() const;

    float _alpha = 1.0F;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace quendle::engine::ui
