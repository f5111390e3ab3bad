/*
 * Switches the start-up cover between its loading, failure and fading looks. Each switch first
 * kills the running fade, then sets the alpha, the touch blocking and the optional parts. The
 * retry button is wired once in Awake, and its taps are passed on only while a failure is shown.
 */
#include "preloader/Preloader.h"

#include "engine/tween/Ease.h"
#include "engine/tween/UiTweens.h"

namespace quendle::preloader {

void Preloader::DescribeLayout(engine::layout::ComponentType<Preloader>& type) {
    type.Field("hideTime", &Preloader::hideTime)
        .Reference("canvasGroup", &Preloader::canvasGroup)
        .Reference("loadingIndicator", &Preloader::loadingIndicator)
        .Reference("failurePanel", &Preloader::failurePanel)
        .Reference("failureMessage", &Preloader::failureMessage)
        .Reference("retryButton", &Preloader::retryButton);
}

void Preloader::Awake() {
    if (auto* button = retryButton.Get()) {
        _retryClick = button->OnClick.SubscribeScoped([this] { OnRetryClick(); });
    }
    if (auto* panel = failurePanel.Get()) {
        panel->SetActive(false);
    }
}

void Preloader::OnDestroy() {
    _fade.Kill();
}

void Preloader::HideLoader() {
    _fade.Kill();
    canvasGroup->SetBlocksRaycasts(false);
    engine::scene::Node& node = GetNode();
    // The completion callback captures this reference instead of the component, and looks the node
    // up again when the fade ends, so a node destroyed meanwhile is skipped.
    const engine::scene::Ref<engine::scene::Node> self(node);
    _fade = engine::tween::UiTweens::Fade(*canvasGroup, 0.0F, hideTime)
                .SetEase(engine::tween::Ease::Linear)
                .OnComplete([self] {
                    if (auto* hidden = self.Get()) {
                        hidden->SetActive(false);
                    }
                });
}

void Preloader::ShowStartupFailure(const std::string& message) {
    // A fade still running would keep pulling the alpha towards 0 and hide the message.
    _fade.Kill();
    // A finished HideLoader leaves the node inactive, so it has to be switched on again.
    GetNode().SetActive(true);
    canvasGroup->SetAlpha(1.0F);
    canvasGroup->SetBlocksRaycasts(true);
    // Set even when the layout has no failure panel, so IsShowingFailure does not depend on the
    // optional parts.
    _showingFailure = true;
    if (auto* indicator = loadingIndicator.Get()) {
        indicator->SetActive(false);
    }
    if (auto* label = failureMessage.Get()) {
        label->SetText(message);
    }
    if (auto* panel = failurePanel.Get()) {
        panel->SetActive(true);
    }
}

void Preloader::ShowLoader() {
    _fade.Kill();
    GetNode().SetActive(true);
    canvasGroup->SetAlpha(1.0F);
    canvasGroup->SetBlocksRaycasts(true);
    _showingFailure = false;
    if (auto* panel = failurePanel.Get()) {
        panel->SetActive(false);
    }
    if (auto* indicator = loadingIndicator.Get()) {
        indicator->SetActive(true);
    }
}

void Preloader::OnRetryClick() {
    // ShowLoader clears the flag, so once a handler has called it, further taps raise nothing
    // until the next failure.
    if (_showingFailure) {
        RetryRequested.Raise();
    }
}

}  // namespace quendle::preloader
