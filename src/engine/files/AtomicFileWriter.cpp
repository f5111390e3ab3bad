/*
 * Replaces a file's content so that readers find either the old or the new content under its name.
 * The bytes go to a temporary file beside the target, which is synced, closed and renamed over it;
 * then the folder is synced so the rename itself lasts. System calls go through the IFileOps given
 * at construction, except for listing the folder when leftover temporaries are removed.
 */
#include "engine/files/AtomicFileWriter.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/files/PosixFileOps.h"

namespace quendle::engine::files {

namespace {

FileWriteResult Failure(std::string step, int errorNumber, const std::filesystem::path& target) {
    FileWriteResult result;
    result.ok = false;
    result.step = std::move(step);
    result.errorNumber = errorNumber;
    // Uses result.step because the parameter has already been moved from.
    result.message = "could not write " + target.string() + ": " + result.step + " failed (" +
                     std::strerror(errorNumber) + ")";
    return result;
}

}  // namespace

// Only the address is kept, so ops must outlive the writer.
AtomicFileWriter::AtomicFileWriter(IFileOps& ops) : _ops(&ops) {}

AtomicFileWriter::AtomicFileWriter() : AtomicFileWriter(PosixFileOps::Instance()) {}

std::string AtomicFileWriter::TemporaryPrefix(const std::filesystem::path& target) {
    return target.filename().string() + ".tmp.";
}

FileWriteResult AtomicFileWriter::Write(const std::filesystem::path& target,
                                        std::string_view bytes) const {
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    // Placed in the target's folder because rename cannot cross file systems. The string is not
    // const: the rename and unlink below need the name actually created.
    std::string temporary = (folder / (TemporaryPrefix(target) + "XXXXXX")).string();
    const int fd = _ops->CreateTemporary(temporary);
    if (fd < 0) {
        return Failure("create temporary file", errno, target);
    }

    // Everything up to the rename works on the temporary file only; on failure it is removed
    // and the old file is as it was.
    auto abandon = [&](std::string step, int errorNumber, bool closeFile) {
        // errorNumber was passed by value, so these cleanup calls cannot overwrite the reported
        // cause.
        if (closeFile) {
            _ops->Close(fd);
        }
        _ops->Unlink(temporary.c_str());
        return Failure(std::move(step), errorNumber, target);
    };

    std::size_t written = 0;
    while (written < bytes.size()) {
        // A write may be short: if 4 of 10 bytes are taken, the next call starts at offset 4 with
        // 6 left.
        const ssize_t n = _ops->Write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return abandon("write", errno, true);
        }
        // A zero result sets no errno and would loop forever, so it is reported as EIO.
        if (n == 0) {
            return abandon("write", EIO, true);
        }
        written += static_cast<std::size_t>(n);
    }
    if (_ops->Fsync(fd) != 0) {
        return abandon("fsync", errno, true);
    }
    // close(2) can report a deferred write error (network file systems); it counts as a failure.
    if (_ops->Close(fd) != 0) {
        // The descriptor is not closed again: Linux releases it even when close fails, and its
        // number may already be reused.
        return abandon("close", errno, false);
    }
    if (_ops->Rename(temporary.c_str(), target.c_str()) != 0) {
        return abandon("rename", errno, false);
    }

    // From here on the target already has the new content, so a failure means only that the rename
    // may not survive a crash.
    const int folderFd = _ops->OpenDirectory(folder.c_str());
    if (folderFd < 0) {
        return Failure("open folder for fsync", errno, target);
    }
    const int syncResult = _ops->Fsync(folderFd);
    // Saved before Close, which may change errno.
    const int syncError = errno;
    _ops->Close(folderFd);
    if (syncResult != 0) {
        return Failure("fsync of the folder", syncError, target);
    }
    return FileWriteResult::Success();
}

// Must not run during a Write to the same target, whose temporary matches the prefix too. A folder
// that cannot be listed ends the loop, and the count so far is returned.
std::size_t AtomicFileWriter::RemoveStrayTemporaries(const std::filesystem::path& target) const {
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    const std::string prefix = TemporaryPrefix(target);
    std::size_t removed = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
            _ops->Unlink(it->path().c_str()) == 0) {
            ++removed;
        }
    }
    return removed;
}

}  // namespace quendle::engine::files
