#pragma once

#include <boost/describe/class.hpp>
#include <string>
#include <string_view>
#include <utility>

namespace quendle::modules::ads_mediation {

/// An identifier that differs between the two phone platforms (an ad unit's id), as authored
/// in a settings asset.
class PlatformID {
public:
    /// The running platform's name (IDeviceInfo::PlatformName) on iOS.
    static constexpr std::string_view IosPlatformName = "IPhonePlayer";

    PlatformID() = default;
    PlatformID(std::string androidID, std::string iosID)
        : _androidID(std::move(androidID)), _iosID(std::move(iosID)) {}

    /// The iOS identifier when `platformName` is iOS's, the Android one on every other platform.
    const std::string& GetId(std::string_view platformName) const {
        return platformName == IosPlatformName ? _iosID : _androidID;
    }

private:
    std::string _androidID;
    std::string _iosID;

    BOOST_DESCRIBE_CLASS(PlatformID, (), (), (), (_androidID, _iosID))
};

}  // namespace quendle::modules::ads_mediation
