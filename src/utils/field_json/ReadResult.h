#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace quendle::utils::field_json {

/// The outcome of reading outside text into a value: the value, or the reason it could not be
/// read. Reading never throws for bad input; it yields a failed result instead.
template <class T>
class ReadResult {
public:
    static ReadResult Success(T value) { return ReadResult(std::move(value), {}); }
    static ReadResult Failure(std::string error) {
        return ReadResult(std::nullopt, std::move(error));
    }

    bool Ok() const { return _value.has_value(); }
    explicit operator bool() const { return Ok(); }

    /// The value read. Asking for it on a failed result is a programming fault (std::logic_error).
    const T& Value() const& {
        Check();
        return *_value;
    }
    T& Value() & {
        Check();
        return *_value;
    }
    T&& Value() && {
        Check();
        return std::move(*_value);
    }

    /// Why reading failed; empty on success.
    const std::string& Error() const { return _error; }

private:
    ReadResult(std::optional<T> value, std::string error)
        : _value(std::move(value)), _error(std::move(error)) {}

    void Check() const {
        if (!_value) {
            throw std::logic_error("ReadResult holds no value: " + _error);
        }
    }

    std::optional<T> _value;
    std::string _error;
};

}  // namespace quendle::utils::field_json
