/*
 * Forwards each file operation to its system or C library call without retrying, so short writes,
 * EINTR and errno reach the caller untouched.
 */
#include "engine/files/PosixFileOps.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace quendle::engine::files {

PosixFileOps& PosixFileOps::Instance() {
    static PosixFileOps instance;
    return instance;
}

int PosixFileOps::CreateTemporary(std::string& pathTemplate) {
    // mkostemp writes the chosen name into the string's own buffer; the length stays the same, so
    // the string remains consistent.
    return ::mkostemp(pathTemplate.data(), O_CLOEXEC);
}

ssize_t PosixFileOps::Write(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}

int PosixFileOps::Fsync(int fd) {
    return ::fsync(fd);
}

int PosixFileOps::Close(int fd) {
    return ::close(fd);
}

int PosixFileOps::Rename(const char* from, const char* to) {
    return std::rename(from, to);
}

int PosixFileOps::Unlink(const char* path) {
    return ::unlink(path);
}

int PosixFileOps::OpenDirectory(const char* path) {
    return ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace quendle::engine::files
