/*
 * Backs the asset tests with real files: tests fill and thin out a uniquely named directory by
 * relative path, and its lifetime is that of the object.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace quendle::engine::assets::testing {

/// A fresh assets folder under the system's temporary folder, removed at the end.
class AssetFolder {
public:
    AssetFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quendle-assets-XXXXXX").string();
        // Replaces the X characters in place, so the string must be writable and the path is taken
        // from it afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp failed";
        }
        _path = pattern;
    }
    ~AssetFolder() {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

    /// Writes `content` to `relative` (folders made as needed).
    void Write(const std::string& relative, const std::string& content) const {
        const auto file = _path / relative;
        std::filesystem::create_directories(file.parent_path());
        // Replaces an existing file; the temporary stream closes at the end of the statement, so
        // the content can be read once Write returns.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
    }
    void Remove(const std::string& relative) const { std::filesystem::remove(_path / relative); }

private:
    std::filesystem::path _path;
};

}  // namespace quendle::engine::assets::testing
