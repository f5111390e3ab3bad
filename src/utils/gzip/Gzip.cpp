/*
 * Turns bytes into one gzip member and back through zlib, with the zlib stream held in a small
 * guard object that ends it on every way out. Compressing grows an output string until zlib
 * reports the end of the stream. The string and stream forms of decompressing only supply a reader
 * and share one loop, which refills a fixed input buffer, inflates into a fixed output buffer,
 * checks the size limit and then appends. Bad input becomes a failed result, while a failure in
 * compressing is thrown.
 */
#include "utils/gzip/Gzip.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>

namespace quendle::utils::gzip {

namespace {

// 15 bits of window, plus 16: write and read the gzip wrapper (RFC 1952) rather than zlib's.
constexpr int GzipWindowBits = 15 + 16;
constexpr int DefaultMemoryLevel = 8;
// Size of both fixed buffers used in decompressing, and so the most that one inflate call can
// produce before the limit is checked.
constexpr std::size_t ChunkBytes = 16 * 1024;

// zlib counts in uInt; larger inputs are fed in pieces of at most this much.
constexpr std::size_t MaxZlibPiece = std::numeric_limits<uInt>::max();

// Owns a deflate stream. Copying is barred because zlib's internal state points back at the
// z_stream it was started with. When the constructor throws, the destructor does not run, so
// deflateEnd only sees a started stream.
class Deflater {
public:
    Deflater() {
        if (deflateInit2(&_stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, GzipWindowBits,
                         DefaultMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
            throw std::runtime_error("gzip: zlib could not start compressing");
        }
    }
    ~Deflater() { deflateEnd(&_stream); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    z_stream& Stream() { return _stream; }

private:
    z_stream _stream{};
};

class Inflater {
public:
    Inflater() : _ok(inflateInit2(&_stream, GzipWindowBits) == Z_OK) {}
    ~Inflater() {
        if (_ok) {
            inflateEnd(&_stream);
        }
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    bool Started() const { return _ok; }
    z_stream& Stream() { return _stream; }

private:
    // Must stay declared above _ok: members are set up in this order, and inflateInit2 in the
    // initializer of _ok needs the zeroed stream.
    z_stream _stream{};
    bool _ok;
};

// zlib leaves msg null for some failures; the code then stands in, as in "zlib error -4".
std::string ZlibMessage(const z_stream& stream, int code) {
    if (stream.msg != nullptr) {
        return stream.msg;
    }
    return "zlib error " + std::to_string(code);
}

}  // namespace

std::string Gzip::Compress(std::string_view data) {
    Deflater deflater;
    z_stream& stream = deflater.Stream();
    std::string out;
    // One allocation for the usual case: the bound covers the gzip header and trailer.
    const auto bound = data.size() <= MaxZlibPiece
                           ? deflateBound(&stream, static_cast<uLong>(data.size()))
                           : static_cast<uLong>(data.size());
    // This is only a starting size, above MaxZlibPiece just the input's own length; the loop
    // doubles it whenever it is full.
    out.resize(std::max<std::size_t>(bound, 64));

    std::size_t consumed = 0;
    std::size_t produced = 0;
    int code = Z_OK;
    while (code != Z_STREAM_END) {
        if (stream.avail_in == 0 && consumed < data.size()) {
            const std::size_t piece = std::min(data.size() - consumed, MaxZlibPiece);
            // zlib does not write through next_in; its type is only missing the const.
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + consumed));
            stream.avail_in = static_cast<uInt>(piece);
            consumed += piece;
        }
        if (produced == out.size()) {
            out.resize(out.size() * 2);
        }
        const std::size_t room = std::min(out.size() - produced, MaxZlibPiece);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        stream.avail_out = static_cast<uInt>(room);
        // Once the last piece has been handed over, each call asks to finish, as zlib requires
        // until Z_STREAM_END. Empty input finishes from the first call and still yields a valid
        // member.
        const int flush = consumed == data.size() ? Z_FINISH : Z_NO_FLUSH;
        code = deflate(&stream, flush);
        if (code != Z_OK && code != Z_STREAM_END && code != Z_BUF_ERROR) {
            throw std::runtime_error("gzip: compressing failed: " + ZlibMessage(stream, code));
        }
        produced += room - stream.avail_out;
    }
    out.resize(produced);
    return out;
}

DecompressResult Gzip::Decompress(std::string_view compressed, std::size_t maxBytes) {
    std::size_t offset = 0;
    return Decompress(
        [&](char* buffer, std::size_t capacity, bool&) {
            const std::size_t count = std::min(capacity, compressed.size() - offset);
            std::copy_n(compressed.data() + offset, count, buffer);
            offset += count;
            return count;
        },
        maxBytes);
}

DecompressResult Gzip::Decompress(std::istream& compressed, std::size_t maxBytes) {
    return Decompress(
        [&](char* buffer, std::size_t capacity, bool& failed) {
            compressed.read(buffer, static_cast<std::streamsize>(capacity));
            // A short last read sets eofbit and failbit too, so only bad() counts as an error;
            // gcount() tells how much arrived, and 0 on the next call ends the input.
            if (compressed.bad()) {
                failed = true;
                return std::size_t{0};
            }
            return static_cast<std::size_t>(compressed.gcount());
        },
        maxBytes);
}

DecompressResult Gzip::Decompress(const Reader& read, std::size_t maxBytes) {
    Inflater inflater;
    if (!inflater.Started()) {
        return DecompressResult::Failure("zlib could not start decompressing");
    }
    z_stream& stream = inflater.Stream();
    std::array<char, ChunkBytes> input{};
    std::array<char, ChunkBytes> output{};
    std::string data;
    bool memberEnded = false;
    bool sawInput = false;
    bool needInput = true;

    for (;;) {
        if (stream.avail_in == 0 && needInput) {
            bool failed = false;
            const std::size_t count = read(input.data(), input.size(), failed);
            if (failed) {
                return DecompressResult::Failure("the compressed data could not be read");
            }
            if (count == 0) {
                break;
            }
            sawInput = true;
            stream.next_in = reinterpret_cast<Bytef*>(input.data());
            stream.avail_in = static_cast<uInt>(count);
        }
        if (memberEnded) {
            if (stream.avail_in == 0) {
                continue;  // read on: more members may follow, or the input ends here
            }
            // Bytes after a finished member must start another one: the reset keeps the gzip
            // setting, so inflate expects a fresh header and rejects anything else.
            inflateReset(&stream);
            memberEnded = false;
        }
        stream.next_out = reinterpret_cast<Bytef*>(output.data());
        stream.avail_out = static_cast<uInt>(output.size());
        const int code = inflate(&stream, Z_NO_FLUSH);
        if (code != Z_OK && code != Z_STREAM_END && code != Z_BUF_ERROR) {
            return DecompressResult::Failure("not valid gzip data: " + ZlibMessage(stream, code));
        }
        const std::size_t produced = output.size() - stream.avail_out;
        // data.size() never exceeds maxBytes here, so the subtraction cannot wrap. With maxBytes
        // 20000, a first full chunk of 16384 leaves 3616, and a second chunk of 5000 is refused
        // before it is appended.
        if (produced > maxBytes - data.size()) {
            return DecompressResult::Failure("the data decompresses to more than " +
                                             std::to_string(maxBytes) + " bytes");
        }
        data.append(output.data(), produced);
        if (code == Z_STREAM_END) {
            memberEnded = true;
            needInput = true;
            continue;
        }
        // A full output buffer means inflate may hold more for us without new input.
        needInput = stream.avail_out != 0;
    }

    if (!sawInput) {
        return DecompressResult::Failure("there is no gzip data");
    }
    if (!memberEnded) {
        return DecompressResult::Failure("the gzip data ends before its end marker");
    }
    return DecompressResult::Success(std::move(data));
}

}  // namespace quendle::utils::gzip
