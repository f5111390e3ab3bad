#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <string>
#include <string_view>

#include "utils/gzip/DecompressResult.h"

namespace quendle::utils::gzip {

/// The gzip format (RFC 1952) through zlib. Stateless; safe on any thread.
class Gzip {
public:
    /// One gzip member holding `data`, deflated at zlib's default level. Throws
    /// std::runtime_error only when zlib itself fails (out of memory).
    static std::string Compress(std::string_view data);

    /// Decompresses gzip data from outside (a file, an answer), which is never trusted: the
    /// output is capped at `maxBytes` while it is produced (the size stored in the gzip trailer
    /// is not consulted), so a small input that would expand enormously costs at most
    /// `maxBytes` of memory before it is refused. Several members one after the other are read
    /// as one text, as RFC 1952 allows. Refused, with the reason: no data at all, a stream that
    /// ends inside a member, bytes that are not gzip (also after a complete member), a failed
    /// checksum, output beyond `maxBytes`. Never throws for bad input.
    static DecompressResult Decompress(std::string_view compressed, std::size_t maxBytes);

    /// As above, reading the compressed bytes from `compressed` in small pieces, so the input
    /// is not held in memory whole either. A read error of the stream is refused too.
    static DecompressResult Decompress(std::istream& compressed, std::size_t maxBytes);

private:
    /// Fills the buffer with up to `capacity` bytes and returns how many; 0 ends the input.
    using Reader = std::function<std::size_t(char* buffer, std::size_t capacity, bool& failed)>;
    static DecompressResult Decompress(const Reader& read, std::size_t maxBytes);
};

}  // namespace quendle::utils::gzip
