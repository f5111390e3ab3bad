#pragma once

#include <cstdint>
#include <memory>

#include "engine/async/CancellationToken.h"
#include "engine/async/CompletionSource.h"
#include "engine/async/Task.h"
#include "engine/layout/ComponentType.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"

namespace quendle::loading_screen {

/// The full-screen cover of root transitions (the screen asset "LoadingCanvas").
///
/// "Interaction on" enables both `canvas` and `raycaster` (the cover is drawn and catches every
/// touch) and activates `content`; "off" disables and deactivates them. When the view is created it
/// takes its default state at once: hidden (off, opacity 0) when `isHiddenByDefault`, otherwise
/// shown (on, opacity 1).
///
/// `Show` turns interaction on at once and fades `group` to 1 over `showTime`; `Hide` fades it to
/// 0 over `hideTime` and only then turns interaction off, so touches reach the screens below only
/// after the fade-out has ended. Cancelling the token makes the fade jump to its end. A `Show`
/// or `Hide` that starts while the other one is still fading takes over: the earlier fade stops
/// where it is and its call completes without touching interaction, so the cover stays up and
/// catching touches from the start of a `Show` until the end of the `Hide` that follows it. A
/// `Show` overtaken by a later `Show` completes with it, once the cover is fully up (so nothing
/// that waits for the cover goes on behind a see-through one); a `Show` overtaken by a `Hide`
/// completes at once, as the cover is on its way down.
/// Given the event system (`BlockKeysOf`), the cover stops key and text input for exactly as
/// long as it catches touches, so a key pressed under it never reaches the screen it covers.
/// Main thread only.
class LoadingScreen : public engine::scene::Component {
public:
    float showTime = 0.3F;
    float hideTime = 0.3F;
    bool isHiddenByDefault = true;
    engine::scene::Ref<engine::ui::Canvas> canvas;
    engine::scene::Ref<engine::ui::GraphicRaycaster> raycaster;
    engine::scene::Ref<engine::ui::CanvasGroup> group;
    /// Optional: what the cover shows (its art and animation), active exactly while
    /// interaction is on, so that a hidden cover costs nothing to update and an idle game does
    /// not keep drawing frames.
    engine::scene::Ref<engine::scene::Node> content;

    static void DescribeLayout(engine::layout::ComponentType<LoadingScreen>& type);

    /// Blocks the keyboard of `eventSystem` while interaction is on (from now on, and at once
    /// when it is on already); the block ends with the interaction or with the cover.
    void BlockKeysOf(std::shared_ptr<engine::ui::EventSystem> eventSystem);

    /// Fades the cover in. When its token is cancelled the fade jumps to its end and the show
    /// fails with OperationCanceledException (what waits for the cover does not go on); a
    /// cancelled Hide jumps to its end and completes.
    engine::async::Task<void> Show(engine::async::CancellationToken cancellationToken);
    engine::async::Task<void> Hide(engine::async::CancellationToken cancellationToken);

    /// Stops the cover for good (its owner is going): a running fade stops, a waiting `Show`
    /// fails with OperationCanceledException so that nothing goes on behind a cover that will
    /// not be there, and later calls do nothing.
    void Abort();

    /// True while interaction is on (from the start of a Show until its Hide has ended).
    [[nodiscard]] bool IsInteractionOn() const { return _interactionOn; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetInteraction(bool on);
    void EndCoverUp(bool up);
    // Fades to `alpha` over `duration`; true when this fade ran to its end (or jumped there on
    // cancellation), false when a later Show or Hide took over or the cover was destroyed.
    engine::async::Task<bool> FadeTo(float alpha, double duration,
                                     engine::async::CancellationToken cancellationToken);

    engine::tween::Tween _fade;
    /// Completed (true) when the cover of the Shows in progress is fully up, (false) when a Hide
    /// or an abort takes over first; null while no Show is in progress.
    std::shared_ptr<engine::async::CompletionSource<bool>> _coverUp;
    std::uint64_t _generation = 0;
    bool _interactionOn = false;
    bool _aborted = false;
    std::shared_ptr<engine::ui::EventSystem> _eventSystem;
};

}  // namespace quendle::loading_screen
