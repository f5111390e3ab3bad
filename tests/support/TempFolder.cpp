/*
 * Makes a uniquely named directory, keeps its path and deletes the whole tree on destruction.
 */
#include "support/TempFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <system_error>

#include "support/Files.h"

namespace quendle::tests {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "quendle-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer and `pattern` holds the
    // real name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    }
    _path = pattern;
}

TempFolder::~TempFolder() {
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(_path, ignored);
}

fs::path TempFolder::Write(const std::string& relative, const std::string& content) const {
    const fs::path file = _path / relative;
    WriteFile(file, content);
    return file;
}

void TempFolder::Remove(const std::string& relative) const {
    fs::remove(_path / relative);
}

}  // namespace quendle::tests
