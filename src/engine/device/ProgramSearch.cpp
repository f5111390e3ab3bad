#include "engine/device/ProgramSearch.h"

#include <unistd.h>

#include <filesystem>
#include <sstream>

namespace quendle::engine::device {

std::optional<std::string> ProgramSearch::Find(const std::string& name, const char* pathVariable) {
    namespace fs = std::filesystem;
    if (name.empty()) {
        return std::nullopt;
    }
    if (name.find('/') != std::string::npos) {
        return ::access(name.c_str(), X_OK) == 0 ? std::optional(name) : std::nullopt;
    }
    std::stringstream path(pathVariable && *pathVariable ? pathVariable
                                                         : "/usr/local/bin:/usr/bin:/bin");
    for (std::string folder; std::getline(path, folder, ':');) {
        const std::string candidate = (folder.empty() ? fs::path(".") : fs::path(folder)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

}  // namespace quendle::engine::device
