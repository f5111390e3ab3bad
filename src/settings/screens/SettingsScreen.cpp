/*
 * Fades a page's layer in and out and keeps the canvas and raycaster switched together. `Enable`
 * and `Disable` both pass through `RestartFade`, which cancels the fade in progress and hands out
 * a new token, so the shared cancellation source always belongs to the latest fade. `Awake` starts
 * the page transparent, and `OnDestroy` cancels whatever is still running.
 */
#include "settings/screens/SettingsScreen.h"

#include <utility>

#include "engine/tween/TweenCancelBehaviour.h"
#include "engine/tween/UiTweens.h"

namespace quendle::settings::screens {

using engine::async::CancellationSource;
using engine::async::CancellationToken;
using engine::async::Task;

void SettingsScreen::DescribeLayout(engine::layout::ComponentType<SettingsScreen>& type) {
    type.Reference("backButton", &SettingsScreen::backButton)
        .Reference("closeButton", &SettingsScreen::closeButton)
        .Reference("mainCanvas", &SettingsScreen::mainCanvas)
        .Reference("graphicRaycaster", &SettingsScreen::graphicRaycaster)
        .Reference("group", &SettingsScreen::group);
}

void SettingsScreen::Awake() {
    if (backButton) {
        _backClick = backButton->OnClick.SubscribeScoped([this] { BackButtonClick.Raise(); });
    }
    if (closeButton) {
        _closeClick = closeButton->OnClick.SubscribeScoped([this] { CloseButtonClick.Raise(); });
    }
    // Unlike the two buttons, the group is required: it is used here without a check.
    group->SetAlpha(0.0F);
}

void SettingsScreen::OnDestroy() {
    if (_cancellationTokenSource) {
        _cancellationTokenSource->Cancel();
        _cancellationTokenSource->Dispose();
        _cancellationTokenSource.reset();
    }
}

// The old source is cancelled before it is replaced, so the earlier fade ends first. The new one
// is linked to the caller's token, so either the caller or a later fade can cancel it.
CancellationToken SettingsScreen::RestartFade(CancellationToken token) {
    if (_cancellationTokenSource) {
        _cancellationTokenSource->Cancel();
        _cancellationTokenSource->Dispose();
    }
    _cancellationTokenSource = CancellationSource::CreateLinked(token);
    return _cancellationTokenSource->Token();
}

void SettingsScreen::SwitchLayer(bool on) {
    graphicRaycaster->SetEnabled(on);
    mainCanvas->SetEnabled(on);
}

Task<void> SettingsScreen::Enable(CancellationToken cancellationToken) {
    CancellationToken fade = RestartFade(std::move(cancellationToken));
    SwitchLayer(true);
    // Fading in starts from 0 even when a fade-out was interrupted halfway.
    group->SetAlpha(0.0F);
    const engine::tween::Tween tween = engine::tween::UiTweens::Fade(*group, 1.0F, ShowTime);
    // A kill (a newer fade, the page destroyed) fails the await before `this` is touched again.
    co_await tween.ToTask(engine::tween::TweenCancelBehaviour::Kill, fade);
    fade.ThrowIfCancellationRequested();
}

Task<void> SettingsScreen::Disable(CancellationToken cancellationToken) {
    CancellationToken fade = RestartFade(std::move(cancellationToken));
    group->SetAlpha(1.0F);
    const engine::tween::Tween tween = engine::tween::UiTweens::Fade(*group, 0.0F, HideTime);
    co_await tween.ToTask(engine::tween::TweenCancelBehaviour::Kill, fade);
    // Stops a cancelled fade-out here, before it can switch off a layer that a newer `Enable` has
    // just switched on.
    fade.ThrowIfCancellationRequested();
    // The layer goes off last, since a disabled canvas would hide the fade.
    SwitchLayer(false);
}

void SettingsScreen::ForceDisable() {
    group->SetAlpha(0.0F);
    SwitchLayer(false);
}

bool SettingsScreen::IsShown() const {
    // Opacity plays no part: a page at alpha 0 at the start of `Enable` already counts as shown.
    return mainCanvas && mainCanvas->Enabled() && graphicRaycaster && graphicRaycaster->Enabled();
}

}  // namespace quendle::settings::screens
