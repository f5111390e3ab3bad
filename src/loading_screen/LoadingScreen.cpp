#include "loading_screen/LoadingScreen.h"

#include <utility>

#include "engine/async/OperationCanceledException.h"
#include "engine/tween/TweenCancelBehaviour.h"
#include "engine/tween/UiTweens.h"

namespace quendle::loading_screen {

using engine::async::CancellationToken;
using engine::async::Task;

void LoadingScreen::DescribeLayout(engine::layout::ComponentType<LoadingScreen>& type) {
    type.Field("showTime", &LoadingScreen::showTime)
        .Field("hideTime", &LoadingScreen::hideTime)
        .Field("isHiddenByDefault", &LoadingScreen::isHiddenByDefault)
        .Reference("canvas", &LoadingScreen::canvas)
        .Reference("raycaster", &LoadingScreen::raycaster)
        .Reference("group", &LoadingScreen::group)
        .Reference("content", &LoadingScreen::content);
}

void LoadingScreen::Awake() {
    SetInteraction(!isHiddenByDefault);
    group->SetAlpha(isHiddenByDefault ? 0.0F : 1.0F);
}

void LoadingScreen::OnDestroy() {
    Abort();
    if (_eventSystem) {
        _eventSystem->SetKeyboardBlocked(this, false);
    }
}

void LoadingScreen::BlockKeysOf(std::shared_ptr<engine::ui::EventSystem> eventSystem) {
    if (_eventSystem) {
        _eventSystem->SetKeyboardBlocked(this, false);
    }
    _eventSystem = std::move(eventSystem);
    if (_eventSystem) {
        _eventSystem->SetKeyboardBlocked(this, _interactionOn);
    }
}

void LoadingScreen::Abort() {
    _aborted = true;
    ++_generation;
    _fade.Kill();
    EndCoverUp(false);
}

void LoadingScreen::EndCoverUp(bool up) {
    if (auto coverUp = std::move(_coverUp)) {
        coverUp->TrySetResult(up);
    }
}

void LoadingScreen::SetInteraction(bool on) {
    _interactionOn = on;
    raycaster->SetEnabled(on);
    canvas->SetEnabled(on);
    if (auto* shown = content.Get()) {
        shown->SetActive(on);
    }
    if (_eventSystem) {
        _eventSystem->SetKeyboardBlocked(this, on);
    }
}

Task<bool> LoadingScreen::FadeTo(float alpha, double duration,
                                 CancellationToken cancellationToken) {
    // The component may be destroyed while the fade runs; `self` tells.
    const engine::scene::Ref<LoadingScreen> self(this);
    const std::uint64_t generation = ++_generation;
    _fade.Kill();
    _fade = engine::tween::UiTweens::Fade(*group, alpha, duration);
    Task<void> fade =
        _fade.ToTask(engine::tween::TweenCancelBehaviour::Complete, std::move(cancellationToken));
    try {
        co_await std::move(fade);
    } catch (const engine::async::OperationCanceledException&) {
        // Killed: a later Show or Hide took over, or the cover went away.
        co_return false;
    }
    co_return self&& _generation == generation;
}

Task<void> LoadingScreen::Show(CancellationToken cancellationToken) {
    const engine::scene::Ref<LoadingScreen> self(this);
    if (_aborted) {
        throw engine::async::OperationCanceledException("The loading screen was stopped.");
    }
    SetInteraction(true);
    if (!_coverUp) {
        _coverUp = std::make_shared<engine::async::CompletionSource<bool>>();
    }
    const auto coverUp = _coverUp;
    if (co_await FadeTo(1.0F, showTime, cancellationToken)) {
        EndCoverUp(true);
    } else if (self && !_aborted) {
        // Overtaken: by a later Show, which ends this one at full cover, or by a Hide, which
        // ends it at once.
        co_await coverUp->GetTask();
    }
    if (!self || _aborted) {
        // The cover went away before it was up: whatever waited for it must not go on.
        throw engine::async::OperationCanceledException("The loading screen was destroyed.");
    }
    // Cancelled, the fade has jumped to its end; the wait for the cover still fails, so that
    // the work behind it (a transition the game quits in) does not go on.
    cancellationToken.ThrowIfCancellationRequested();
}

Task<void> LoadingScreen::Hide(CancellationToken cancellationToken) {
    const engine::scene::Ref<LoadingScreen> self(this);
    if (_aborted) {
        co_return;
    }
    EndCoverUp(false);
    const bool ended = co_await FadeTo(0.0F, hideTime, std::move(cancellationToken));
    if (ended && self) {
        SetInteraction(false);
    }
}

}  // namespace quendle::loading_screen
