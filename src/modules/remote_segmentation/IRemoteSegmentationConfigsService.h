#pragma once

namespace quendle::modules::remote_segmentation {

/// Read side of the remote configuration. Main thread only.
template <class TConfig>
class IRemoteSegmentationConfigsService {
public:
    virtual ~IRemoteSegmentationConfigsService() = default;

    /// The live configuration object itself, not a copy: a later fetch changes it in place, so
    /// read its fields when they are needed. Null before `Initialize`. Owned by the service,
    /// which lives as long as the application.
    virtual const TConfig* GetConfig() const = 0;
};

}  // namespace quendle::modules::remote_segmentation
