#pragma once

// Names of types, computed during compilation from the compiler's own signature text, so a
// message or a logger category can name a class without any registration.
//
//   FullTypeName<quendle::main::RootGameController>()  == "quendle::main::RootGameController"
//   ShortTypeName<quendle::main::RootGameController>() == "RootGameController"
//   FullTypeName<StateMachine<RootStateMachineTrigger>>()
//       == "quendle::runtime_state_machine::StateMachine<quendle::main::RootStateMachineTrigger>"
//   ShortTypeName<StateMachine<RootStateMachineTrigger>>()
//       == "StateMachine<RootStateMachineTrigger>"
//
// g++ and clang spell a few things differently; the names are brought to one form: no space
// before '>', '*' or '&' ("A<B<int>>", "const X*"), "std::string" without the library's inline
// "__cxx11" namespace (so "std::basic_string<char>"), and an anonymous namespace as
// "{anonymous}". Both results are views of static storage, valid for the whole program.

#include <cstddef>
#include <string_view>

#include "engine/type_name/FixedName.h"

namespace quendle::engine::type_name {

namespace detail {

template <typename T>
constexpr std::string_view TypeSignature() {
    return __PRETTY_FUNCTION__;
}

// The signature of a known type tells where the type's name starts and how much follows it;
// both are the same for every type.
inline constexpr std::string_view kProbeSignature = TypeSignature<double>();
inline constexpr std::size_t kTypePrefix = kProbeSignature.find("double");
inline constexpr std::size_t kTypeSuffix =
    kProbeSignature.size() - kTypePrefix - std::string_view("double").size();

template <typename T>
constexpr std::string_view RawTypeName() {
    constexpr std::string_view signature = TypeSignature<T>();
    return signature.substr(kTypePrefix, signature.size() - kTypePrefix - kTypeSuffix);
}

// Every rewrite shortens the text, so the raw length is enough room.
template <std::size_t Capacity>
constexpr FixedName<Capacity> NormalizeTypeName(std::string_view raw) {
    constexpr std::string_view clangAnonymous = "(anonymous namespace)";
    constexpr std::string_view libraryInline = "std::__cxx11::";
    FixedName<Capacity> name;
    std::size_t i = 0;
    while (i < raw.size()) {
        const std::string_view rest = raw.substr(i);
        if (rest.starts_with(clangAnonymous)) {
            name.Append("{anonymous}");
            i += clangAnonymous.size();
        } else if (rest.starts_with(libraryInline)) {
            name.Append("std::");
            i += libraryInline.size();
        } else if (raw[i] == ' ' && i + 1 < raw.size() &&
                   (raw[i + 1] == '>' || raw[i + 1] == '*' || raw[i + 1] == '&')) {
            ++i;
        } else {
            name.Append(raw[i]);
            ++i;
        }
    }
    return name;
}

constexpr bool IsIdentifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Drops every qualifier ("ns::", "Outer<int>::", "{anonymous}::") wherever it appears, template
// arguments included.
template <std::size_t Capacity>
constexpr FixedName<Capacity> StripQualifiers(std::string_view full) {
    FixedName<Capacity> name;
    std::size_t i = 0;
    while (i < full.size()) {
        if (full.substr(i).starts_with("::")) {
            if (name.size > 0 && (name.Back() == '>' || name.Back() == '}')) {
                const char close = name.Back();
                const char open = close == '>' ? '<' : '{';
                int depth = 0;
                do {
                    if (name.Back() == close) {
                        ++depth;
                    } else if (name.Back() == open) {
                        --depth;
                    }
                    name.PopBack();
                } while (depth > 0 && name.size > 0);
            }
            while (name.size > 0 && IsIdentifierChar(name.Back())) {
                name.PopBack();
            }
            i += 2;
        } else {
            name.Append(full[i]);
            ++i;
        }
    }
    return name;
}

template <typename T>
struct TypeNameStorage {
    static constexpr std::string_view raw = RawTypeName<T>();
    static constexpr auto full = NormalizeTypeName<raw.size()>(raw);
    static constexpr auto shortName = StripQualifiers<raw.size()>(full.View());
};

}  // namespace detail

/// The namespace-qualified name of T, template arguments included.
template <typename T>
constexpr std::string_view FullTypeName() noexcept {
    return detail::TypeNameStorage<T>::full.View();
}

/// The name of T without any namespace or enclosing-class qualifier, also inside its template
/// arguments ("StateMachine<RootStateMachineTrigger>").
template <typename T>
constexpr std::string_view ShortTypeName() noexcept {
    return detail::TypeNameStorage<T>::shortName.View();
}

}  // namespace quendle::engine::type_name
