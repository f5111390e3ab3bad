#pragma once

#include <string>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/events/Event.h"
#include "engine/events/ScopedSubscription.h"
#include "engine/layout/ComponentType.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/FadingLayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Label.h"

namespace quendle::common::generic_popup {

/// A modal question box: a description and yes, no and close buttons on a layer of its own
/// that fades in and out. The fields are set in the popup's layout; the three events are raised
/// by the buttons' taps (only when subscribed).
///
/// One fade runs at a time: `Show` or `Hide` cancels the fade still running, which then fails
/// with OperationCanceledException. A cancelled hide leaves the layer switched on. Destroying
/// the popup cancels its fade. Main thread only.
class GenericPopup : public engine::scene::Component {
public:
    /// Fade-in and fade-out durations in seconds.
    float showTime = 0.3F;
    float hideTime = 0.2F;

    engine::scene::Ref<engine::ui::Canvas> mainCanvas;
    engine::scene::Ref<engine::ui::GraphicRaycaster> graphicRaycaster;
    engine::scene::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::scene::Ref<engine::ui::Button> closeButton;
    engine::scene::Ref<engine::ui::Button> yesButton;
    engine::scene::Ref<engine::ui::Button> noButton;
    engine::scene::Ref<engine::ui::Label> descriptionText;

    engine::events::Event<> CloseButtonClick;
    engine::events::Event<> YesButtonClick;
    engine::events::Event<> NoButtonClick;

    static void DescribeLayout(engine::layout::ComponentType<GenericPopup>& type);

    /// Switches the layer on and fades it in; completes when the fade ends.
    engine::async::Task<void> Show(engine::async::CancellationToken cancellationToken);
    /// Fades the layer out, then switches it off.
    engine::async::Task<void> Hide(engine::async::CancellationToken cancellationToken);
    /// Switched off and transparent at once (a running fade is left to the next Show or Hide).
    void ForceHide();
    void SetDescriptionText(std::string text);

    /// Whether the layer is switched on (drawn and tappable).
    [[nodiscard]] bool IsShown() const { return _layer.IsShown(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::tween::FadingLayer _layer{mainCanvas, graphicRaycaster, canvasGroup};
    engine::events::ScopedSubscription _closeClick;
    engine::events::ScopedSubscription _yesClick;
    engine::events::ScopedSubscription _noClick;
};

}  // namespace quendle::common::generic_popup
