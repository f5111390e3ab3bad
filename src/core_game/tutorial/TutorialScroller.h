#pragma once

#include <vector>

#include "core_game/tutorial/TutorialSnapping.h"
#include "engine/events/Event.h"
#include "engine/events/ScopedSubscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"

namespace quendle::core_game::tutorial {

/// The swipe between tutorial slides: a horizontal scroll view that, once released and slower
/// than `MaxSpeedScroll`, snaps in 0.35 s to the next slide boundary in the direction it moves
/// (TutorialSnapping) and then reports the slide. While a finger drags or a snap runs it does
/// not snap again; during a snap the blocker catches every touch.
class TutorialScroller : public engine::scene::Component {
public:
    static constexpr float MaxSpeedScroll = TutorialSnapping::MaxSpeedScroll;
    static constexpr float DockingDurationScroll = TutorialSnapping::DockingDurationScroll;

    TutorialScroller();

    // Set in the layout.
    /// The slides side by side; horizontal position 0 is the first slide, 1 the last.
    engine::scene::Ref<engine::ui::ScrollRect> scrollRect;
    /// Catches touches while switched on (it is a raycast target only during a snap).
    engine::scene::Ref<engine::ui::Graphic> scrollBlocker;

    /// Raised after a snap with the slide it came to rest on.
    engine::events::Event<int> OnChanged;

    /// Starts over at slide 0 of `countSteps` slides.
    void Init(int countSteps);

    /// The drag notifications of the scroll view (subscribed when the component wakes).
    void OnBeginDrag();
    void OnEndDrag();

    int ActiveSlide() const { return _activeSlide; }
    bool IsBusy() const { return _isBusy; }
    bool IsDocking() const { return _isDockingProcess; }

protected:
    void Awake() override;
    void Update(const engine::scene::FrameTime& time) override;

private:
    void StartDocking();
    void SetBlocker(bool on);

    bool _isBusy = false;
    bool _isDockingProcess = false;
    float _position = 0.0f;
    float _velocity = 0.0f;
    int _countSteps = 1;
    float _step = 0.0f;
    int _activeSlide = 0;
    engine::tween::Tween _docking;
    std::vector<engine::events::ScopedSubscription> _dragSubscriptions;
};

}  // namespace quendle::core_game::tutorial
