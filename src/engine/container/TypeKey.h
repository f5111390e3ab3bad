#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <type_traits>

#include "engine/type_name/TypeName.h"

namespace quendle::engine::container {

namespace detail {

struct TypeNames {
    std::string_view fullName;
    std::string_view shortName;
};

// One object per type; its address is the type's identity (no RTTI, and cheap to hash).
template <typename T>
inline constexpr TypeNames kTypeNames{type_name::FullTypeName<T>(), type_name::ShortTypeName<T>()};

}  // namespace detail

/// The identity of a type in the container, with its names for messages and loggers. A
/// default-constructed key names no type.
class TypeKey {
public:
    constexpr TypeKey() = default;

    template <typename T>
    static constexpr TypeKey Of() {
        return TypeKey(&detail::kTypeNames<std::remove_cv_t<T>>);
    }

    /// "quendle::main::RootGameController"; empty for the empty key.
    constexpr std::string_view FullName() const { return _names ? _names->fullName : ""; }
    /// "RootGameController"; empty for the empty key.
    constexpr std::string_view ShortName() const { return _names ? _names->shortName : ""; }

    constexpr explicit operator bool() const { return _names != nullptr; }
    constexpr bool operator==(const TypeKey& other) const = default;

    std::size_t Hash() const { return std::hash<const void*>()(_names); }

private:
    constexpr explicit TypeKey(const detail::TypeNames* names) : _names(names) {}

    const detail::TypeNames* _names = nullptr;
};

}  // namespace quendle::engine::container

template <>
struct std::hash<quendle::engine::container::TypeKey> {
    std::size_t operator()(const quendle::engine::container::TypeKey& key) const {
        return key.Hash();
    }
};
