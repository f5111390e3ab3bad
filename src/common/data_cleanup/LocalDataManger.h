#pragma once

#include "engine/device/IDeviceInfo.h"
#include "engine/prefs/IPreferenceStore.h"
#include "logger/ILogger.h"

namespace quendle::common::data_cleanup {

/// Deletes the data the application keeps on the device.
class LocalDataManger {
public:
    LocalDataManger() = delete;

    /// Deletes every entry of `store`, then every file directly inside the persistent data
    /// folder of `device`; sub-folders and what they hold stay.
    ///
    /// Only the application's own folder is emptied: when the folder does not carry the
    /// ownership marker (a data folder pointed at a folder of the user's), nothing at all is
    /// deleted, the refusal is logged as an error and std::runtime_error is thrown. The marker
    /// file itself stays. Entries are removed without following symbolic links: a link is
    /// removed as a link (its target is untouched), and a link to a folder is kept like a
    /// sub-folder. Files that cannot be deleted are logged; after trying all of them the call
    /// throws std::runtime_error naming them. A failed write of the emptied store is logged by
    /// the store; its file lies in the data folder and is removed with the others.
    static void DeleteAll(engine::prefs::IPreferenceStore& store,
                          const engine::device::IDeviceInfo& device, logger::ILogger& logger);

    /// The refusal of `DeleteAll` on its own: logs and throws std::runtime_error when the data
    /// folder of `device` does not carry the ownership marker; does nothing otherwise.
    static void EnsureOwnedFolder(const engine::device::IDeviceInfo& device,
                                  logger::ILogger& logger);
};

}  // namespace quendle::common::data_cleanup
