#pragma once

#include <memory>

#include "common/data_cleanup/ICleanupEntity.h"
#include "engine/device/IDeviceInfo.h"
#include "engine/prefs/IPreferenceStore.h"
#include "logger/ILogger.h"

namespace quendle::common::data_cleanup {

/// The cleanup participant of everything the application keeps on the device:
/// `LocalDataManger::DeleteAll()`, then every entry of the preference store once more (so that
/// nothing written in between survives). Fails as `DeleteAll` does; refuses beforehand
/// (`EnsureCanCleanup`) a data folder that is not the application's own.
class GeneralDataEntity final : public ICleanupEntity {
public:
    GeneralDataEntity(std::shared_ptr<engine::prefs::IPreferenceStore> store,
                      std::shared_ptr<engine::device::IDeviceInfo> device,
                      std::shared_ptr<logger::ILogger> logger);

    void EnsureCanCleanup() override;
    void Cleanup() override;

private:
    std::shared_ptr<engine::prefs::IPreferenceStore> _store;
    std::shared_ptr<engine::device::IDeviceInfo> _device;
    std::shared_ptr<logger::ILogger> _logger;
};

}  // namespace quendle::common::data_cleanup
