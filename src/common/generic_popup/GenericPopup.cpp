/*
 * Connects a popup's layout to its behaviour: the layout fills the fields, Awake turns button taps
 * into the popup's own events, and the fades run on one shared layer. Showing, hiding and
 * destroying all act on that layer. A tap does not hide the popup by itself; that is left to
 * whoever subscribes to the events.
 */
#include "common/generic_popup/GenericPopup.h"

#include <utility>

namespace quendle::common::generic_popup {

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
    // Buttons are optional: a layout may leave one out, and no tap raises its event then. The
    // subscription is kept in a member so that it outlasts Awake.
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
    _layer.Cancel();
}

Task<void> GenericPopup::Show(CancellationToken cancellationToken) {
    return _layer.FadeIn(showTime, std::move(cancellationToken));
}

Task<void> GenericPopup::Hide(CancellationToken cancellationToken) {
    return _layer.FadeOut(hideTime, std::move(cancellationToken));
}

void GenericPopup::ForceHide() {
    _layer.HideNow();
}

void GenericPopup::SetDescriptionText(std::string text) {
    // Unlike the buttons, the label is used without a test, so the layout must bind
    // descriptionText.
    descriptionText->SetText(std::move(text));
}

}  // namespace quendle::common::generic_popup
