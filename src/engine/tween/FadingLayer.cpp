/*
 * Fades a canvas group's alpha, with the canvas and raycaster switched on before a fade-in and off
 * after a fade-out. Both coroutines start with RestartFade, which cancels the previous fade's
 * source and hands out a fresh token, so a newer fade takes over from the one still running.
 */
#include "engine/tween/FadingLayer.h"

#include <utility>

#include "engine/tween/TweenCancelBehaviour.h"
#include "engine/tween/UiTweens.h"

namespace quendle::engine::tween {

using async::CancellationSource;
using async::CancellationToken;
using async::Task;

Task<void> FadingLayer::FadeIn(double seconds, CancellationToken cancellationToken) {
    CancellationToken fade = RestartFade(std::move(cancellationToken));
    SwitchLayer(true);
    (*_group)->SetAlpha(0.0F);
    const Tween tween = UiTweens::Fade(**_group, 1.0F, seconds);
    // A kill (a newer fade, the owner destroyed) fails the await before `this` is touched again.
    co_await tween.ToTask(TweenCancelBehaviour::Kill, fade);
    fade.ThrowIfCancellationRequested();
}

Task<void> FadingLayer::FadeOut(double seconds, CancellationToken cancellationToken) {
    CancellationToken fade = RestartFade(std::move(cancellationToken));
    (*_group)->SetAlpha(1.0F);
    const Tween tween = UiTweens::Fade(**_group, 0.0F, seconds);
    co_await tween.ToTask(TweenCancelBehaviour::Kill, fade);
    // Must come before the switch-off: a fade-out that was cancelled throws here and leaves the
    // layer on.
    fade.ThrowIfCancellationRequested();
    SwitchLayer(false);
}

void FadingLayer::HideNow() {
    SwitchLayer(false);
    (*_group)->SetAlpha(0.0F);
}

void FadingLayer::Cancel() {
    if (_cancellationTokenSource) {
        _cancellationTokenSource->Cancel();
        _cancellationTokenSource->Dispose();
        _cancellationTokenSource.reset();
    }
}

bool FadingLayer::IsShown() const {
    // Each reference is tested before use, so a missing canvas or raycaster reads as not shown.
    return *_canvas && (*_canvas)->Enabled() && *_raycaster && (*_raycaster)->Enabled();
}

CancellationToken FadingLayer::RestartFade(CancellationToken token) {
    if (_cancellationTokenSource) {
        _cancellationTokenSource->Cancel();
        _cancellationTokenSource->Dispose();
    }
    // Linked to the caller's token, so the fade ends on the caller's cancellation as well as on a
    // newer fade.
    _cancellationTokenSource = CancellationSource::CreateLinked(token);
    return _cancellationTokenSource->Token();
}

void FadingLayer::SwitchLayer(bool on) {
    (*_raycaster)->SetEnabled(on);
    (*_canvas)->SetEnabled(on);
}

}  // namespace quendle::engine::tween
