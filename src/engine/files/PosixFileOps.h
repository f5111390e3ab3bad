#pragma once

#include "engine/files/IFileOps.h"

namespace quendle::engine::files {

/// The real system calls. Stateless; `Instance()` is shared by everyone who does not inject a
/// test double.
class PosixFileOps : public IFileOps {
public:
    static PosixFileOps& Instance();

    int CreateTemporary(std::string& pathTemplate) override;
    ssize_t Write(int fd, const void* data, std::size_t size) override;
    int Fsync(int fd) override;
    int Close(int fd) override;
    int Rename(const char* from, const char* to) override;
    int Unlink(const char* path) override;
    int OpenDirectory(const char* path) override;
};

}  // namespace quendle::engine::files
