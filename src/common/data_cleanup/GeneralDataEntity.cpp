/*
 * Clears the device's own data during a user-data deletion by handing both the check and the wipe
 * to LocalDataManger with the store, device and logger held here.
 */
#include "common/data_cleanup/GeneralDataEntity.h"

#include <stdexcept>
#include <utility>

#include "common/data_cleanup/LocalDataManger.h"

namespace quendle::common::data_cleanup {

GeneralDataEntity::GeneralDataEntity(std::shared_ptr<engine::prefs::IPreferenceStore> store,
                                     std::shared_ptr<engine::device::IDeviceInfo> device,
                                     std::shared_ptr<logger::ILogger> logger)
    : _store(std::move(store)), _device(std::move(device)), _logger(std::move(logger)) {
    if (!_store || !_device || !_logger) {
        throw std::invalid_argument("GeneralDataEntity: every dependency must be given");
    }
}

void GeneralDataEntity::EnsureCanCleanup() {
    LocalDataManger::EnsureOwnedFolder(*_device, *_logger);
}

void GeneralDataEntity::Cleanup() {
    LocalDataManger::DeleteAll(*_store, *_device, *_logger);
    // Reached only when the wipe above did not throw; a failed write here is logged and not
    // thrown, so it does not fail the cleanup.
    if (const auto result = _store->DeleteAll(); !result) {
        _logger->Warning("The emptied preference store was not written: {0}", result.message);
    }
}

}  // namespace quendle::common::data_cleanup
