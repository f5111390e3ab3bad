#pragma once

// Names of enumeration members, computed during compilation from the compiler's signature text
// of a function templated on the value.
//
//   EnumName(RootStateMachineTrigger::Game)                   == "Game"
//   EnumName(static_cast<RootStateMachineTrigger>(42))        == "42"
//
// The values looked at lie in [kEnumNameMin, kEnumNameMax] (narrowed to what the underlying type
// can hold); a value outside that range, or one that no member has, is written as its number.
// When two members share a value, the one the compiler reports (the first declared) is used.

#include <array>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/type_name/FixedName.h"

namespace quendle::engine::type_name {

inline constexpr long long kEnumNameMin = -128;
inline constexpr long long kEnumNameMax = 255;

namespace detail {

template <auto Value>
constexpr std::string_view ValueSignature() {
    return __PRETTY_FUNCTION__;
}

enum class ProbeEnum { ProbeValue };

inline constexpr std::string_view kValueProbeSignature = ValueSignature<ProbeEnum::ProbeValue>();
inline constexpr std::string_view kValueProbeName =
    "quendle::engine::type_name::detail::ProbeEnum::ProbeValue";
inline constexpr std::size_t kValuePrefix = kValueProbeSignature.find(kValueProbeName);
inline constexpr std::size_t kValueSuffix =
    kValueProbeSignature.size() - kValuePrefix - kValueProbeName.size();

// A member is written "ns::E::Member" (or "ns::Member" for an unscoped enumeration); a value
// without a member is written as a cast, "(ns::E)7". The member's name is the last component.
template <auto Value>
constexpr std::string_view RawValueName() {
    constexpr std::string_view signature = ValueSignature<Value>();
    constexpr std::string_view text =
        signature.substr(kValuePrefix, signature.size() - kValuePrefix - kValueSuffix);
    if (text.empty() || text.front() == '(' || text.front() == '-' ||
        (text.front() >= '0' && text.front() <= '9')) {
        return {};
    }
    const std::size_t colon = text.rfind("::");
    return colon == std::string_view::npos ? text : text.substr(colon + 2);
}

template <auto Value>
struct ValueNameStorage {
    static constexpr std::string_view raw = RawValueName<Value>();
    static constexpr auto name = [] {
        FixedName<raw.size()> fixed;
        fixed.Append(raw);
        return fixed;
    }();
};

// Widened so that the comparisons below also accept character types.
template <typename T>
constexpr auto Widen(T number) {
    if constexpr (std::is_signed_v<T>) {
        return static_cast<long long>(number);
    } else {
        return static_cast<unsigned long long>(number);
    }
}

template <typename E>
struct EnumRange {
    using Underlying = std::underlying_type_t<E>;
    static constexpr long long min =
        std::cmp_less(Widen(std::numeric_limits<Underlying>::min()), kEnumNameMin)
            ? kEnumNameMin
            : static_cast<long long>(std::numeric_limits<Underlying>::min());
    static constexpr long long max =
        std::cmp_greater(Widen(std::numeric_limits<Underlying>::max()), kEnumNameMax)
            ? kEnumNameMax
            : static_cast<long long>(std::numeric_limits<Underlying>::max());
    static constexpr std::size_t count = static_cast<std::size_t>(max - min + 1);
};

template <typename E, std::size_t... Index>
constexpr auto MakeEnumNames(std::index_sequence<Index...>) {
    return std::array<std::string_view, sizeof...(Index)>{
        ValueNameStorage<static_cast<E>(EnumRange<E>::min + static_cast<long long>(Index))>::name
            .View()...};
}

template <typename E>
inline constexpr auto kEnumNames =
    MakeEnumNames<E>(std::make_index_sequence<EnumRange<E>::count>{});

}  // namespace detail

/// The name of the member with this value, or an empty view when there is none (or the value
/// lies outside the range looked at).
template <typename E>
requires std::is_enum_v<E>
constexpr std::string_view TryEnumName(E value) noexcept {
    const auto number = detail::Widen(static_cast<std::underlying_type_t<E>>(value));
    if (std::cmp_less(number, detail::EnumRange<E>::min) ||
        std::cmp_greater(number, detail::EnumRange<E>::max)) {
        return {};
    }
    return detail::kEnumNames<E>[static_cast<std::size_t>(static_cast<long long>(number) -
                                                          detail::EnumRange<E>::min)];
}

/// The name of the member with this value, or the value's number when no member has it.
template <typename E>
requires std::is_enum_v<E> std::string EnumName(E value) {
    const std::string_view name = TryEnumName(value);
    if (!name.empty()) {
        return std::string(name);
    }
    return std::to_string(detail::Widen(static_cast<std::underlying_type_t<E>>(value)));
}

}  // namespace quendle::engine::type_name
