#pragma once

#include "engine/geometry/Affine2D.h"
#include "engine/geometry/Rect.h"
#include "engine/geometry/Vector2.h"

namespace quendle::engine::scene {

class Node;

/// The layout rectangle of a node, in design units (the 1080 x 1920 portrait design
/// resolution), with y pointing down.
///
/// The rectangle is placed inside the parent's rectangle: the anchors (0..1 fractions of the
/// parent, `AnchorMin` the top-left and `AnchorMax` the bottom-right) span an anchor box; the
/// node's size is the anchor box's size plus `SizeDelta`; its pivot (0..1 of its own size) sits
/// at the pivot's point of the anchor box plus `AnchoredPosition`. Equal anchors give a fixed
/// size at a point of the parent; anchors 0 and 1 stretch with the parent, where the offsets
/// from the parent's edges are `OffsetMin` (top-left) and `OffsetMax` (bottom-right). `Scale`
/// and `Rotation` (degrees, clockwise on screen) turn the node and its children about the pivot.
///
/// Every setter marks the scene's layout dirty; the layout pass (once per frame, or on demand
/// through Scene::EnsureLayout) computes the results below.
class RectTransform {
public:
    explicit RectTransform(Node& node) : _node(&node) {}

    [[nodiscard]] geometry::Vector2 AnchorMin() const { return _anchorMin; }
    [[nodiscard]] geometry::Vector2 AnchorMax() const { return _anchorMax; }
    [[nodiscard]] geometry::Vector2 Pivot() const { return _pivot; }
    [[nodiscard]] geometry::Vector2 AnchoredPosition() const { return _anchoredPosition; }
    [[nodiscard]] geometry::Vector2 SizeDelta() const { return _sizeDelta; }
    [[nodiscard]] geometry::Vector2 Scale() const { return _scale; }
    [[nodiscard]] float Rotation() const { return _rotation; }
    [[nodiscard]] geometry::Vector2 OffsetMin() const;
    [[nodiscard]] geometry::Vector2 OffsetMax() const;

    void SetAnchorMin(geometry::Vector2 v);
    void SetAnchorMax(geometry::Vector2 v);
    void SetAnchors(geometry::Vector2 min, geometry::Vector2 max);
    void SetPivot(geometry::Vector2 v);
    void SetAnchoredPosition(geometry::Vector2 v);
    void SetSizeDelta(geometry::Vector2 v);
    void SetScale(geometry::Vector2 v);
    void SetScale(float uniform) { SetScale({uniform, uniform}); }
    void SetRotation(float degrees);
    /// Moves the top-left edge while the bottom-right one stays.
    void SetOffsetMin(geometry::Vector2 v);
    /// Moves the bottom-right edge while the top-left one stays.
    void SetOffsetMax(geometry::Vector2 v);

    /// Stretch over the parent with the given insets from its edges.
    void SetStretch(float left = 0, float top = 0, float right = 0, float bottom = 0);
    /// A fixed-size rectangle whose pivot is at `anchor` of the parent (both anchors there),
    /// moved by `position`; e.g. SetFixed({0.5F, 0}, {0, 40}, {600, 120}) puts a 600 x 120
    /// box, centred horizontally, 40 units below the parent's top when the pivot is (0.5, 0).
    void SetFixed(geometry::Vector2 anchor, geometry::Vector2 position, geometry::Vector2 size);

    /// Results of the last layout pass.
    /// The rectangle in the node's own space: the pivot is at (0, 0).
    [[nodiscard]] const geometry::Rect& LocalRect() const { return _localRect; }
    [[nodiscard]] geometry::Vector2 Size() const { return _localRect.Size(); }
    /// From the node's own space to design space.
    [[nodiscard]] const geometry::Affine2D& LocalToWorld() const { return _localToWorld; }
    /// Axis-aligned bounds of the rectangle in design space.
    [[nodiscard]] geometry::Rect WorldBounds() const;
    [[nodiscard]] geometry::Vector2 WorldCenter() const;
    [[nodiscard]] geometry::Vector2 WorldToLocal(geometry::Vector2 world) const;
    /// Where the rectangle sits in the parent's space, given the parent's rectangle (used by
    /// scroll views that move content before the next layout pass).
    [[nodiscard]] geometry::Rect RectInParent(const geometry::Rect& parentRect) const;

    /// Sets the values without marking the layout dirty: for layout controllers that run
    /// inside the layout pass.
    void SetDrivenByLayout(geometry::Vector2 anchorMin, geometry::Vector2 anchorMax,
                           geometry::Vector2 anchoredPosition, geometry::Vector2 sizeDelta);
    /// For a layout controller resizing its own node inside the layout pass (a content that
    /// fits its children): sets SizeDelta without marking the layout dirty and recomputes this
    /// node's results against the parent rectangle of the current pass.
    void ResizeDuringLayout(geometry::Vector2 sizeDelta);

private:
    friend class Scene;
    void Changed();
    void Compute(const geometry::Rect& parentRect, const geometry::Affine2D& parentToWorld);

    Node* _node;
    geometry::Vector2 _anchorMin{0.5F, 0.5F};
    geometry::Vector2 _anchorMax{0.5F, 0.5F};
    geometry::Vector2 _pivot{0.5F, 0.5F};
    geometry::Vector2 _anchoredPosition{};
    geometry::Vector2 _sizeDelta{100.0F, 100.0F};
    geometry::Vector2 _scale{1.0F, 1.0F};
    float _rotation = 0.0F;
    geometry::Rect _parentRect{};  // from the last layout pass
    geometry::Affine2D _parentToWorld{};

    geometry::Rect _localRect{-50.0F, -50.0F, 100.0F, 100.0F};
    geometry::Affine2D _localToParent{};
    geometry::Affine2D _localToWorld{};
};

}  // namespace quendle::engine::scene
