/*
 * Forwards the page's button taps and hands all showing and hiding to one `FadingLayer`, whose
 * single state is what makes `Enable`, `Disable` and `ForceDisable` displace one another.
 */
#include "settings/screens/SettingsScreen.h"

#include <utility>

namespace quendle::settings::screens {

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
    // Starts transparent, so nothing shows before the first fade in. Unlike the buttons, `group`
    // is required: it is used without a check.
    group->SetAlpha(0.0F);
}

// Ends a running fade before the canvas and group it works on go away.
void SettingsScreen::OnDestroy() {
    _layer.Cancel();
}

Task<void> SettingsScreen::Enable(CancellationToken cancellationToken) {
    return _layer.FadeIn(ShowTime, std::move(cancellationToken));
}

Task<void> SettingsScreen::Disable(CancellationToken cancellationToken) {
    return _layer.FadeOut(HideTime, std::move(cancellationToken));
}

void SettingsScreen::ForceDisable() {
    _layer.HideNow();
}

}  // namespace quendle::settings::screens
