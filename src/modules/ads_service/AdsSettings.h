#pragma once

#include <boost/describe/class.hpp>

namespace quendle::modules::ads_service {

/// The ads module's settings asset (read with field JSON): the logger switch and the defaults of
/// the ads service's element selection (see AdsElementsCompareConfig).
class AdsSettings {
public:
    /// Stored in the asset; not consulted (see `IsVerboseLogging`).
    bool isVerboseLogging = false;
    bool defaultSelectActiveAds = false;
    bool defaultSelectProfitable = false;
    bool defaultShowSelectAnalytics = false;

    /// Whether the ads module's logger writes its lines: off in every build, whatever
    /// `isVerboseLogging` holds.
    bool IsVerboseLogging() const { return false; }
    bool SelectActiveAds() const { return defaultSelectActiveAds; }
    bool SelectProfitable() const { return defaultSelectProfitable; }
    bool ShowSelectAnalytics() const { return defaultShowSelectAnalytics; }

    BOOST_DESCRIBE_CLASS(AdsSettings, (),
                         (isVerboseLogging, defaultSelectActiveAds, defaultSelectProfitable,
                          defaultShowSelectAnalytics),
                         (), ())
};

}  // namespace quendle::modules::ads_service
