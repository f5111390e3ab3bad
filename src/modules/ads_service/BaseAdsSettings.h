#pragma once

#include <boost/describe/class.hpp>

namespace quendle::modules::ads_service {

/// The base of the network-specific settings records of the ads module (the mediation SDK key
/// record derives from it).
class BaseAdsSettings {
public:
    virtual ~BaseAdsSettings() = 0;

protected:
    BaseAdsSettings() = default;
    BaseAdsSettings(const BaseAdsSettings&) = default;
    BaseAdsSettings& operator=(const BaseAdsSettings&) = default;

    BOOST_DESCRIBE_CLASS(BaseAdsSettings, (), (), (), ())
};

inline BaseAdsSettings::~BaseAdsSettings() = default;

}  // namespace quendle::modules::ads_service
