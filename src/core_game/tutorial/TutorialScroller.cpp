/*
 * Turns a free horizontal scroll into one that rests on slides. Update samples position and
 * velocity each frame and, when no drag or snap is under way and TutorialSnapping agrees,
 * StartDocking tweens the view to the chosen boundary. The tween's completion unlocks input and
 * raises OnChanged.
 */
#include "core_game/tutorial/TutorialScroller.h"

#include "core_game/tutorial/TutorialSnapping.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"

namespace quendle::core_game::tutorial {

TutorialScroller::TutorialScroller() {
    OnChanged.Subscribe([](int) {});
}

void TutorialScroller::Awake() {
    if (scrollRect) {
        _dragSubscriptions.push_back(
            scrollRect->OnBeginDragEvent.SubscribeScoped([this] { OnBeginDrag(); }));
        _dragSubscriptions.push_back(scrollRect->OnEndDragEvent.SubscribeScoped(
            [this](engine::geometry::Vector2) { OnEndDrag(); }));
    }
    SetBlocker(false);
}

// Kills a running snap before resetting, so it cannot pull the view away from slide 0 afterwards.
void TutorialScroller::Init(int countSteps) {
    _docking.Kill();
    _isBusy = false;
    _isDockingProcess = false;
    _countSteps = countSteps;
    _activeSlide = 0;
    _step = TutorialSnapping::StepFor(countSteps);
    SetBlocker(false);
    if (scrollRect) {
        scrollRect->SetHorizontalNormalizedPosition(0.0f);
        scrollRect->StopMovement();
    }
}

void TutorialScroller::OnBeginDrag() {
    _isBusy = true;
}

void TutorialScroller::OnEndDrag() {
    _isBusy = false;
}

void TutorialScroller::Update(const engine::scene::FrameTime&) {
    if (!scrollRect) {
        return;
    }
    _position = scrollRect->HorizontalNormalizedPosition();
    _velocity = scrollRect->Velocity().x;
    // Both flags matter: OnEndDrag clears `_isBusy` even during a snap, and `_isDockingProcess`
    // then still prevents a second one.
    if (_isBusy || _isDockingProcess || !TutorialSnapping::ShouldSnap(_velocity)) {
        return;
    }
    StartDocking();
}

void TutorialScroller::StartDocking() {
    _isBusy = true;
    _isDockingProcess = true;
    SetBlocker(true);
    const SnapTarget target =
        TutorialSnapping::GetNearestPosition(_position, _velocity, _step, _countSteps);
    // Set as the snap starts, so ActiveSlide already names the target while the view is still
    // moving.
    _activeSlide = target.Slide;
    // The tween's callbacks hold Refs and test them instead of using `this`, because the component
    // or view may be destroyed before the tween ends.
    engine::scene::Ref<engine::ui::ScrollRect> view = scrollRect;
    engine::scene::Ref<engine::scene::Node> node = &GetNode();
    engine::scene::Ref<TutorialScroller> self = this;
    _docking =
        engine::tween::TweenManager::Current()
            .To([view] { return view ? view->HorizontalNormalizedPosition() : 0.0f; },
                [view](float position) {
                    if (view) {
                        view->SetHorizontalNormalizedPosition(position);
                    }
                },
                target.Position, DockingDurationScroll)
            .SetTarget([node] { return static_cast<bool>(node) && !node->IsPendingDestroy(); })
            .OnComplete([self] {
                if (!self) {
                    return;
                }
                // State is unlocked before the event is raised, so a handler finds the scroller
                // idle and may call Init. The event is raised even when the view returns to the
                // slide it left.
                self->_isBusy = false;
                self->_isDockingProcess = false;
                if (self->scrollRect) {
                    self->scrollRect->StopMovement();
                }
                self->SetBlocker(false);
                self->OnChanged.Raise(self->_activeSlide);
            });
}

void TutorialScroller::SetBlocker(bool on) {
    if (scrollBlocker) {
        scrollBlocker->SetRaycastTarget(on);
    }
}

}  // namespace quendle::core_game::tutorial
