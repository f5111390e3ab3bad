#pragma once

#include <optional>
#include <string>
#include <utility>

namespace quendle::utils::gzip {

/// What `Gzip::Decompress` made of its input: the whole decompressed bytes, or why they were
/// refused (the input is not complete gzip data, or it decompresses to more than allowed).
class DecompressResult {
public:
    static DecompressResult Success(std::string data) {
        return DecompressResult(std::move(data), {});
    }
    static DecompressResult Failure(std::string error) {
        return DecompressResult(std::nullopt, std::move(error));
    }

    bool Ok() const { return _data.has_value(); }
    explicit operator bool() const { return Ok(); }

    /// The decompressed bytes; empty on failure.
    std::string& Data() & { return _data ? *_data : _empty; }
    std::string Data() && { return _data ? std::move(*_data) : std::string(); }
    /// Why the input was refused; empty on success.
    const std::string& Error() const { return _error; }

private:
    DecompressResult(std::optional<std::string> data, std::string error)
        : _data(std::move(data)), _error(std::move(error)) {}

    std::optional<std::string> _data;
    std::string _error;
    std::string _empty;
};

}  // namespace quendle::utils::gzip
