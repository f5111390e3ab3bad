#pragma once

#include <boost/describe/class.hpp>
#include <string>
#include <string_view>

namespace quendle::modules::remote_segmentation {

/// The remote segmentation module's settings, held by `RemoteSegmentationSettingsInstaller`
/// (configuration asset "RemoteSegmentationSettings", read with field JSON).
class RemoteSegmentationSettings {
public:
    /// The asset key of the settings.
    static constexpr std::string_view AssetKey = "RemoteSegmentationSettings";

    /// Stored in the asset; not consulted (see `Verbose`).
    bool verbose = false;
    /// The backend route of the configuration request, below the game end point.
    std::string configRoute = "api/configuration";

    /// Whether the module's logger writes its lines: off in every build, whatever `verbose`
    /// holds.
    bool Verbose() const { return false; }
    const std::string& ConfigRoute() const { return configRoute; }

    BOOST_DESCRIBE_CLASS(RemoteSegmentationSettings, (), (verbose, configRoute), (), ())
};

}  // namespace quendle::modules::remote_segmentation
