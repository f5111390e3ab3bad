#pragma once

#include <memory>

#include "sdk/ad_mediation/IAdPresenter.h"

namespace quendle::sdk::ad_mediation {

/// A presenter nobody sees, for headless runs and tests: a full-screen ad is closed after
/// `closeAfterSeconds` of real time on the current scheduler (at least one frame later); a
/// rewarded ad grants its reward at its countdown when that comes before the close. Banners
/// are ignored. Main thread only.
class AutoCloseAdPresenter final : public IAdPresenter {
public:
    explicit AutoCloseAdPresenter(double closeAfterSeconds = 0.5);
    ~AutoCloseAdPresenter() override;

    AutoCloseAdPresenter(const AutoCloseAdPresenter&) = delete;
    AutoCloseAdPresenter& operator=(const AutoCloseAdPresenter&) = delete;

    void ShowFullscreen(const PresentedAd& ad, FullscreenEvents events) override;
    void ShowBanner(const PresentedBanner& banner, std::function<void()> onClicked) override;
    void HideBanner() override;

    int FullscreenCount() const noexcept { return _fullscreenCount; }

private:
    double _closeAfterSeconds;
    int _fullscreenCount = 0;
    std::shared_ptr<bool> _alive;
};

}  // namespace quendle::sdk::ad_mediation
