#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "engine/files/FileWriteResult.h"
#include "engine/files/IFileOps.h"

namespace quendle::engine::files {

/// Replaces a file's whole content so that a crash or power loss at any moment leaves either the
/// old file or the new one on disk, never a mix:
///
///   1. write the bytes to "<name>.tmp.XXXXXX" in the same folder (created 0600),
///   2. fsync that file, close it,
///   3. rename it over "<name>",
///   4. fsync the folder so the rename itself is on disk.
///
/// Any failure removes the temporary file and is returned, never thrown; until step 3 the old
/// file is untouched. A failed fsync is not retried (after a failed fsync the kernel may already
/// have dropped the dirty pages, so a second fsync can report success for lost data): the caller
/// writes the whole content again, to a new temporary file. If only step 4 fails, the new file is
/// in place but its durability is unknown, and the write is reported as failed.
///
/// Temporary files left by a crash are removed by `RemoveStrayTemporaries`, which the owner of
/// the file calls when it opens it. Not thread-safe for one target; distinct targets are
/// independent.
class AtomicFileWriter {
public:
    /// `ops` is not owned and must outlive the writer; the default is the real system calls.
    explicit AtomicFileWriter(IFileOps& ops);
    AtomicFileWriter();

    [[nodiscard]] FileWriteResult Write(const std::filesystem::path& target,
                                        std::string_view bytes) const;

    /// Deletes the "<name>.tmp.*" files beside `target`; returns how many were removed.
    std::size_t RemoveStrayTemporaries(const std::filesystem::path& target) const;

    /// The file-name prefix of the temporaries of `target` ("<name>.tmp.").
    static std::string TemporaryPrefix(const std::filesystem::path& target);

private:
    IFileOps* _ops;
};

}  // namespace quendle::engine::files
