/*
 * Turns anchors, pivot, position and size into a rectangle and the matrices that place it in
 * design space. Setters store inputs and report the change through the node; the results are
 * written later by Compute, which needs the parent's rectangle and matrix and so must run for the
 * parent first. World queries read those stored results, and therefore show the last computation
 * rather than inputs set since.
 */
#include "engine/scene/RectTransform.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace quendle::engine::scene {

using geometry::Affine2D;
using geometry::Rect;
using geometry::Vector2;

// The anchor box cancels out of this sum: with position 10, size delta -30 and pivot 0.5 the
// offsets are 10 + 15 = 25 here and 10 - 15 = -5 in OffsetMax.
Vector2 RectTransform::OffsetMin() const {
    return _anchoredPosition - _sizeDelta.Scale(_pivot);
}

Vector2 RectTransform::OffsetMax() const {
    return _anchoredPosition + _sizeDelta.Scale(Vector2{1, 1} - _pivot);
}

void RectTransform::Changed() {
    _node->LayoutChanged();
}

void RectTransform::SetAnchorMin(Vector2 v) {
    _anchorMin = v;
    Changed();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    _anchorMax = v;
    Changed();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    _anchorMin = min;
    _anchorMax = max;
    Changed();
}
// Position and size delta stay as they are, so the rectangle itself shifts: with a width of 100,
// going from pivot 0.5 to 0 moves the left edge 50 to the right.
void RectTransform::SetPivot(Vector2 v) {
    _pivot = v;
    Changed();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    // Writing the same value again costs no new layout.
    if (v == _anchoredPosition) {
        return;
    }
    _anchoredPosition = v;
    Changed();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    if (v == _sizeDelta) {
        return;
    }
    _sizeDelta = v;
    Changed();
}
void RectTransform::SetScale(Vector2 v) {
    if (v == _scale) {
        return;
    }
    _scale = v;
    Changed();
}
void RectTransform::SetRotation(float degrees) {
    if (degrees == _rotation) {
        return;
    }
    _rotation = degrees;
    Changed();
}

// Shrinks the size by the shift and moves the pivot by its share of it. With pivot 0.5, position 0
// and size 100 the edges are -50 and 50; setting -30 gives a shift of 20, size 80 and position 10,
// so the edges become -30 and 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 offset = v - OffsetMin();
    _sizeDelta -= offset;
    _anchoredPosition += offset.Scale(Vector2{1, 1} - _pivot);
    Changed();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 offset = v - OffsetMax();
    _sizeDelta += offset;
    _anchoredPosition += offset.Scale(_pivot);
    Changed();
}

// Uses the current pivot, so set the pivot first; changing it later alters the insets. Left 20 and
// right 10 with pivot 0.5 give size delta -30 and position 5: in a parent 100 wide the box runs
// from 20 to 90.
void RectTransform::SetStretch(float left, float top, float right, float bottom) {
    _anchorMin = {0, 0};
    _anchorMax = {1, 1};
    _sizeDelta = {-(left + right), -(top + bottom)};
    // The pivot p must sit at left + p * (inset width) of the parent.
    _anchoredPosition = {left * (1.0F - _pivot.x) - right * _pivot.x,
                         top * (1.0F - _pivot.y) - bottom * _pivot.y};
    Changed();
}

void RectTransform::SetFixed(Vector2 anchor, Vector2 position, Vector2 size) {
    _anchorMin = anchor;
    _anchorMax = anchor;
    _anchoredPosition = position;
    _sizeDelta = size;
    Changed();
}

void RectTransform::SetDrivenByLayout(Vector2 anchorMin, Vector2 anchorMax,
                                      Vector2 anchoredPosition, Vector2 sizeDelta) {
    _anchorMin = anchorMin;
    _anchorMax = anchorMax;
    _anchoredPosition = anchoredPosition;
    _sizeDelta = sizeDelta;
}

void RectTransform::ResizeDuringLayout(Vector2 sizeDelta) {
    _sizeDelta = sizeDelta;
    // Relies on the parent values saved by this node's last Compute. The children are not
    // recomputed here.
    Compute(_parentRect, _parentToWorld);
}

Rect RectTransform::RectInParent(const Rect& parentRect) const {
    const float ax0 = parentRect.x + _anchorMin.x * parentRect.width;
    const float ax1 = parentRect.x + _anchorMax.x * parentRect.width;
    const float ay0 = parentRect.y + _anchorMin.y * parentRect.height;
    const float ay1 = parentRect.y + _anchorMax.y * parentRect.height;
    const Vector2 size{ax1 - ax0 + _sizeDelta.x, ay1 - ay0 + _sizeDelta.y};
    // The parent's own origin counts: a parent 1080 wide with pivot 0.5 starts at -540, so anchors
    // of 0.5 land on 0 and a box 600 wide with pivot 0.5 starts at -300.
    const Vector2 pivotPoint{ax0 + (ax1 - ax0) * _pivot.x + _anchoredPosition.x,
                             ay0 + (ay1 - ay0) * _pivot.y + _anchoredPosition.y};
    return {pivotPoint.x - _pivot.x * size.x, pivotPoint.y - _pivot.y * size.y, size.x, size.y};
}

void RectTransform::Compute(const Rect& parentRect, const Affine2D& parentToWorld) {
    _parentRect = parentRect;
    _parentToWorld = parentToWorld;
    const Rect inParent = RectInParent(parentRect);
    const Vector2 size = inParent.Size();
    const Vector2 pivotPoint{inParent.x + _pivot.x * size.x, inParent.y + _pivot.y * size.y};
    // Scale and rotation go only into the matrix, so Size() stays unscaled.
    _localRect = {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
    // The rightmost factor acts first: scale, then rotation, then the move to the pivot point. As
    // the pivot is the local origin, both turn and scale happen about it.
    _localToParent = Affine2D::Translation(pivotPoint);
    if (_rotation != 0.0F) {
        _localToParent = _localToParent * Affine2D::Rotation(_rotation);
    }
    if (_scale.x != 1.0F || _scale.y != 1.0F) {
        _localToParent = _localToParent * Affine2D::Scaling(_scale);
    }
    _localToWorld = parentToWorld * _localToParent;
}

Rect RectTransform::WorldBounds() const {
    // All four corners are needed, since rotation can make any of them the extreme one: a 100 x
    // 100 box turned by 45 degrees has bounds about 141 wide.
    const Vector2 corners[4] = {_localToWorld.Apply({_localRect.Left(), _localRect.Top()}),
                                _localToWorld.Apply({_localRect.Right(), _localRect.Top()}),
                                _localToWorld.Apply({_localRect.Left(), _localRect.Bottom()}),
                                _localToWorld.Apply({_localRect.Right(), _localRect.Bottom()})};
    float x0 = corners[0].x;
    float x1 = corners[0].x;
    float y0 = corners[0].y;
    float y1 = corners[0].y;
    for (const Vector2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return Rect::FromEdges(x0, y0, x1, y1);
}

// The middle of the rectangle, which differs from the pivot point unless the pivot is (0.5, 0.5).
Vector2 RectTransform::WorldCenter() const {
    return _localToWorld.Apply(_localRect.Center());
}

// Inverts the matrix on each call. The result is relative to the pivot, in the same space as
// LocalRect.
Vector2 RectTransform::WorldToLocal(Vector2 world) const {
    return _localToWorld.Inverse().Apply(world);
}

}  // namespace quendle::engine::scene
