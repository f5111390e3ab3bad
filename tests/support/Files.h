#pragma once

// Whole files as text, for tests that prepare or inspect what code reads and writes.

#include <filesystem>
#include <string>

namespace quendle::tests {

/// The bytes of `file`; the empty text when it cannot be read.
std::string ReadFile(const std::filesystem::path& file);

/// Whether this process maps `file` (its /proc/self/maps lists the path): a library or a file
/// mapped by the code under test.
bool ProcessMaps(const std::filesystem::path& file);

/// Replaces `file` with `content`, making its folders as needed.
void WriteFile(const std::filesystem::path& file, const std::string& content);

}  // namespace quendle::tests
