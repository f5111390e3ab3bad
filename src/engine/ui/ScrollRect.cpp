/*
 * Moves a content node within a viewport from drags, wheel steps and a per-frame Update. The
 * pointer handlers place the content at once and ask for a frame; Update then measures velocity
 * during a drag, or applies spring and inertia after it, and reports changes of position. They
 * share the velocity and the dragging and scrolling flags. Limits come from ComputeBounds, which
 * puts both rects in viewport space, and CalculateOffset, which gives the correction that brings
 * the content back to its ends.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace quendle::engine::ui {

using geometry::Along;
using geometry::Rect;
using geometry::Vector2;

namespace {

float Min(const Rect& r, int axis) {
    return axis == 0 ? r.Left() : r.Top();
}
float Max(const Rect& r, int axis) {
    return axis == 0 ? r.Right() : r.Bottom();
}
float Size(const Rect& r, int axis) {
    return axis == 0 ? r.width : r.height;
}

/// How far an elastic view follows a pull past its end: less and less as the pull grows.
float RubberDelta(float overStretch, float viewSize) {
    // The result keeps the sign of the pull and approaches viewSize without reaching it: a pull of
    // 100 in a view of 100 gives (1 - 1 / 1.55) * 100, about 35.5.
    return (1.0F - (1.0F / ((std::abs(overStretch) * 0.55F / viewSize) + 1.0F))) * viewSize *
           (overStretch < 0.0F ? -1.0F : 1.0F);
}

/// A critically damped spring towards `target` (the classic game-programming smooth damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001F, smoothTime);
    const float omega = 2.0F / smoothTime;
    const float x = omega * dt;
    // A polynomial approximation of e^-x, which stays between 0 and 1 for a long frame, so the
    // spring does not blow up.
    const float exp = 1.0F / (1.0F + x + 0.48F * x * x + 0.235F * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // The step reached or passed the target: stop exactly there. As output is set first, the
    // velocity becomes zero.
    if ((target - current > 0.0F) == (output > target)) {
        output = target;
        velocity = dt > 0.0F ? (output - target) / dt : 0.0F;
    }
    return output;
}

}  // namespace

void ScrollRect::SetContent(scene::Node* content) {
    _content = content;
    // Forgets the old content's position, so that the change of node is not measured as a jump in
    // velocity; the next Update also raises OnValueChanged.
    _hasPrevious = false;
}

scene::Node* ScrollRect::Viewport() const {
    scene::Node* viewport = _viewport.Get();
    return viewport != nullptr ? viewport : &GetNode();
}

void ScrollRect::SetViewport(scene::Node* viewport) {
    _viewport = viewport;
}

void ScrollRect::SetVelocity(Vector2 velocity) {
    _velocity = velocity;
    if (velocity.x != 0.0F || velocity.y != 0.0F) {
        RequestFrame();
    }
}

ScrollRect::Bounds ScrollRect::ComputeBounds() const {
    Bounds b;
    scene::Node* viewport = Viewport();
    scene::Node* content = _content.Get();
    if (auto* owner = GetScene(); owner != nullptr) {
        // Pending layout may still resize or move the content, so it has to run before the rects
        // are read.
        owner->EnsureLayout();
    }
    b.view = viewport->Transform().LocalRect();
    if (content == nullptr) {
        // Without content both rects are equal, which makes offsets and hidden lengths zero.
        b.content = b.view;
        return b;
    }
    // Content corners in the viewport's space (the content may sit deeper than one level).
    const auto toViewport =
        viewport->Transform().LocalToWorld().Inverse() * content->Transform().LocalToWorld();
    const Rect local = content->Transform().LocalRect();
    const Vector2 p0 = toViewport.Apply(local.Position());
    const Vector2 p1 = toViewport.Apply({local.Right(), local.Bottom()});
    // Taking the min and max keeps the edges in order when the mapping mirrors an axis.
    b.content = Rect::FromEdges(std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::max(p0.x, p1.x),
                                std::max(p0.y, p1.y));
    const Vector2 pivot = content->Transform().Pivot();
    if (b.content.width < b.view.width) {
        const float excess = b.view.width - b.content.width;
        // Content 60 wide in a view of 100 with pivot 0.5 has an excess of 40: its left edge moves
        // 20 left and its width becomes 100.
        b.content.x -= excess * pivot.x;
        b.content.width = b.view.width;
    }
    if (b.content.height < b.view.height) {
        const float excess = b.view.height - b.content.height;
        b.content.y -= excess * pivot.y;
        b.content.height = b.view.height;
    }
    return b;
}

Vector2 ScrollRect::CalculateOffset(const Bounds& b, Vector2 delta) const {
    Vector2 offset{};
    if (_movementType == MovementType::Unrestricted) {
        return offset;
    }
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !_horizontal) || (axis == 1 && !_vertical)) {
            continue;
        }
        // The bounds describe the content where it is now; delta is a move not yet made, so
        // callers can test a position before setting it.
        const float min = Min(b.content, axis) + Along(delta, axis);
        const float max = Max(b.content, axis) + Along(delta, axis);
        // With a view of 0 to 100 and content of 0 to 300, a delta of 20 leaves a gap at the start
        // and gives -20; a delta of -230 puts the end at 70 and gives 30. The small tolerance
        // keeps rounding errors from counting as a gap.
        if (min > Min(b.view, axis) + 0.001F) {
            Along(offset, axis) = Min(b.view, axis) - min;
        } else if (max < Max(b.view, axis) - 0.001F) {
            Along(offset, axis) = Max(b.view, axis) - max;
        }
    }
    return offset;
}

Vector2 ScrollRect::PointerInViewport(const PointerEventData& data) const {
    return Viewport()->Transform().WorldToLocal(data.worldPosition);
}

void ScrollRect::SetContentPosition(Vector2 position) {
    scene::Node* content = _content.Get();
    if (content == nullptr) {
        return;
    }
    Vector2 current = content->Transform().AnchoredPosition();
    // An axis that does not scroll keeps its present coordinate, whatever the caller computed.
    if (!_horizontal) {
        position.x = current.x;
    }
    if (!_vertical) {
        position.y = current.y;
    }
    if (position != current) {
        content->Transform().SetAnchoredPosition(position);
    }
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
    if (_content.Get() == nullptr) {
        return;
    }
    _velocity = {};
    // Later moves are measured from this pair of starting points, in the viewport's space, which
    // does not move with the content.
    _pointerStart = PointerInViewport(data);
    _contentStart = _content->Transform().AnchoredPosition();
    _dragging = true;
    RequestFrame();
    OnBeginDragEvent.Raise();
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    if (!_dragging || _content.Get() == nullptr) {
        return;
    }
    const Vector2 pointerDelta = PointerInViewport(data) - _pointerStart;
    // Computed from the start of the drag rather than the last position, so the rubber effect
    // below is not applied on top of itself.
    Vector2 position = _contentStart + pointerDelta;
    const Bounds b = ComputeBounds();
    const Vector2 offset = CalculateOffset(b, position - _content->Transform().AnchoredPosition());
    position += offset;
    if (_movementType == MovementType::Elastic) {
        if (offset.x != 0.0F) {
            // The offset has already put the content at its end; this lets part of the pull back
            // in. Pulled 100 past the start of a 100 wide view, the offset is -100 and the content
            // rests about 35.5 past the edge.
            position.x -= RubberDelta(offset.x, b.view.width);
        }
        if (offset.y != 0.0F) {
            position.y -= RubberDelta(offset.y, b.view.height);
        }
    }
    SetContentPosition(position);
    RequestFrame();
}

void ScrollRect::OnEndDrag(const PointerEventData& /*data*/) {
    if (!_dragging) {
        return;
    }
    _dragging = false;
    RequestFrame();
    // The drag flag is already off, so a velocity set by a handler is the one the next Update
    // works from.
    OnEndDragEvent.Raise(_velocity);
}

void ScrollRect::OnScroll(const PointerEventData& /*data*/, Vector2 wheel) {
    if (_content.Get() == nullptr) {
        return;
    }
    // A vertical wheel scrolls a horizontal-only view sideways.
    Vector2 delta{wheel.x, -wheel.y};
    // A wheel of (0, 1) becomes (-1, 0) here, and at the default sensitivity moves the content by
    // +40 in x.
    if (!_vertical && _horizontal && delta.x == 0.0F) {
        delta = {delta.y, 0.0F};
    }
    Vector2 position = _content->Transform().AnchoredPosition() - delta * _scrollSensitivity;
    // Only a clamped view is corrected here; an elastic one may pass its end and is brought back
    // by the spring in Update.
    if (_movementType == MovementType::Clamped) {
        const Bounds b = ComputeBounds();
        position += CalculateOffset(b, position - _content->Transform().AnchoredPosition());
    }
    _scrolling = true;
    SetContentPosition(position);
    RequestFrame();
}

void ScrollRect::OnDisable() {
    // No end event is raised here, and a later OnEndDrag returns early because the flag is off.
    _dragging = false;
    _velocity = {};
}

void ScrollRect::Update(const scene::FrameTime& time) {
    scene::Node* content = _content.Get();
    if (content == nullptr) {
        return;
    }
    const auto dt = static_cast<float>(time.unscaledDeltaTime);
    const Bounds b = ComputeBounds();
    const Vector2 offset = CalculateOffset(b, {});
    const Vector2 current = content->Transform().AnchoredPosition();
    bool moving = false;
    if (!_dragging && dt > 0.0F && (offset != Vector2{} || _velocity != Vector2{})) {
        Vector2 position = current;
        for (int axis = 0; axis < 2; ++axis) {
            // Chosen per axis: past an end the spring replaces inertia and carries on from the
            // current velocity, while the other axis may still coast.
            if (_movementType == MovementType::Elastic && Along(offset, axis) != 0.0F) {
                float speed = Along(_velocity, axis);
                // After wheel input the spring is three times slower, 0.3 instead of 0.1 seconds
                // by default.
                const float smoothTime = _scrolling ? _elasticity * 3.0F : _elasticity;
                Along(position, axis) =
                    SmoothDamp(Along(current, axis), Along(current, axis) + Along(offset, axis),
                               speed, smoothTime, dt);
                if (std::abs(speed) < 1.0F) {
                    speed = 0.0F;
                }
                Along(_velocity, axis) = speed;
            } else if (_inertia) {
                float& v = Along(_velocity, axis);
                // The power makes the slowdown independent of the frame rate: at the default
                // 0.135, a speed of 1000 falls to about 367 after half a second and 135 after one.
                // Below 1 it is cut to zero, since decay alone would take long to let the view
                // rest.
                v *= std::pow(_decelerationRate, dt);
                if (std::abs(v) < 1.0F) {
                    v = 0.0F;
                }
                Along(position, axis) += v * dt;
            } else {
                Along(_velocity, axis) = 0.0F;
            }
        }
        if (_movementType == MovementType::Clamped) {
            position += CalculateOffset(b, position - current);
        }
        SetContentPosition(position);
        moving = true;
    }
    if (_dragging && _inertia && dt > 0.0F) {
        const Vector2 now = content->Transform().AnchoredPosition();
        // The previous position was stored at the end of the last Update, so the difference covers
        // the drag events handled since then.
        const Vector2 measured = _hasPrevious ? (now - _previousPosition) / dt : Vector2{};
        // The blend follows the frame time: 0.016 seconds takes 16% of the new measurement, and
        // 0.1 seconds or more takes all of it.
        const float t = std::min(1.0F, dt * 10.0F);
        _velocity = _velocity + (measured - _velocity) * t;
        if (!_horizontal) {
            _velocity.x = 0.0F;
        }
        if (!_vertical) {
            _velocity.y = 0.0F;
        }
    }
    const Vector2 now = content->Transform().AnchoredPosition();
    if (!_hasPrevious || now != _previousPosition) {
        OnValueChanged.Raise(NormalizedPosition());
    }
    // Stores the position read before the event, so a move made by a handler counts as a change in
    // the next Update.
    _previousPosition = now;
    _hasPrevious = true;
    if (_dragging || moving || _velocity != Vector2{}) {
        RequestFrame();
    } else {
        // Cleared only at rest, so the slower spring lasts for the whole return.
        _scrolling = false;
    }
}

float ScrollRect::NormalizedPosition(int axis) const {
    if (!IsAttached() || _content.Get() == nullptr) {
        return 0.0F;
    }
    const Bounds b = ComputeBounds();
    const float hidden = Size(b.content, axis) - Size(b.view, axis);
    // Nothing is hidden, so there is no length to divide by; the answer is one end or the other.
    if (hidden <= 0.001F) {
        return Min(b.view, axis) > Min(b.content, axis) ? 1.0F : 0.0F;
    }
    return (Min(b.view, axis) - Min(b.content, axis)) / hidden;
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    scene::Node* content = _content.Get();
    if (content == nullptr) {
        return;
    }
    const Bounds b = ComputeBounds();
    const float hidden = Size(b.content, axis) - Size(b.view, axis);
    // With 200 hidden and the view starting at 0, a value of 0.5 puts the content's start at -100.
    // Values outside 0 to 1 are not limited and place it past an end.
    const float targetMin = Min(b.view, axis) - value * hidden;
    Vector2 position = content->Transform().AnchoredPosition();
    const float change = targetMin - Min(b.content, axis);
    if (std::abs(change) > 0.0001F) {
        Along(position, axis) += change;
        // Written directly rather than through SetContentPosition, so it also works on an axis
        // whose scrolling is switched off.
        content->Transform().SetAnchoredPosition(position);
    }
    Along(_velocity, axis) = 0.0F;
}

float ScrollRect::HorizontalNormalizedPosition() const {
    return NormalizedPosition(0);
}
void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetNormalizedPosition(value, 0);
}
float ScrollRect::VerticalNormalizedPosition() const {
    return NormalizedPosition(1);
}
void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalizedPosition(value, 1);
}

}  // namespace quendle::engine::ui
