#pragma once

namespace quendle::modules::ads_service {

/// How the ads service may serve a rewarded request with the interstitial: when the rewarded
/// video is not ready (`SelectActiveAds`), when the interstitial pays more
/// (`SelectProfitable`), and whether such a choice is reported to analytics
/// (`ShowSelectAnalytics`).
class AdsElementsCompareConfig {
public:
    AdsElementsCompareConfig(bool selectActiveAds, bool selectProfitable, bool showSelectAnalytics)
        : _selectActiveAds(selectActiveAds),
          _selectProfitable(selectProfitable),
          _showSelectAnalytics(showSelectAnalytics) {}

    bool SelectActiveAds() const noexcept { return _selectActiveAds; }
    bool SelectProfitable() const noexcept { return _selectProfitable; }
    bool ShowSelectAnalytics() const noexcept { return _showSelectAnalytics; }

private:
    bool _selectActiveAds;
    bool _selectProfitable;
    bool _showSelectAnalytics;
};

}  // namespace quendle::modules::ads_service
