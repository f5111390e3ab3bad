/*
 * Turns hex colour text into a Color by gathering the digits into one 0xRRGGBBAA number for
 * FromHex.
 */
#include "engine/render/Color.h"

namespace quendle::engine::render {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}
}  // namespace

std::optional<Color> Color::Parse(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
    }
    if (text.size() != 6 && text.size() != 8) {
        return std::nullopt;
    }
    // The length check above caps the text at eight digits, so the shifts cannot push a digit out
    // of 32 bits.
    std::uint32_t value = 0;
    for (const char c : text) {
        const int digit = HexDigit(c);
        if (digit < 0) {
            return std::nullopt;
        }
        value = (value << 4U) | static_cast<std::uint32_t>(digit);
    }
    if (text.size() == 6) {
        // Six digits carry no alpha, so full opacity is appended: 6F6F89 becomes 0x6F6F89FF.
        value = (value << 8U) | 0xFFU;
    }
    return FromHex(value);
}

}  // namespace quendle::engine::render
