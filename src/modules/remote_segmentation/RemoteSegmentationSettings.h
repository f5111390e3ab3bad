#pragma once

namespace quendle::modules::remote_segmentation {

/// The remote segmentation module's settings asset.
class RemoteSegmentationSettings {
public:
    /// Stored in the asset; not consulted (see `Verbose`).
    bool verbose = false;

    /// Whether the module's logger writes its lines: off in every build, whatever `verbose`
    /// holds.
    bool Verbose() const { return false; }
};

}  // namespace quendle::modules::remote_segmentation
