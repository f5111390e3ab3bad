#pragma once

#include <memory>
#include <utility>

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"
#include "modules/remote_segmentation/RemoteSegmentationSettings.h"

namespace quendle::modules::remote_segmentation::installers {

/// Registers the remote segmentation settings (read from their asset by the composition root)
/// as an instance.
class RemoteSegmentationSettingsInstaller final : public engine::container::IInstaller {
public:
    explicit RemoteSegmentationSettingsInstaller(RemoteSegmentationSettings settings = {})
        : _settings(std::make_shared<RemoteSegmentationSettings>(std::move(settings))) {}

    void InstallBindings(engine::container::DiContainer& container) override {
        container.Bind<RemoteSegmentationSettings>().FromInstance(_settings);
    }

private:
    std::shared_ptr<RemoteSegmentationSettings> _settings;
};

}  // namespace quendle::modules::remote_segmentation::installers
