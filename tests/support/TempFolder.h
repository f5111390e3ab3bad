#pragma once

#include <filesystem>
#include <string>

namespace quendle::tests {

/// A fresh folder of its own under the system's temporary folder, removed with everything in
/// it when the object goes away. Throws `std::system_error` when no folder can be made.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

    /// Writes `content` to `relative` below the folder (its folders made as needed) and returns
    /// the file's path.
    std::filesystem::path Write(const std::string& relative, const std::string& content) const;
    /// Removes `relative` below the folder, if it is there.
    void Remove(const std::string& relative) const;

private:
    std::filesystem::path _path;
};

}  // namespace quendle::tests
