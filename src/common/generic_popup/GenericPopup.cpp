/*
 * Drives a popup layer whose button taps are passed on as the popup's own events and whose fades
 * animate the alpha of one canvas group. Both fades get their token from `RestartFade`, so
 * starting one ends the other. The layer is on before a fade-in begins and goes off only after a
 * fade-out has finished. Buttons may be left out of the layout, but the canvas, raycaster and
 * canvas group must be set before the first show or hide.
 */
#include "common/generic_popup/GenericPopup.h"

#include <utility>

#include "engine/tween/TweenCancelBehaviour.h"
#include "engine/tween/UiTweens.h"

namespace quendle::common::generic_popup {

using engine::async::CancellationSource;
using engine::async::CancellationToken;
using engine::async::Task;

void GenericPopup::DescribeLayout(engine::layout::ComponentType<GenericPopup>& type) {
    type.Field("showTime", &GenericPopup::showTime)
        .Field("hideTime", &GenericPopup::hideTime)
        .Reference("mainCanvas", &GenericPopup::mainCanvas)
        .Reference("graphicRaycaster", &GenericPopup::graphicRaycaster)
        .Reference("canvasGroup", &GenericPopup::canvasGroup)
        .Reference("closeButton", &GenericPopup::closeButton)
        .Reference("yesButton", &GenericPopup::yesButton)
        .Reference("noButton", &GenericPopup::noButton)
        .Reference("descriptionText", &GenericPopup::descriptionText);
}

void GenericPopup::Awake() {
    if (closeButton) {
        _closeClick = closeButton->OnClick.SubscribeScoped([this] { CloseButtonClick.Raise(); });
    }
    if (yesButton) {
        _yesClick = yesButton->OnClick.SubscribeScoped([this] { YesButtonClick.Raise(); });
    }
    if (noButton) {
        _noClick = noButton->OnClick.SubscribeScoped([this] { NoButtonClick.Raise(); });
    }
}

void GenericPopup::OnDestroy() {
    if (_cancellationTokenSource) {
        _cancellationTokenSource->Cancel();
        _cancellationTokenSource->Dispose();
        _cancellationTokenSource.reset();
    }
}

// The old source is cancelled before it is replaced; otherwise two tweens would write the same
// alpha. Linking the new one to `token` lets the caller, a newer fade or `OnDestroy` stop the
// fade.
CancellationToken GenericPopup::RestartFade(CancellationToken token) {
    if (_cancellationTokenSource) {
        _cancellationTokenSource->Cancel();
        _cancellationTokenSource->Dispose();
    }
    _cancellationTokenSource = CancellationSource::CreateLinked(token);
    return _cancellationTokenSource->Token();
}

void GenericPopup::SwitchLayer(bool on) {
    graphicRaycaster->SetEnabled(on);
    mainCanvas->SetEnabled(on);
}

Task<void> GenericPopup::Show(CancellationToken cancellationToken) {
    CancellationToken fade = RestartFade(std::move(cancellationToken));
    SwitchLayer(true);
    canvasGroup->SetAlpha(0.0F);
    const engine::tween::Tween tween = engine::tween::UiTweens::Fade(*canvasGroup, 1.0F, showTime);
    // A kill (a newer fade, the popup destroyed) fails the await before `this` is touched again.
    co_await tween.ToTask(engine::tween::TweenCancelBehaviour::Kill, fade);
}

Task<void> GenericPopup::Hide(CancellationToken cancellationToken) {
    CancellationToken fade = RestartFade(std::move(cancellationToken));
    // A hide that interrupts a half-finished show jumps to fully opaque first and still takes the
    // whole `hideTime`.
    canvasGroup->SetAlpha(1.0F);
    const engine::tween::Tween tween = engine::tween::UiTweens::Fade(*canvasGroup, 0.0F, hideTime);
    co_await tween.ToTask(engine::tween::TweenCancelBehaviour::Kill, fade);
    // Covers a cancel that arrives just as the tween ends: without this check the old hide could
    // switch off a layer that a newer `Show` has switched on.
    fade.ThrowIfCancellationRequested();
    SwitchLayer(false);
}

void GenericPopup::ForceHide() {
    SwitchLayer(false);
    canvasGroup->SetAlpha(0.0F);
}

void GenericPopup::SetDescriptionText(std::string text) {
    descriptionText->SetText(std::move(text));
}

// Stays true during a fade-out, because the layer is switched off after it; an unset canvas or
// raycaster counts as not shown.
bool GenericPopup::IsShown() const {
    return mainCanvas && mainCanvas->Enabled() && graphicRaycaster && graphicRaycaster->Enabled();
}

}  // namespace quendle::common::generic_popup
