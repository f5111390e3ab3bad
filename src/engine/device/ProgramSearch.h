#pragma once

#include <optional>
#include <string>

namespace quendle::engine::device {

/// Where a program the device runs is found: a name with a slash is taken as it is, a bare name
/// is looked up in the folders of `pathVariable` (the PATH value; the usual system folders when
/// it is null or empty), as a shell would, but without one.
class ProgramSearch {
public:
    ProgramSearch() = delete;

    /// The executable file, or nullopt when there is none.
    static std::optional<std::string> Find(const std::string& name, const char* pathVariable);
};

}  // namespace quendle::engine::device
