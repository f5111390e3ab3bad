#include "modules/service_http_authorized/CustomMD5Encryptor.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace quendle::modules::service_http_authorized {

namespace {

// MD5 as RFC 1321 describes it, written here so that signing needs no crypto library: a game
// that plays offline maps none.
class Md5 {
public:
    void Update(std::string_view bytes) {
        for (const char c : bytes) {
            _block[_used++] = static_cast<std::uint8_t>(c);
            if (_used == _block.size()) {
                Transform();
                _used = 0;
            }
        }
        _length += bytes.size();
    }

    std::array<std::uint8_t, 16> Finish() {
        const std::uint64_t bits = _length * 8;
        _block[_used++] = 0x80;
        if (_used > 56) {
            std::fill(_block.begin() + static_cast<std::ptrdiff_t>(_used), _block.end(), 0);
            Transform();
            _used = 0;
        }
        std::fill(_block.begin() + static_cast<std::ptrdiff_t>(_used), _block.begin() + 56, 0);
        for (std::size_t i = 0; i < 8; ++i) {
            _block[56 + i] = static_cast<std::uint8_t>(bits >> (8 * i));
        }
        Transform();
        std::array<std::uint8_t, 16> digest{};
        for (std::size_t i = 0; i < 16; ++i) {
            digest[i] = static_cast<std::uint8_t>(_state[i / 4] >> (8 * (i % 4)));
        }
        return digest;
    }

private:
    static constexpr std::array<std::uint32_t, 64> Sines = {
        0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613,
        0xfd469501, 0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193,
        0xa679438e, 0x49b40821, 0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d,
        0x02441453, 0xd8a1e681, 0xe7d3fbc8, 0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed,
        0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a, 0xfffa3942, 0x8771f681, 0x6d9d6122,
        0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70, 0x289b7ec6, 0xeaa127fa,
        0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665, 0xf4292244,
        0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
        0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb,
        0xeb86d391};
    static constexpr std::array<int, 16> Shifts = {7, 12, 17, 22, 5, 9,  14, 20,
                                                   4, 11, 16, 23, 6, 10, 15, 21};

    static std::uint32_t RotateLeft(std::uint32_t value, int count) {
        return (value << count) | (value >> (32 - count));
    }

    void Transform() {
        std::array<std::uint32_t, 16> words{};
        for (std::size_t i = 0; i < 16; ++i) {
            words[i] = static_cast<std::uint32_t>(_block[4 * i]) |
                       static_cast<std::uint32_t>(_block[4 * i + 1]) << 8 |
                       static_cast<std::uint32_t>(_block[4 * i + 2]) << 16 |
                       static_cast<std::uint32_t>(_block[4 * i + 3]) << 24;
        }
        std::uint32_t a = _state[0];
        std::uint32_t b = _state[1];
        std::uint32_t c = _state[2];
        std::uint32_t d = _state[3];
        for (std::size_t i = 0; i < 64; ++i) {
            const std::size_t round = i / 16;
            std::uint32_t f = 0;
            std::size_t word = 0;
            if (round == 0) {
                f = (b & c) | (~b & d);
                word = i;
            } else if (round == 1) {
                f = (d & b) | (~d & c);
                word = (5 * i + 1) % 16;
            } else if (round == 2) {
                f = b ^ c ^ d;
                word = (3 * i + 5) % 16;
            } else {
                f = c ^ (b | ~d);
                word = (7 * i) % 16;
            }
            const std::uint32_t next = d;
            d = c;
            c = b;
            b += RotateLeft(a + f + Sines[i] + words[word], Shifts[round * 4 + i % 4]);
            a = next;
        }
        _state[0] += a;
        _state[1] += b;
        _state[2] += c;
        _state[3] += d;
    }

    std::array<std::uint32_t, 4> _state = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    std::array<std::uint8_t, 64> _block{};
    std::size_t _used = 0;
    std::uint64_t _length = 0;
};

}  // namespace

std::string CustomMD5Encryptor::GetMD5Hash(std::string_view data,
                                           std::string_view secretKey) const {
    Md5 md5;
    md5.Update(secretKey);
    md5.Update(data);
    const std::array<std::uint8_t, 16> digest = md5.Finish();
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string text(digest.size() * 2, '0');
    for (std::size_t i = 0; i < digest.size(); ++i) {
        text[2 * i] = Hex[digest[i] >> 4];
        text[2 * i + 1] = Hex[digest[i] & 0x0F];
    }
    return text;
}

}  // namespace quendle::modules::service_http_authorized
