/*
 * Builds the simulated ads as node trees in the game's scene and turns taps on them into the
 * caller's callbacks. Showing an ad or a banner assembles a complete layer, hands it to the scene,
 * marks it to survive scene loads and keeps a Ref to its root. Later calls use those Refs to find,
 * replace or destroy the layer. A full-screen ad ends through its close button, which removes the
 * layer before telling the caller; a rewarded one also carries a component that counts time down
 * and grants the reward once.
 */
#include "sdk/ad_mediation/overlay/SceneAdPresenter.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "engine/render/Color.h"
#include "engine/render/FontWeight.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputBlocker.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextAnchor.h"

namespace quendle::sdk::ad_mediation::overlay {

using engine::render::Color;
using engine::render::FontWeight;
using engine::scene::Node;
using engine::ui::TextAnchor;

namespace {

constexpr float DesignWidth = 1080.0F;
constexpr float BannerHeight = 170.0F;

Color Accent() {
    return Color::FromHex(0xF28C28FF);  // the orange of test creatives
}
Color Ink() {
    return Color::FromHex(0x2C2C3EFF);
}
Color Muted() {
    return Color::FromHex(0x6F6F89FF);
}

/// A child at `x, y` (from the parent's top-left corner) of `width` x `height` design units.
Node& Box(Node& parent, std::string name, float x, float y, float width, float height) {
    auto node = std::make_unique<Node>(std::move(name));
    node->Transform().SetPivot({0, 0});
    node->Transform().SetFixed({0, 0}, {x, y}, {width, height});
    return parent.AddChild(std::move(node));
}

// Adds a centred label to an existing node. It is no raycast target, so a caption lying over a
// button does not take the tap meant for the button.
engine::ui::Label& Text(Node& node, std::string text, float size, FontWeight weight, Color color) {
    auto& label = node.AddComponent<engine::ui::Label>();
    label.SetText(std::move(text));
    label.SetFontSize(size);
    label.SetFontWeight(weight);
    label.SetColor(color);
    label.SetAlignment(TextAnchor::MiddleCenter);
    label.SetRaycastTarget(false);
    return label;
}

engine::ui::Button& MakeButton(Node& parent, std::string name, float x, float y, float width,
                               float height, std::string caption, bool primary) {
    Node& node = Box(parent, std::move(name), x, y, width, height);
    auto& background = node.AddComponent<engine::ui::Image>();
    background.SetColor(primary ? Accent() : Color::White());
    // Half the height as radius gives fully rounded ends: a button 120 high gets a radius of 60.
    background.SetCornerRadius(height * 0.5F);
    if (!primary) {
        background.SetOutline(Accent(), 4);
    }
    auto& button = node.AddComponent<engine::ui::Button>();
    button.SetTargetGraphic(&background);
    button.SetPressedColor(Color::FromRgba8(210, 214, 228));
    auto label = std::make_unique<Node>("Label");
    label->Transform().SetStretch();
    Text(*label, std::move(caption), 44, FontWeight::SemiBold, primary ? Color::White() : Accent());
    node.AddChild(std::move(label));
    return button;
}

/// A root layer of its own: a canvas drawn above the game's, with its input receiver.
std::unique_ptr<Node> Layer(std::string name, int sortingOrder) {
    auto root = std::make_unique<Node>(std::move(name));
    root->Transform().SetStretch();
    // The overlay's order of 30000 against the banner's 29000 keeps a full-screen ad above a
    // banner shown at the same time.
    root->AddComponent<engine::ui::Canvas>().SetSortingOrder(sortingOrder);
    root->AddComponent<engine::ui::GraphicRaycaster>();
    return root;
}

// Four decimals keep small per-ad revenues readable: 0.0015 gives "$0.0015", where two decimals
// would lose the amount.
std::string Dollars(double revenue) {
    return fmt::format("${:.4f}", revenue);
}

/// Counts a rewarded ad's seconds down on the frame clock (real time), then grants the reward.
class RewardCountdown final : public engine::scene::Component {
public:
    // Writes the first text at once, so the label is filled before the first Update: 5.0 seconds
    // gives "Reward in 5 s".
    RewardCountdown(double seconds, std::string rewardText, engine::ui::Label& label,
                    std::function<void()> onRewardGranted)
        : _remaining(seconds),
          _rewardText(std::move(rewardText)),
          _label(&label),
          _onRewardGranted(std::move(onRewardGranted)) {
        ShowRemaining();
    }

protected:
    // Subtracts the frame's unscaled time, so a changed game time scale does not alter the wait,
    // and requests another frame while time remains. A countdown of zero seconds is granted on the
    // first Update, not in the constructor, which keeps the callback out of the call that shows
    // the ad.
    void Update(const engine::scene::FrameTime& time) override {
        if (_granted) {
            return;
        }
        _remaining -= time.unscaledDeltaTime;
        if (_remaining > 0) {
            ShowRemaining();
            RequestFrame();
            return;
        }
        // Set before the callback runs, so that no later Update can grant the reward a second
        // time.
        _granted = true;
        if (auto* label = _label.Get()) {
            label->SetText("Reward granted: " + _rewardText);
        }
        if (_onRewardGranted) {
            _onRewardGranted();
        }
    }

private:
    void ShowRemaining() {
        // Rounds up, so the text reaches 0 only when the time is used up: 4.2 seconds left still
        // reads 5. The label is rewritten only when this whole number changes, not on every frame.
        const int seconds = static_cast<int>(std::ceil(std::max(0.0, _remaining)));
        if (seconds != _shownSeconds) {
            _shownSeconds = seconds;
            if (auto* label = _label.Get()) {
                label->SetText(fmt::format("Reward in {} s", seconds));
            }
        }
    }

    double _remaining;
    std::string _rewardText;
    engine::scene::Ref<engine::ui::Label> _label;
    std::function<void()> _onRewardGranted;
    // No real count is negative, so -1 makes the first ShowRemaining write its text.
    int _shownSeconds = -1;
    bool _granted = false;
};

}  // namespace

SceneAdPresenter::SceneAdPresenter(engine::scene::Scene& scene) : _scene(scene) {}

// The layers survive scene loads and the close button's handler holds this presenter, so both are
// destroyed here instead of being left in the scene. No onClosed is called on this path.
SceneAdPresenter::~SceneAdPresenter() {
    if (Node* overlay = _overlay.Get()) {
        _scene.Destroy(*overlay);
    }
    if (Node* banner = _banner.Get()) {
        _scene.Destroy(*banner);
    }
}

// Builds the whole layer before the scene receives it. An overlay still present is replaced
// without a call to its onClosed, so callers must wait for one ad to close before showing the
// next.
void SceneAdPresenter::ShowFullscreen(const PresentedAd& ad, FullscreenEvents events) {
    if (Node* old = _overlay.Get()) {
        _scene.Destroy(*old);
    }
    auto root = Layer("TestAdOverlay", OverlaySortingOrder);
    auto dim = std::make_unique<Node>("Dim");
    dim->Transform().SetStretch();
    // The blocker stretches over the whole layer and is added before the card, so the card's
    // buttons come after it and stay reachable.
    dim->AddComponent<engine::ui::InputBlocker>().SetColor(Color::Black().WithAlpha(0.82F));
    root->AddChild(std::move(dim));

    constexpr float CardWidth = 900.0F;
    constexpr float CardHeight = 1180.0F;
    Node& card = Box(*root, "Card", (DesignWidth - CardWidth) * 0.5F, 370, CardWidth, CardHeight);
    auto& tile = card.AddComponent<engine::ui::Image>();
    tile.SetColor(Color::White());
    tile.SetCornerRadius(40);
    tile.SetOutline(Accent(), 10);

    Text(Box(card, "Badge", 0, 70, CardWidth, 110), "TEST AD", 96, FontWeight::Bold, Accent());
    Text(Box(card, "Format", 0, 200, CardWidth, 70),
         ad.isRewarded ? "Rewarded video" : "Interstitial", 52, FontWeight::SemiBold, Ink());
    Text(Box(card, "Network", 0, 320, CardWidth, 60), "Network: " + ad.networkName, 40,
         FontWeight::Regular, Muted());
    Text(Box(card, "Revenue", 0, 390, CardWidth, 60), "Revenue: " + Dollars(ad.revenue), 40,
         FontWeight::Regular, Muted());
    auto& notice = Text(Box(card, "Notice", 60, 480, CardWidth - 120, 160),
                        "A simulated ad from the desktop ad-mediation SDK. No real advertising is "
                        "shown.",
                        34, FontWeight::Regular, Muted());
    notice.SetWrap(true);

    // The label starts empty; the countdown component fills it for a rewarded ad, and the node is
    // switched off for an interstitial.
    Node& countdown = Box(card, "Countdown", 0, 680, CardWidth, 80);
    auto& countdownLabel = Text(countdown, "", 48, FontWeight::SemiBold, Ink());

    auto onClosed = std::make_shared<std::function<void()>>(std::move(events.onClosed));
    auto& learnMore =
        MakeButton(card, "LearnMore", 150, 820, CardWidth - 300, 120, "LEARN MORE", false);
    // A click only notifies the caller: the ad stays open, and a further tap notifies again.
    learnMore.OnClick.Subscribe([onClicked = std::move(events.onClicked)] {
        if (onClicked) {
            onClicked();
        }
    });
    auto& close = MakeButton(card, "Close", 150, 990, CardWidth - 300, 130, "CLOSE", true);
    // The button works from the start, also while a reward is still counting down.
    close.OnClick.Subscribe([this, onClosed] { CloseOverlay(*onClosed); });

    if (ad.isRewarded) {
        // The component belongs to the overlay's tree, so closing the ad early removes the
        // countdown together with its callback: an ad of 5 seconds closed after 3 grants nothing.
        countdown.AddComponent<RewardCountdown>(ad.rewardCountdownSeconds, ad.rewardText,
                                                countdownLabel, std::move(events.onRewardGranted));
    } else {
        countdown.SetActive(false);
    }

    // The scene owns the tree from here on; the presenter keeps only a Ref to the root.
    Node& added = _scene.AddRoot(std::move(root));
    _scene.DontDestroyOnLoad(added);
    _overlay = &added;
}

void SceneAdPresenter::CloseOverlay(const std::function<void()>& onClosed) {
    Node* overlay = _overlay.Get();
    if (overlay == nullptr || overlay->IsPendingDestroy()) {
        return;  // a second tap in the same frame
    }
    _scene.Destroy(*overlay);
    // Cleared before onClosed, because that callback may show the next ad. Clearing it afterwards
    // would drop the Ref to the new overlay, and its close button would then do nothing.
    _overlay.Reset();
    if (onClosed) {
        onClosed();
    }
}

void SceneAdPresenter::ShowBanner(const PresentedBanner& banner, std::function<void()> onClicked) {
    HideBanner();
    auto root = Layer("TestAdBanner", BannerSortingOrder);
    // Only TopCenter goes to the top edge; every other position is shown at the bottom.
    const bool top = banner.position == AdViewPosition::TopCenter;
    auto strip = std::make_unique<Node>("Strip");
    // Across the screen at its top or bottom edge, BannerHeight high.
    strip->Transform().SetAnchors({0, top ? 0.0F : 1.0F}, {1, top ? 0.0F : 1.0F});
    // The pivot lies on the same edge as the anchors, so the strip extends into the screen and not
    // out of it. With anchors from 0 to 1 across, a width delta of 0 means the full width, while
    // the height is the delta itself, 170.
    strip->Transform().SetPivot({0.5F, top ? 0.0F : 1.0F});
    strip->Transform().SetSizeDelta({0, BannerHeight});
    strip->Transform().SetAnchoredPosition({0, 0});
    auto& background = strip->AddComponent<engine::ui::Image>();
    background.SetColor(Ink());
    background.SetOutline(Accent(), 6);
    auto& button = strip->AddComponent<engine::ui::Button>();
    button.SetTargetGraphic(&background);
    button.SetPressedColor(Color::FromRgba8(210, 214, 228));
    button.OnClick.Subscribe([onClicked = std::move(onClicked)] {
        if (onClicked) {
            onClicked();
        }
    });
    auto label = std::make_unique<Node>("Label");
    label->Transform().SetStretch();
    Text(*label,
         "TEST BANNER  \xC2\xB7  " + banner.networkName + "  \xC2\xB7  " + Dollars(banner.revenue),
         36, FontWeight::SemiBold, Color::White());
    strip->AddChild(std::move(label));
    root->AddChild(std::move(strip));

    Node& added = _scene.AddRoot(std::move(root));
    _scene.DontDestroyOnLoad(added);
    _banner = &added;
}

// A banner already waiting for destruction is not destroyed again. The Ref is cleared in either
// case, so Banner() returns null at once and a second call does nothing.
void SceneAdPresenter::HideBanner() {
    if (Node* banner = _banner.Get()) {
        if (!banner->IsPendingDestroy()) {
            _scene.Destroy(*banner);
        }
    }
    _banner.Reset();
}

}  // namespace quendle::sdk::ad_mediation::overlay
