#pragma once

#include <boost/describe/class.hpp>
#include <string>

namespace quendle::modules::analytics {

/// The attribution SDK's keys for one platform, as authored in the settings asset.
struct PlatformSettings {
    /// The running platform's name as the device reports it ("Linux", "Android", "IPhonePlayer").
    std::string platform;
    /// The attribution SDK's developer key for that platform (a setting of the studio's
    /// account: never logged).
    std::string applicationKey;
    /// The application's store identifier.
    std::string applicationID;

    const std::string& Platform() const noexcept { return platform; }
    const std::string& ApplicationKey() const noexcept { return applicationKey; }
    const std::string& ApplicationID() const noexcept { return applicationID; }
};
BOOST_DESCRIBE_STRUCT(PlatformSettings, (), (platform, applicationKey, applicationID))

}  // namespace quendle::modules::analytics
