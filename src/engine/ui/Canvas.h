#pragma once

#include "engine/scene/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quendle::engine::ui {

/// A drawing layer: graphics are drawn only under a canvas. Root canvases (and nested ones
/// with `OverrideSorting`) are drawn in ascending `SortingOrder` (ties in tree order), so a
/// higher order draws over a lower one and is hit first. Disabling the canvas hides its
/// subtree and takes it out of hit-testing; its GraphicRaycaster is the separate switch for
/// input alone (a visible layer that ignores taps).
class Canvas : public scene::Component {
public:
    [[nodiscard]] int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order);
    [[nodiscard]] bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool value);

    /// The camera the layer is drawn through; none means the scene's main camera (or the
    /// design rectangle fitted to the screen when there is no camera).
    [[nodiscard]] scene::Camera* WorldCamera() const { return _worldCamera.Get(); }
    void SetWorldCamera(scene::Camera* camera);

    /// True when no canvas above it in the tree draws it.
    [[nodiscard]] bool IsRootCanvas() const;

protected:
    void OnEnable() override { MarkDirty(); }
    void OnDisable() override { MarkDirty(); }

private:
    int _sortingOrder = 0;
    bool _overrideSorting = false;
    scene::Ref<scene::Camera> _worldCamera;
};

}  // namespace quendle::engine::ui
