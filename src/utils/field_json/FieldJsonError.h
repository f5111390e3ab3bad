#pragma once

#include <stdexcept>
#include <string>

namespace quendle::utils::field_json {

/// Raised inside the field JSON reader when a member does not fit its field (wrong JSON type,
/// number out of the field's range). The public reading functions catch it and report it as a
/// failed result; it only reaches callers of the `detail` functions.
class FieldJsonError : public std::runtime_error {
public:
    explicit FieldJsonError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace quendle::utils::field_json
