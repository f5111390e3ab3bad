/*
 * Adds a screen position to the shared ad-unit settings and describes that field, together with
 * the base class, for reflection.
 */
#pragma once

#include <boost/describe/class.hpp>

#include "modules/ads_mediation/ApplovinAdElementSettings.h"
#include "modules/ads_mediation/BannerPosition.h"

namespace quendle::modules::ads_mediation {

/// The banner's settings: its ad-unit identifiers and where it stands.
class ApplovinBannerAdSettings : public ApplovinAdElementSettings {
public:
    ads_mediation::BannerPosition bannerPosition = ads_mediation::BannerPosition::Bottom;

    // The return type is written qualified because this method's name hides the enum's name inside
    // the class.
    ads_mediation::BannerPosition BannerPosition() const noexcept { return bannerPosition; }

    BOOST_DESCRIBE_CLASS(ApplovinBannerAdSettings, (ApplovinAdElementSettings), (bannerPosition),
                         (), ())
};

}  // namespace quendle::modules::ads_mediation
