#pragma once

#include <stdexcept>
#include <utility>
#include <variant>

#include "core_game/levels/LevelError.h"

namespace quendle::core_game::levels {

// Either a parsed value or the LevelError that explains why there is none. Reading a level or a
// catalogue never throws on bad input; asking a failed result for its value is a programming
// fault and throws std::logic_error.
template <typename T>
class ParseResult {
public:
    ParseResult(T value) : _content(std::move(value)) {}
    ParseResult(LevelError error) : _content(std::move(error)) {}

    bool Ok() const { return std::holds_alternative<T>(_content); }
    explicit operator bool() const { return Ok(); }

    const T& Value() const {
        if (!Ok()) {
            throw std::logic_error("ParseResult::Value on a failed result: " + Error().Reason);
        }
        return std::get<T>(_content);
    }

    const LevelError& Error() const {
        if (Ok()) {
            throw std::logic_error("ParseResult::Error on a successful result");
        }
        return std::get<LevelError>(_content);
    }

private:
    std::variant<T, LevelError> _content;
};

}  // namespace quendle::core_game::levels
