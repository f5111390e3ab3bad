#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/type_name/EnumName.h"
#include "modules/analytics/DecimalNumber.h"

namespace quendle::modules::analytics {

namespace detail {

// Character types hold letters, not numbers (signed and unsigned char are the byte types).
template <class T>
inline constexpr bool IsCharacter =
    std::is_same_v<T, char> || std::is_same_v<T, wchar_t> || std::is_same_v<T, char8_t> ||
    std::is_same_v<T, char16_t> || std::is_same_v<T, char32_t>;

}  // namespace detail

/// One parameter value of an analytics event: text, integer, floating-point number (double or
/// float, kept apart because the sinks render them differently), a decimal amount (money, see
/// DecimalNumber), bool, or absent.
///
/// Every signed integer type and the unsigned ones up to 32 bits (bytes included) are integers; a
/// 64-bit unsigned number is kept as its decimal text (it need not fit a signed integer); an
/// enumeration value is kept as its member's name. Characters (`char`, `char16_t`, ...) are
/// not numbers and do not convert.
class AnalyticsValue {
public:
    using Storage =
        std::variant<std::monostate, std::string, std::int64_t, double, float, DecimalNumber, bool>;

    /// Absent.
    AnalyticsValue() noexcept = default;
    AnalyticsValue(std::nullptr_t) noexcept {}  // NOLINT: implicit, as the values of a map
    AnalyticsValue(std::string value) : _value(std::move(value)) {}
    AnalyticsValue(std::string_view value) : _value(std::string(value)) {}
    AnalyticsValue(const char* value) : _value(std::string(value)) {}
    AnalyticsValue(double value) noexcept : _value(value) {}
    AnalyticsValue(float value) noexcept : _value(value) {}
    AnalyticsValue(DecimalNumber value) : _value(std::move(value)) {}
    AnalyticsValue(bool value) noexcept : _value(value) {}

    template <std::integral T>
    requires(!std::is_same_v<T, bool> && !detail::IsCharacter<T>) AnalyticsValue(T value) {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
            _value = std::to_string(value);
        } else {
            _value = static_cast<std::int64_t>(value);
        }
    }

    template <class E>
    requires std::is_enum_v<E> AnalyticsValue(E value)
        : _value(engine::type_name::EnumName(value)) {}

    const Storage& Get() const noexcept { return _value; }

    /// The value's text: the text itself, the decimal integer, the number as
    /// InvariantNumberText writes it, the decimal amount's plain text, "True" / "False", and the
    /// empty text when absent.
    std::string ToText() const;

    friend bool operator==(const AnalyticsValue&, const AnalyticsValue&) = default;

private:
    Storage _value;
};

}  // namespace quendle::modules::analytics
