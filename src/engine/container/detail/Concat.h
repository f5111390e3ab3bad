/*
 * Builds one string from several pieces, adding up their lengths first so that the appends never
 * have to grow the buffer.
 */
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace quendle::engine::container::detail {

/// Joins message parts in one allocation.
inline std::string Concat(std::initializer_list<std::string_view> parts) {
    std::size_t size = 0;
    for (std::string_view part : parts) {
        size += part.size();
    }
    // Owns its characters, so the views need to last only until the call returns.
    std::string text;
    text.reserve(size);
    for (std::string_view part : parts) {
        text.append(part);
    }
    return text;
}

}  // namespace quendle::engine::container::detail
