#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace quendle::engine::device::detail {

/// `text` with its ASCII letters in lower case (locale names, web address schemes).
inline std::string Lowercase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

}  // namespace quendle::engine::device::detail
