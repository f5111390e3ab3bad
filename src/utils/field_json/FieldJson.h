#pragma once

// Field JSON: the one JSON rule of every backend and cache format. A record is described once
// with BOOST_DESCRIBE_STRUCT (or BOOST_DESCRIBE_CLASS inside a class template) and that
// description drives writing, reading and overlaying:
//
// - Writing: an object whose members are exactly the field names, in declaration order with the
//   fields of base records first, written compact. Invalid UTF-8 in a text field is written as
//   U+FFFD, so writing never fails.
// - Reading: members present in the text fill their fields; missing members, members without a
//   field and members spelled differently leave the record at its defaults. A JSON null counts
//   as "no value": it clears a std::optional and leaves any other field as it is.
// - Overlay: the same reading applied onto an existing value: nested records are applied onto the
//   nested records already there, arrays and maps are replaced whole.
//
// Supported field types: bool, integer types (range checked), floating point, std::string,
// nlohmann::ordered_json (any JSON, taken and written as is), enumerations (as their underlying
// integer), std::optional<T>, std::vector<T>, std::map<std::string, T> and described records.
//
// Outside text is never trusted: text that is not JSON, nesting deeper than MaxNestingDepth,
// a member of the wrong JSON type or a number that does not fit its field yields a failed
// result that names the member (for example "$.data.user.id: ..."), never a crash or an
// exception.

#include <boost/describe/members.hpp>
#include <boost/describe/modifiers.hpp>
#include <boost/mp11/algorithm.hpp>
#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "utils/field_json/FieldJsonError.h"
#include "utils/field_json/ReadResult.h"
#include "utils/field_json/ReadStatus.h"

namespace quendle::utils::field_json {

/// Deepest nesting of arrays and objects that Parse accepts (the outermost value is level 1).
inline constexpr int MaxNestingDepth = 64;

/// Compact text of a JSON value; invalid UTF-8 in strings is replaced by U+FFFD.
std::string Dump(const nlohmann::ordered_json& json);

/// Parses outside text into a JSON value, refusing nesting deeper than MaxNestingDepth before
/// the parser sees it (so even text nested 100,000 deep costs one linear scan).
ReadResult<nlohmann::ordered_json> Parse(std::string_view text);

namespace detail {

template <class T>
inline constexpr bool DependentFalse = false;

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

template <class T>
inline constexpr bool IsRecord =
    std::is_class_v<T>&& boost::describe::has_describe_members<T>::value;

template <class T>
using Members = boost::describe::describe_members<T, boost::describe::mod_any_access |
                                                         boost::describe::mod_inherited>;

/// Where a value sits inside the text being read; rendered only when an error is reported.
struct Path {
    const Path* parent = nullptr;
    std::string_view member;
    std::size_t index = 0;
    bool isIndex = false;

    std::string ToString() const;
};

[[noreturn]] void ThrowMismatch(const Path& path, std::string_view expected,
                                const nlohmann::ordered_json& found);
[[noreturn]] void ThrowOutOfRange(const Path& path, const nlohmann::ordered_json& found,
                                  std::string_view fieldType);

template <class T>
void WriteValue(const T& value, nlohmann::ordered_json& out) {
    using J = nlohmann::ordered_json;
    if constexpr (std::is_same_v<T, bool> || std::is_integral_v<T> || std::is_floating_point_v<T> ||
                  std::is_same_v<T, std::string> || std::is_same_v<T, J>) {
        out = value;
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (IsOptional<T>::value) {
        if (value) {
            WriteValue(*value, out);
        } else {
            out = nullptr;
        }
    } else if constexpr (IsVector<T>::value) {
        out = J::array();
        auto& array = out.template get_ref<J::array_t&>();
        array.reserve(value.size());
        for (const auto& element : value) {
            array.emplace_back();
            WriteValue(static_cast<const typename T::value_type&>(element), array.back());
        }
    } else if constexpr (IsStringMap<T>::value) {
        out = J::object();
        for (const auto& [key, element] : value) {
            WriteValue(element, out[key]);
        }
    } else if constexpr (IsRecord<T>) {
        out = J::object();
        // The member names of a record are distinct, so members are appended without the
        // ordered map's search for an existing key.
        auto& object = out.template get_ref<J::object_t&>();
        object.reserve(boost::mp11::mp_size<Members<T>>::value);
        boost::mp11::mp_for_each<Members<T>>([&](auto member) {
            object.emplace_back(member.name, J());
            WriteValue(value.*member.pointer, object.back().second);
        });
    } else {
        static_assert(DependentFalse<T>, "field JSON does not support this field type");
    }
}

template <class T>
T ReadIntegral(const nlohmann::ordered_json& in, const Path& path, std::string_view fieldType) {
    if (in.is_number_unsigned()) {
        const auto number = in.get<std::uint64_t>();
        if (!std::in_range<T>(number)) {
            ThrowOutOfRange(path, in, fieldType);
        }
        return static_cast<T>(number);
    }
    if (in.is_number_integer()) {
        const auto number = in.get<std::int64_t>();
        if (!std::in_range<T>(number)) {
            ThrowOutOfRange(path, in, fieldType);
        }
        return static_cast<T>(number);
    }
    if (in.is_number_float()) {
        ThrowOutOfRange(path, in, fieldType);
    }
    ThrowMismatch(path, "an integer", in);
}

template <class T>
constexpr std::string_view IntegralName() {
    if constexpr (std::is_signed_v<T>) {
        if constexpr (sizeof(T) == 1) {
            return "int8";
        } else if constexpr (sizeof(T) == 2) {
            return "int16";
        } else if constexpr (sizeof(T) == 4) {
            return "int32";
        } else {
            return "int64";
        }
    } else {
        if constexpr (sizeof(T) == 1) {
            return "uint8";
        } else if constexpr (sizeof(T) == 2) {
            return "uint16";
        } else if constexpr (sizeof(T) == 4) {
            return "uint32";
        } else {
            return "uint64";
        }
    }
}

template <class T>
void ReadValue(const nlohmann::ordered_json& in, T& target, const Path& path) {
    using J = nlohmann::ordered_json;
    if constexpr (std::is_same_v<T, J>) {
        target = in;
    } else if constexpr (IsOptional<T>::value) {
        if (in.is_null()) {
            target.reset();
            return;
        }
        if (!target) {
            target.emplace();
        }
        ReadValue(in, *target, path);
    } else {
        if (in.is_null()) {
            return;  // no value: the field keeps what it holds
        }
        if constexpr (std::is_same_v<T, bool>) {
            if (!in.is_boolean()) {
                ThrowMismatch(path, "a boolean", in);
            }
            target = in.get<bool>();
        } else if constexpr (std::is_enum_v<T>) {
            using U = std::underlying_type_t<T>;
            target = static_cast<T>(ReadIntegral<U>(in, path, IntegralName<U>()));
        } else if constexpr (std::is_integral_v<T>) {
            target = ReadIntegral<T>(in, path, IntegralName<T>());
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!in.is_number()) {
                ThrowMismatch(path, "a number", in);
            }
            target = in.get<T>();
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!in.is_string()) {
                ThrowMismatch(path, "a string", in);
            }
            target = in.template get_ref<const std::string&>();
        } else if constexpr (IsVector<T>::value) {
            if (!in.is_array()) {
                ThrowMismatch(path, "an array", in);
            }
            T result;
            result.reserve(in.size());
            std::size_t index = 0;
            for (const auto& element : in) {
                typename T::value_type item{};
                ReadValue(element, item, Path{&path, {}, index++, true});
                result.push_back(std::move(item));
            }
            target = std::move(result);
        } else if constexpr (IsStringMap<T>::value) {
            if (!in.is_object()) {
                ThrowMismatch(path, "an object", in);
            }
            T result;
            for (auto it = in.begin(); it != in.end(); ++it) {
                typename T::mapped_type item{};
                ReadValue(it.value(), item, Path{&path, it.key()});
                result.insert_or_assign(it.key(), std::move(item));
            }
            target = std::move(result);
        } else if constexpr (IsRecord<T>) {
            if (!in.is_object()) {
                ThrowMismatch(path, "an object", in);
            }
            boost::mp11::mp_for_each<Members<T>>([&](auto member) {
                const auto it = in.find(member.name);
                if (it != in.end()) {
                    ReadValue(*it, target.*member.pointer, Path{&path, member.name});
                }
            });
        } else {
            static_assert(DependentFalse<T>, "field JSON does not support this field type");
        }
    }
}

}  // namespace detail

/// The field JSON value of `value` (see the rule at the top of this header).
template <class T>
nlohmann::ordered_json ToJson(const T& value) {
    nlohmann::ordered_json out;
    detail::WriteValue(value, out);
    return out;
}

/// The compact field JSON text of `value`.
template <class T>
std::string Write(const T& value) {
    return Dump(ToJson(value));
}

/// Reads a JSON value into a default-constructed T.
template <class T>
ReadResult<T> FromJson(const nlohmann::ordered_json& json) {
    T value{};
    try {
        detail::ReadValue(json, value, detail::Path{});
    } catch (const FieldJsonError& error) {
        return ReadResult<T>::Failure(error.what());
    }
    return ReadResult<T>::Success(std::move(value));
}

/// Reads outside text into a default-constructed T.
template <class T>
ReadResult<T> Read(std::string_view text) {
    auto parsed = Parse(text);
    if (!parsed) {
        return ReadResult<T>::Failure(parsed.Error());
    }
    return FromJson<T>(parsed.Value());
}

/// Applies a JSON value onto `target`. On failure `target` is left exactly as it was.
template <class T>
ReadStatus OverlayJson(const nlohmann::ordered_json& json, T& target) {
    T updated = target;
    try {
        detail::ReadValue(json, updated, detail::Path{});
    } catch (const FieldJsonError& error) {
        return ReadStatus::Failure(error.what());
    }
    target = std::move(updated);
    return ReadStatus::Success();
}

/// Applies outside text onto `target`. On failure `target` is left exactly as it was.
template <class T>
ReadStatus Overlay(std::string_view text, T& target) {
    auto parsed = Parse(text);
    if (!parsed) {
        return ReadStatus::Failure(parsed.Error());
    }
    return OverlayJson(parsed.Value(), target);
}

/// The field names of record T that `json` (an object) does not hold, or holds as null, in
/// declaration order. Lets a strict reader tell a member that was sent from a default.
template <class T>
std::vector<std::string> MissingMembers(const nlohmann::ordered_json& json) {
    static_assert(detail::IsRecord<T>, "MissingMembers needs a described record");
    std::vector<std::string> missing;
    boost::mp11::mp_for_each<detail::Members<T>>([&](auto member) {
        const auto it = json.is_object() ? json.find(member.name) : json.end();
        if (it == json.end() || it->is_null()) {
            missing.emplace_back(member.name);
        }
    });
    return missing;
}

}  // namespace quendle::utils::field_json
