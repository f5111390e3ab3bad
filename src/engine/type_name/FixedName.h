#pragma once

#include <cstddef>
#include <string_view>

namespace quendle::engine::type_name::detail {

// A name computed during compilation and kept in static storage, so the binary holds only the
// names that are used and never the compiler's whole function signature.
template <std::size_t Capacity>
struct FixedName {
    char data[Capacity + 1]{};
    std::size_t size = 0;

    constexpr void Append(char c) { data[size++] = c; }
    constexpr void Append(std::string_view text) {
        for (char c : text) {
            Append(c);
        }
    }
    constexpr char Back() const { return data[size - 1]; }
    constexpr void PopBack() { data[--size] = '\0'; }
    constexpr std::string_view View() const { return {data, size}; }
};

}  // namespace quendle::engine::type_name::detail
