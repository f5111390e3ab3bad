#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace quendle::engine::files {

/// The few POSIX calls a durable file write makes, behind an interface so a test can make one of
/// them fail (a full disk, a failing fsync) or stop the program between two of them. Every
/// operation follows its POSIX namesake: -1 (or a negative count) and `errno` on failure.
class IFileOps {
public:
    virtual ~IFileOps() = default;

    /// mkostemp(3) with O_CLOEXEC: `pathTemplate` ends in "XXXXXX", which is replaced in place.
    virtual int CreateTemporary(std::string& pathTemplate) = 0;
    virtual ssize_t Write(int fd, const void* data, std::size_t size) = 0;
    virtual int Fsync(int fd) = 0;
    virtual int Close(int fd) = 0;
    virtual int Rename(const char* from, const char* to) = 0;
    virtual int Unlink(const char* path) = 0;
    /// open(2) of a folder, read-only, so that it can be fsynced.
    virtual int OpenDirectory(const char* path) = 0;
};

}  // namespace quendle::engine::files
