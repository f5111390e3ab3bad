#pragma once

#include <boost/describe/class.hpp>

#include "modules/ads_mediation/PlatformID.h"

namespace quendle::modules::ads_mediation {

/// The settings of one ad element: its mediation ad-unit identifiers.
class ApplovinAdElementSettings {
public:
    PlatformID elementID;

    const PlatformID& ElementId() const noexcept { return elementID; }

    BOOST_DESCRIBE_CLASS(ApplovinAdElementSettings, (), (elementID), (), ())
};

}  // namespace quendle::modules::ads_mediation
