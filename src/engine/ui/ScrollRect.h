#pragma once

#include "engine/events/Event.h"
#include "engine/geometry/Rect.h"
#include "engine/geometry/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IScrollHandler.h"

namespace quendle::engine::ui {

/// A scroll view: a content node moved inside a viewport by dragging, with inertia after the
/// release and elastic (or clamped) ends. Put it on the node that receives the drags (usually
/// the viewport itself, with an Image or InputBlocker as its raycast target and a RectMask);
/// the content is a child of the viewport. Positions and velocities are in design units.
///
/// Velocity is measured while dragging (smoothed over the frames) and kept after the release,
/// when inertia decelerates it by `DecelerationRate` per second; past an end, an elastic view
/// springs back over about `Elasticity` seconds. Normalized positions run from 0 (content at
/// its start: left, top) to 1 (at its end). Setting a normalized position stops the motion on
/// that axis. While a drag or a motion is under way the view keeps the app loop awake.
class ScrollRect : public scene::Component, public IDragHandler, public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    [[nodiscard]] scene::Node* Content() const { return _content.Get(); }
    void SetContent(scene::Node* content);
    /// The visible area; the ScrollRect's own node when not set.
    [[nodiscard]] scene::Node* Viewport() const;
    void SetViewport(scene::Node* viewport);

    [[nodiscard]] bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool value) { _horizontal = value; }
    [[nodiscard]] bool Vertical() const { return _vertical; }
    void SetVertical(bool value) { _vertical = value; }
    [[nodiscard]] MovementType GetMovementType() const { return _movementType; }
    void SetMovementType(MovementType type) { _movementType = type; }
    [[nodiscard]] float Elasticity() const { return _elasticity; }
    void SetElasticity(float seconds) { _elasticity = seconds; }
    [[nodiscard]] bool Inertia() const { return _inertia; }
    void SetInertia(bool value) { _inertia = value; }
    /// The fraction of the velocity left after one second of inertia.
    [[nodiscard]] float DecelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float rate) { _decelerationRate = rate; }
    /// Design units moved per wheel step.
    void SetScrollSensitivity(float units) { _scrollSensitivity = units; }

    [[nodiscard]] geometry::Vector2 Velocity() const { return _velocity; }
    void SetVelocity(geometry::Vector2 velocity);
    void StopMovement() { SetVelocity({}); }

    [[nodiscard]] float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    [[nodiscard]] float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    [[nodiscard]] geometry::Vector2 NormalizedPosition() const {
        return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()};
    }

    /// A drag began.
    events::Event<> OnBeginDragEvent;
    /// A drag ended; the argument is the velocity at the release.
    events::Event<geometry::Vector2> OnEndDragEvent;
    /// The content moved; the argument is the normalized position.
    events::Event<geometry::Vector2> OnValueChanged;

    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;
    void OnScroll(const PointerEventData& data, geometry::Vector2 wheel) override;

protected:
    void OnDisable() override;
    void Update(const scene::FrameTime& time) override;

private:
    struct Bounds {
        geometry::Rect view;
        geometry::Rect content;
    };
    /// Viewport and content rectangles in the viewport's space (a content smaller than the
    /// view is treated as filling it, about its pivot).
    [[nodiscard]] Bounds ComputeBounds() const;
    [[nodiscard]] geometry::Vector2 CalculateOffset(const Bounds& b, geometry::Vector2 delta) const;
    [[nodiscard]] geometry::Vector2 PointerInViewport(const PointerEventData& data) const;
    void SetContentPosition(geometry::Vector2 position);
    void SetNormalizedPosition(float value, int axis);
    [[nodiscard]] float NormalizedPosition(int axis) const;

    scene::Ref<scene::Node> _content;
    scene::Ref<scene::Node> _viewport;
    bool _horizontal = true;
    bool _vertical = false;
    MovementType _movementType = MovementType::Elastic;
    float _elasticity = 0.1F;
    bool _inertia = true;
    float _decelerationRate = 0.135F;
    float _scrollSensitivity = 40.0F;

    geometry::Vector2 _velocity{};
    bool _dragging = false;
    bool _scrolling = false;
    geometry::Vector2 _pointerStart{};
    geometry::Vector2 _contentStart{};
    geometry::Vector2 _previousPosition{};
    bool _hasPrevious = false;
};

}  // namespace quendle::engine::ui
