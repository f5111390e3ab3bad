#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/async/Task.h"
#include "engine/device/IDeviceInfo.h"
#include "modules/remote_segmentation/RemoteSegmentationLogger.h"

namespace quendle::modules::remote_segmentation {

/// Texts kept across restarts, one gzip file (RFC 1952 of the UTF-8 bytes, nothing of our own
/// around it) per name in the persistent data folder: "<folder>/<name>.config".
///
/// Saving replaces the file whole and durably (a crash leaves the old file or the new one,
/// never a mix); the compression and the write run on a background thread of this service, and
/// the awaiting coroutine resumes on the main thread. Loading refuses a file that is not
/// complete gzip data or that decompresses to more than `MaxDataBytes`: it is logged and
/// deleted, and reported like a missing file. Loading, checking and deleting first wait for
/// saves still in flight, so they always see the last save.
///
/// Main thread only. Destroying the service waits for the saves in flight.
class LocalFileStorageService {
public:
    static constexpr std::string_view LogTag = "[LocalFileStorageService]";
    static constexpr std::string_view FileFormat = ".config";
    /// The largest text a file may decompress to.
    static constexpr std::size_t MaxDataBytes = 1024 * 1024;

    /// Throws std::invalid_argument for a null dependency.
    LocalFileStorageService(std::shared_ptr<RemoteSegmentationLogger> logger,
                            std::shared_ptr<engine::device::IDeviceInfo> deviceInfo);
    ~LocalFileStorageService();
    LocalFileStorageService(const LocalFileStorageService&) = delete;
    LocalFileStorageService& operator=(const LocalFileStorageService&) = delete;

    /// The file of `name`: the persistent data folder, "/", name, ".config". Throws
    /// std::invalid_argument for a name that is empty, "." or "..", or holds a "/" (names are
    /// the code's own constants, never outside input).
    std::filesystem::path GetFileFullName(std::string_view name) const;

    /// Whether the file of `name` exists.
    bool IsDataExist(std::string_view name) const;

    /// Replaces the file of `name` with the gzip of `data`. Fails (through the task) with
    /// std::runtime_error naming the step when the file cannot be written; the previous file is
    /// then untouched. Cancelled when the scheduler goes away before the write is confirmed.
    engine::async::Task<void> Save(std::string name, std::string data);

    /// Sets `data` to the empty text, then to the text of the file of `name`. False, with a
    /// log line, when there is no such file, or when the file cannot be opened, is not complete
    /// gzip data or is larger than `MaxDataBytes` once decompressed (such a file is deleted).
    bool TryLoad(std::string_view name, std::string& data);

    /// Deletes the file of `name`; nothing when there is none.
    void DeleteData(std::string_view name);

private:
    class Writer;

    std::shared_ptr<RemoteSegmentationLogger> _logger;
    std::shared_ptr<engine::device::IDeviceInfo> _deviceInfo;
    std::unique_ptr<Writer> _writer;
};

}  // namespace quendle::modules::remote_segmentation
