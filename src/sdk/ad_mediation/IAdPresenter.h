#pragma once

#include <functional>

#include "sdk/ad_mediation/PresentedAd.h"
#include "sdk/ad_mediation/PresentedBanner.h"

namespace quendle::sdk::ad_mediation {

/// What a person sees of the desktop ad-mediation simulator: a full-screen test ad over the
/// game and a banner strip, in the game window (overlay::SceneAdPresenter), or nothing at all in
/// headless runs and tests (AutoCloseAdPresenter).
///
/// Main thread only. The notifications are called on the main thread, later than the call that
/// showed the ad, never inside it.
class IAdPresenter {
public:
    /// What happens to a full-screen ad while it is shown.
    struct FullscreenEvents {
        /// The player tapped the ad itself.
        std::function<void()> onClicked;
        /// Rewarded only: the ad stayed on screen for its countdown; called at most once.
        std::function<void()> onRewardGranted;
        /// The player closed the ad; it is gone from the screen. Called exactly once, last.
        std::function<void()> onClosed;
    };

    virtual ~IAdPresenter() = default;

    /// Shows `ad` over everything else until the player closes it. One full-screen ad at a time:
    /// the simulator never shows a second before the first is closed.
    virtual void ShowFullscreen(const PresentedAd& ad, FullscreenEvents events) = 0;
    /// Shows the banner strip (replacing one already shown); `onClicked` when it is tapped.
    virtual void ShowBanner(const PresentedBanner& banner, std::function<void()> onClicked) = 0;
    /// Takes the banner strip away; nothing happens when none is shown.
    virtual void HideBanner() = 0;
};

}  // namespace quendle::sdk::ad_mediation
