#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

namespace quendle::sdk::desktop {

/// A record file of one JSON object per line, appended to and never rewritten. Each line is
/// written with a single append, so a crash loses at most the line being written and never
/// mixes two lines; a reader skips a last line that is cut short.
class JsonLinesFile {
public:
    explicit JsonLinesFile(std::filesystem::path path);

    const std::filesystem::path& Path() const noexcept { return _path; }

    /// Appends `line` (written compact) and a newline, creating the file and its folders when
    /// needed. Returns false when the file cannot be written; the simulators record for people
    /// and tests, so a failed record never fails the SDK call that made it.
    bool Append(const nlohmann::ordered_json& line) const;

    /// Every complete line that parses as JSON, in file order; empty when there is no file.
    std::vector<nlohmann::ordered_json> ReadAll() const;

private:
    std::filesystem::path _path;
};

}  // namespace quendle::sdk::desktop
