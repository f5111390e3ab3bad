#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quendle::sdk::desktop {

/// The string `member` of the JSON object a simulator keeps in `file`: none when the file is
/// missing or damaged, is not an object, or the member is missing, not a string or empty.
std::optional<std::string> StoredString(const std::filesystem::path& file, const char* member);

}  // namespace quendle::sdk::desktop
