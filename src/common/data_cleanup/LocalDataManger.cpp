/*
 * Empties the application's data folder in a fixed order: ownership check, preference store,
 * listing, removal, final report. The check comes first and throws, so a refused folder leaves the
 * store untouched as well. A failed write of the store is only logged, whereas a failed listing or
 * removal ends in an exception.
 */
#include "common/data_cleanup/LocalDataManger.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace quendle::common::data_cleanup {

namespace fs = std::filesystem;

namespace {

// What a listed entry is, seen without following a link.
enum class EntryKind { Folder, Removable };

// Reads the entry's own status first and looks at a link's target only to tell folder links apart.
// A dangling link therefore comes out as Removable.
EntryKind KindOf(const fs::directory_entry& entry) {
    std::error_code error;
    const fs::file_status own = entry.symlink_status(error);
    if (error) {
        return EntryKind::Removable;  // gone meanwhile, or unreadable: removing it will tell
    }
    if (fs::is_directory(own)) {
        return EntryKind::Folder;
    }
    if (fs::is_symlink(own)) {
        // A link to a folder is kept as a folder would be; the target is never entered.
        const fs::file_status target = fs::status(entry.path(), error);
        if (!error && fs::is_directory(target)) {
            return EntryKind::Folder;
        }
    }
    return EntryKind::Removable;
}

}  // namespace

void LocalDataManger::EnsureOwnedFolder(const engine::device::IDeviceInfo& device,
                                        logger::ILogger& logger) {
    if (!device.IsOwnedDataFolder()) {
        const fs::path& folder = device.PersistentDataPath();
        logger.Error(
            "Refusing to delete the user data: the data folder {0} is not the application's own "
            "(no ownership marker); nothing was deleted",
            folder.string());
        throw std::runtime_error("the data folder " + folder.string() +
                                 " is not owned by the application; nothing was deleted");
    }
}

void LocalDataManger::DeleteAll(engine::prefs::IPreferenceStore& store,
                                const engine::device::IDeviceInfo& device,
                                logger::ILogger& logger) {
    const fs::path& folder = device.PersistentDataPath();
    EnsureOwnedFolder(device, logger);

    if (const auto result = store.DeleteAll(); !result) {
        logger.Warning("The emptied preference store was not written: {0}", result.message);
    }

    const std::string marker = device.OwnershipMarkerFileName();
    std::vector<fs::path> removable;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // Skipping the marker keeps the folder recognisable as owned, so a later deletion is not
        // refused.
        if (it->path().filename() == marker || KindOf(*it) == EntryKind::Folder) {
            continue;
        }
        // Paths are collected first and removed after the walk, because the standard leaves open
        // whether a directory iterator notices entries removed meanwhile.
        removable.push_back(it->path());
    }
    // Also covers a folder that could not be opened; the store is already emptied here, but no
    // file has been removed.
    if (error) {
        logger.Error("The data folder {0} cannot be listed: {1}", folder.string(), error.message());
        throw std::runtime_error("the data folder " + folder.string() +
                                 " cannot be listed: " + error.message());
    }

    std::string failed;
    for (const fs::path& path : removable) {
        // fs::remove unlinks a symbolic link itself, never its target.
        std::error_code removeError;
        // A file that vanished since the listing is no failure: fs::remove returns false for it
        // and leaves the error clear.
        fs::remove(path, removeError);
        if (removeError) {
            logger.Error("Cannot delete {0}: {1}", path.string(), removeError.message());
            // If a.json and b.json both fail, the message ends in "a.json, b.json".
            failed += (failed.empty() ? "" : ", ") + path.filename().string();
        }
    }
    if (!failed.empty()) {
        throw std::runtime_error("the user data was not deleted completely; left: " + failed);
    }
    logger.Information("Deleted the preference store and {0} files of {1}", removable.size(),
                       folder.string());
}

}  // namespace quendle::common::data_cleanup
