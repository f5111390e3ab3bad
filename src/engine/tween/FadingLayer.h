#pragma once

#include <optional>

#include "engine/async/CancellationSource.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"

namespace quendle::engine::tween {

/// A layer of its own that fades in and out: a canvas and its raycaster, switched on and off
/// together, and the canvas group whose alpha fades. The parts are the references of the
/// component that owns this object, read when they are used.
///
/// One fade runs at a time: a new one, or Cancel, cancels the one still running, which then
/// fails with OperationCanceledException; a cancelled fade-out leaves the layer switched on.
/// Main thread only.
class FadingLayer {
public:
    FadingLayer(const scene::Ref<ui::Canvas>& canvas,
                const scene::Ref<ui::GraphicRaycaster>& raycaster,
                const scene::Ref<ui::CanvasGroup>& group)
        : _canvas(&canvas), _raycaster(&raycaster), _group(&group) {}
    FadingLayer(const FadingLayer&) = delete;
    FadingLayer& operator=(const FadingLayer&) = delete;

    /// Switches the layer on and fades it in from transparent over `seconds`.
    async::Task<void> FadeIn(double seconds, async::CancellationToken cancellationToken);
    /// Fades the layer out from opaque over `seconds`, then switches it off.
    async::Task<void> FadeOut(double seconds, async::CancellationToken cancellationToken);
    /// Switched off and transparent at once (a running fade is left to the next one or Cancel).
    void HideNow();
    /// Cancels the fade still running, if any.
    void Cancel();

    /// Whether the layer is switched on (drawn and tappable).
    [[nodiscard]] bool IsShown() const;

private:
    async::CancellationToken RestartFade(async::CancellationToken token);
    void SwitchLayer(bool on);

    const scene::Ref<ui::Canvas>* _canvas;
    const scene::Ref<ui::GraphicRaycaster>* _raycaster;
    const scene::Ref<ui::CanvasGroup>* _group;
    std::optional<async::CancellationSource> _cancellationTokenSource;
};

}  // namespace quendle::engine::tween
