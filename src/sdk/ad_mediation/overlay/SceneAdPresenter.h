#pragma once

#include <functional>

#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "sdk/ad_mediation/IAdPresenter.h"

namespace quendle::sdk::ad_mediation::overlay {

/// Shows the desktop simulator's ads in the game window, built from the engine's UI
/// components:
///
/// - a full-screen ad is the layer "TestAdOverlay" over everything else (it catches every tap):
///   a card labelled "TEST AD" with the format, the network and the revenue, a "LEARN MORE"
///   button (the ad's click) and a "CLOSE" button ("TestAdOverlay/Card/Close"); a rewarded ad
///   counts down ("Reward in 5 s") and then shows "Reward granted";
/// - the banner is the strip "TestAdBanner" across the top or the bottom of the screen,
///   labelled "TEST BANNER" with its network; tapping it is the banner's click.
///
/// Both layers survive scene changes. `scene` must outlive the presenter. Main thread only.
class SceneAdPresenter final : public IAdPresenter {
public:
    /// Drawing order of the layers: above every screen of the game.
    static constexpr int OverlaySortingOrder = 30000;
    static constexpr int BannerSortingOrder = 29000;

    explicit SceneAdPresenter(engine::scene::Scene& scene);
    ~SceneAdPresenter() override;

    SceneAdPresenter(const SceneAdPresenter&) = delete;
    SceneAdPresenter& operator=(const SceneAdPresenter&) = delete;

    void ShowFullscreen(const PresentedAd& ad, FullscreenEvents events) override;
    void ShowBanner(const PresentedBanner& banner, std::function<void()> onClicked) override;
    void HideBanner() override;

    /// The layers while they are shown, or null.
    engine::scene::Node* Overlay() const { return _overlay.Get(); }
    engine::scene::Node* Banner() const { return _banner.Get(); }

private:
    void CloseOverlay(const std::function<void()>& onClosed);

    engine::scene::Scene& _scene;
    engine::scene::Ref<engine::scene::Node> _overlay;
    engine::scene::Ref<engine::scene::Node> _banner;
};

}  // namespace quendle::sdk::ad_mediation::overlay
