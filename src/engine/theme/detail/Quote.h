#pragma once

#include <string>
#include <string_view>

namespace quendle::engine::theme::detail {

/// `text` in double quotes, as the theme's messages name tokens and keys.
inline std::string Quote(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

}  // namespace quendle::engine::theme::detail
