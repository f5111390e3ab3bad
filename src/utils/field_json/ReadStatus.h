#pragma once

#include <string>
#include <utility>

namespace quendle::utils::field_json {

/// The outcome of applying outside text onto an existing value: success, or the reason it
/// failed (in which case the value was left as it was).
class ReadStatus {
public:
    static ReadStatus Success() { return ReadStatus({}); }
    static ReadStatus Failure(std::string error) { return ReadStatus(std::move(error)); }

    bool Ok() const { return _error.empty(); }
    explicit operator bool() const { return Ok(); }

    /// Why applying failed; empty on success.
    const std::string& Error() const { return _error; }

private:
    explicit ReadStatus(std::string error) : _error(std::move(error)) {}

    std::string _error;
};

}  // namespace quendle::utils::field_json
