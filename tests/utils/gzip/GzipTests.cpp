/*
 * Checks gzip compression and decompression, with input from memory and from a stream. Compressed
 * text is inflated by zlib itself before Decompress sees it, so a mistake shared by both
 * directions cannot cancel out. The other tests give Decompress oversized, damaged, joined and
 * unreadable input. Each call takes a cap on the output size and returns a result that tests as
 * true on success and otherwise carries an error text.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>

#include "utils/gzip/Gzip.h"

namespace {

using quendle::utils::gzip::Gzip;

constexpr std::size_t MiB = 1024 * 1024;

// What any other gzip reader makes of our output: zlib's own one-shot inflate, told the exact
// size, so this does not lean on the code under test.
std::string InflateWithZlib(const std::string& compressed, std::size_t size) {
    std::string out(size, '\0');
    z_stream stream{};
    // 31 is 15, the largest window, plus 16, which makes zlib accept the gzip format only.
    EXPECT_EQ(inflateInit2(&stream, 31), Z_OK);
    // zlib declares next_in without const, but inflate only reads from it, so the cast does not
    // lead to a write.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    // Z_FINISH asks for everything in one call, so the output must fit in `size` bytes.
    // Z_STREAM_END comes only after zlib has also matched the trailer's checksum and length.
    EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
    EXPECT_EQ(stream.avail_in, 0u) << "bytes after the gzip member";
    inflateEnd(&stream);
    return out;
}

std::string RandomBytes(std::size_t size) {
    // The fixed seed gives the same bytes at every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (auto& byte : bytes) {
        byte = static_cast<char>(random() & 0xff);
    }
    return bytes;
}

// The gzip trailer's last four bytes are the input size modulo 2^32 (little-endian).
void ForgeSizeField(std::string& gzip, std::uint32_t size) {
    for (int i = 0; i < 4; ++i) {
        gzip[gzip.size() - 4 + static_cast<std::size_t>(i)] =
            static_cast<char>((size >> (8 * i)) & 0xff);
    }
}

TEST(Gzip, CompressedTextIsStandardGzipThatDecompressesToTheSameBytes) {
    // The explicit length carries the third text past its NUL, where a plain literal would end.
    // The longest text, 3 MiB, stays below the 4 MiB cap used in the loop.
    const std::string cases[] = {
        "",
        R"({"data":{"configs":{"application":{"livesPerLevel":5}}}})",
        std::string("caf\xc3\xa9 \xe2\x9c\x93 and a NUL \0 inside", 27),
        RandomBytes(100'000),  // incompressible, several output chunks
        std::string(3 * MiB, 'x'),
    };
    for (const auto& text : cases) {
        const std::string gzip = Gzip::Compress(text);
        // A gzip member has at least a 10-byte header and an 8-byte trailer.
        ASSERT_GE(gzip.size(), 18u);
        // 1F 8B marks gzip data. The cast matters for the second byte, which is negative where
        // char is signed and would then not equal 0x8b.
        EXPECT_EQ(static_cast<unsigned char>(gzip[0]), 0x1f);
        EXPECT_EQ(static_cast<unsigned char>(gzip[1]), 0x8b);
        EXPECT_EQ(InflateWithZlib(gzip, text.size()), text);

        auto fromMemory = Gzip::Decompress(gzip, 4 * MiB);
        ASSERT_TRUE(fromMemory) << fromMemory.Error();
        EXPECT_EQ(fromMemory.Data(), text);

        std::istringstream stream(gzip);
        auto fromStream = Gzip::Decompress(stream, 4 * MiB);
        ASSERT_TRUE(fromStream) << fromStream.Error();
        EXPECT_EQ(fromStream.Data(), text);
    }
}

TEST(Gzip, OutputIsCappedWhileItIsProducedWhateverTheTrailerClaims) {
    const std::string exact(MiB, 'a');
    // The cap is inclusive: 1048576 bytes pass, and the first case below adds a single byte to be
    // refused.
    EXPECT_TRUE(Gzip::Decompress(Gzip::Compress(exact), MiB));

    // A bomb: 16 MiB of zeros are about 16 KiB of gzip. Refused after at most 1 MiB + one chunk.
    std::string bomb = Gzip::Compress(std::string(16 * MiB, '\0'));
    // The input is far smaller than the cap, so a refusal has to come from counting the output.
    ASSERT_LT(bomb.size(), 20'000u);
    std::string liar = bomb;
    // The cap error is still expected, not a size mismatch, because the trailer is reached only
    // after all the output.
    ForgeSizeField(liar, 10);

    struct Case {
        const char* name;
        std::string gzip;
    } cases[] = {
        {"one byte over", Gzip::Compress(exact + "a")},
        {"bomb", bomb},
        {"bomb claiming 10 bytes", liar},
    };
    for (const auto& c : cases) {
        auto result = Gzip::Decompress(c.gzip, MiB);
        EXPECT_FALSE(result) << c.name;
        EXPECT_NE(result.Error().find("more than 1048576 bytes"), std::string::npos)
            << c.name << ": " << result.Error();
        // Output produced before the cap was hit is not handed over along with the error.
        EXPECT_TRUE(result.Data().empty()) << c.name;
    }
}

TEST(Gzip, DataThatIsNotOneOrMoreCompleteMembersIsRefused) {
    const std::string text = R"({"data":{"user":{"id":7}}})";
    const std::string gzip = Gzip::Compress(text);
    std::string badChecksum = gzip;
    // The trailer holds four checksum bytes and then four size bytes, so size() - 5 is the last
    // byte of the checksum.
    badChecksum[badChecksum.size() - 5] ^= 0x01;  // a CRC-32 byte
    std::string badSize = gzip;
    ForgeSizeField(badSize, 3);
    std::string badBody = gzip;
    // Index 12 lies past the ten-byte header, in the compressed data.
    badBody[12] ^= 0x55;

    const struct Case {
        const char* name;
        std::string input;
    } cases[] = {
        {"empty", ""},
        {"plain text", text},
        {"zlib format, not gzip",
         [&] {
             // compressBound gives the worst case. compress then sets `size` to the bytes really
             // written, and the resize drops the unused rest.
             uLongf size = compressBound(static_cast<uLong>(text.size()));
             std::string zlib(size, '\0');
             compress(reinterpret_cast<Bytef*>(zlib.data()), &size,
                      reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()));
             zlib.resize(size);
             return zlib;
         }()},
        {"header only", gzip.substr(0, 10)},
        {"cut before the trailer", gzip.substr(0, gzip.size() - 8)},
        {"cut inside the trailer", gzip.substr(0, gzip.size() - 1)},
        {"wrong checksum", badChecksum},
        {"wrong size field", badSize},
        {"damaged body", badBody},
        {"garbage after a member", gzip + "garbage"},
    };
    for (const auto& c : cases) {
        auto result = Gzip::Decompress(c.input, MiB);
        EXPECT_FALSE(result) << c.name;
        EXPECT_FALSE(result.Error().empty()) << c.name;
    }
}

TEST(Gzip, MembersOneAfterTheOtherReadAsOneText) {
    // The JSON is cut in two, so stopping after the first member would give only {"data": instead
    // of the whole text.
    const std::string joined = Gzip::Compress("{\"data\":") + Gzip::Compress("{}}");
    auto result = Gzip::Decompress(joined, MiB);
    ASSERT_TRUE(result) << result.Error();
    EXPECT_EQ(result.Data(), "{\"data\":{}}");

    // The cap counts across members.
    const std::string twoHalves =
        Gzip::Compress(std::string(MiB / 2 + 1, 'a')) + Gzip::Compress(std::string(MiB / 2, 'b'));
    // The halves are 524289 and 524288 bytes: each fits alone, but together they make 1048577, one
    // more than the cap.
    EXPECT_FALSE(Gzip::Decompress(twoHalves, MiB));
}

TEST(Gzip, AStreamThatFailsToReadIsRefused) {
    std::istringstream stream(Gzip::Compress("text"));
    // The bytes underneath are a complete gzip member, so the stream's state is the only reason to
    // refuse.
    stream.setstate(std::ios::badbit);
    EXPECT_FALSE(Gzip::Decompress(stream, MiB));
}

}  // namespace
