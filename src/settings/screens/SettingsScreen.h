#pragma once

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

namespace quendle::settings::screens {

/// The frame every settings page (and the shared background) has: a layer of its own that
/// fades in and out, and optional back and close buttons whose taps raise `BackButtonClick`
/// and `CloseButtonClick` (only when subscribed). Fields are set in the page's layout.
///
/// One fade runs at a time: `Enable` cancels a running `Disable` (the page stays visible) and
/// the reverse; the cancelled one fails with OperationCanceledException. A cancelled `Disable`
/// leaves the layer switched on. Destroying the page cancels its fade. Main thread only.
class SettingsScreen : public engine::scene::Component {
public:
    static constexpr double ShowTime = 0.2;
    static constexpr double HideTime = 0.2;

    engine::scene::Ref<engine::ui::Button> backButton;
    engine::scene::Ref<engine::ui::Button> closeButton;
    engine::scene::Ref<engine::ui::Canvas> mainCanvas;
    engine::scene::Ref<engine::ui::GraphicRaycaster> graphicRaycaster;
    engine::scene::Ref<engine::ui::CanvasGroup> group;

    engine::events::Event<> BackButtonClick;
    engine::events::Event<> CloseButtonClick;

    static void DescribeLayout(engine::layout::ComponentType<SettingsScreen>& type);

    /// Switches the layer on and fades it in.
    engine::async::Task<void> Enable(engine::async::CancellationToken cancellationToken);
    /// Fades the layer out, then switches it off.
    engine::async::Task<void> Disable(engine::async::CancellationToken cancellationToken);
    /// Hidden and untouchable at once.
    void ForceDisable();

    /// Whether the layer is switched on (drawn and tappable).
    [[nodiscard]] bool IsShown() const { return _layer.IsShown(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::tween::FadingLayer _layer{mainCanvas, graphicRaycaster, group};
    engine::events::ScopedSubscription _backClick;
    engine::events::ScopedSubscription _closeClick;
};

}  // namespace quendle::settings::screens
