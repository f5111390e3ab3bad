#pragma once

#include <string>

#include "engine/events/Event.h"
#include "engine/events/ScopedSubscription.h"
#include "engine/layout/ComponentType.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"

namespace quendle::preloader {

/// The cover that is on screen when the application starts (part of the first scene). It fades
/// out once, after the first routed root transition (`HideLoader`).
///
/// When the start-up fails it stays and shows the failure instead of its animation:
/// `ShowStartupFailure` puts up `failurePanel` with the message and the retry button, whose tap
/// raises `RetryRequested`; `ShowLoader` brings back the start-up look for another attempt. The
/// failure parts are optional in the layout (without them the preloader only shows its
/// animation). Main thread only.
class Preloader : public engine::scene::Component {
public:
    float hideTime = 0.5F;
    engine::scene::Ref<engine::ui::CanvasGroup> canvasGroup;
    /// The animation shown while starting; hidden while a failure is shown.
    engine::scene::Ref<engine::scene::Node> loadingIndicator;
    engine::scene::Ref<engine::scene::Node> failurePanel;
    engine::scene::Ref<engine::ui::Label> failureMessage;
    engine::scene::Ref<engine::ui::Button> retryButton;

    /// The retry button was tapped while a failure was shown.
    engine::events::Event<> RetryRequested;

    static void DescribeLayout(engine::layout::ComponentType<Preloader>& type);

    /// Starts fading the preloader out over `hideTime` (linear) and returns at once; when the
    /// fade has ended its screen object is deactivated. Touches pass through it from the start
    /// of the fade, so the screens below can be used as soon as their own cover is gone.
    void HideLoader();
    /// Shows `message` and the retry button over the preloader's own look.
    void ShowStartupFailure(const std::string& message);
    /// The start-up look again: fully shown, animating, no failure, catching touches.
    void ShowLoader();

    [[nodiscard]] bool IsShowingFailure() const { return _showingFailure; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnRetryClick();

    engine::tween::Tween _fade;
    engine::events::ScopedSubscription _retryClick;
    bool _showingFailure = false;
};

}  // namespace quendle::preloader
