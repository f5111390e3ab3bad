/*
 * Converts one JSON value into one C++ value, with the target type picking the JsonValue
 * specialisation at compile time. Each Read checks the JSON kind before it calls get, because
 * nlohmann's own conversions would turn a number into a bool or cut a fraction off without
 * complaint. Failures leave as std::runtime_error with only the expected form in the text, so a
 * caller has to add the place. The compound readers build on smaller ones: vectors and paddings go
 * through detail::Number, the hand-written enumeration tables through detail::EnumByName, and
 * lists through the JsonValue of their element type.
 */
#pragma once

#include <boost/describe/enum_from_string.hpp>
#include <boost/describe/enum_to_string.hpp>
#include <boost/describe/enumerators.hpp>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/geometry/Vector2.h"
#include "engine/render/Color.h"
#include "engine/render/FontWeight.h"
#include "engine/ui/Padding.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextAnchor.h"

namespace quendle::engine::layout {

using Json = nlohmann::ordered_json;

/// How a property value of type V is written in a layout, and read from it. `Read` throws
/// std::runtime_error saying what was expected; the layout reader adds where. Supported: bool,
/// integers (range checked), float, double, text, colours ("#RRGGBB" or "#RRGGBBAA"), vectors
/// ([x, y]), paddings ([left, top, right, bottom]), the engine's enumerations and described
/// enumerations (BOOST_DESCRIBE_ENUM) by their enumerator names.
template <class V, class Enable = void>
struct JsonValue {
    // The condition depends on V, so it is evaluated only when this primary template is
    // instantiated. A plain false could stop the build even where every type in use has a
    // specialisation.
    static_assert(sizeof(V) == 0,
                  "No JsonValue<V> for this property type: use a supported type or specialise "
                  "JsonValue<V> with `static V Read(const Json&)`");
};

namespace detail {

/// Reads an enumeration by name from a table of {name, value} pairs.
template <class E, std::size_t N>
E EnumByName(const Json& json, const std::pair<const char*, E> (&names)[N]) {
    // Filled only after the lookup has failed, so a successful read never builds the message.
    std::string allowed;
    if (json.is_string()) {
        const auto& text = json.get_ref<const std::string&>();
        for (const auto& [name, value] : names) {
            // The match is exact and case sensitive: "bold" does not find "Bold".
            if (text == name) {
                return value;
            }
        }
    }
    // Reached both for a string that matches no name and for JSON that is not a string, so both
    // give the same message listing the accepted names in table order.
    for (const auto& [name, value] : names) {
        allowed += allowed.empty() ? "" : ", ";
        allowed += name;
    }
    throw std::runtime_error("one of " + allowed + " is required");
}

inline float Number(const Json& json, const char* what) {
    // True for integers and floating-point values alike, so 3 and 3.5 both pass, while the quoted
    // "3" is refused.
    if (!json.is_number()) {
        throw std::runtime_error(std::string(what) + " must be a number");
    }
    return json.get<float>();
}

}  // namespace detail

template <>
struct JsonValue<bool> {
    static bool Read(const Json& json) {
        if (!json.is_boolean()) {
            throw std::runtime_error("true or false is required");
        }
        return json.get<bool>();
    }
};

template <class V>
struct JsonValue<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
    static V Read(const Json& json) {
        // Judged by how the number was parsed, not by its value: 3 passes, but 3.0 is stored as
        // floating point and is refused.
        if (!json.is_number_integer()) {
            throw std::runtime_error("a whole number is required");
        }
        // The value is fetched in the signedness it is stored in, and std::in_range compares
        // across signs without wrapping. For an 8-bit unsigned V, 300 is fetched as 300 and fails,
        // and -1 is fetched as a signed -1 and fails too, where a cast would have made it 255.
        // This has to come before get<V>, which narrows silently.
        const bool fits = json.is_number_unsigned() ? std::in_range<V>(json.get<std::uint64_t>())
                                                    : std::in_range<V>(json.get<std::int64_t>());
        if (!fits) {
            throw std::runtime_error("the number is out of range");
        }
        return json.get<V>();
    }
};

template <class V>
struct JsonValue<V, std::enable_if_t<std::is_floating_point_v<V>>> {
    static V Read(const Json& json) {
        if (!json.is_number()) {
            throw std::runtime_error("a number is required");
        }
        return json.get<V>();
    }
};

template <>
struct JsonValue<std::string> {
    static std::string Read(const Json& json) {
        if (!json.is_string()) {
            throw std::runtime_error("a text is required");
        }
        return json.get<std::string>();
    }
};

template <>
struct JsonValue<render::Color> {
    static render::Color Read(const Json& json) {
        if (json.is_string()) {
            // Text that Parse turns down falls through to the same throw as JSON that is not a
            // string.
            if (auto color = render::Color::Parse(json.get_ref<const std::string&>())) {
                return *color;
            }
        }
        throw std::runtime_error("a colour \"#RRGGBB\" or \"#RRGGBBAA\" is required");
    }
};

template <>
struct JsonValue<geometry::Vector2> {
    static geometry::Vector2 Read(const Json& json) {
        // The exact size is checked first because indexing a const JSON array past its end is
        // undefined.
        if (!json.is_array() || json.size() != 2) {
            throw std::runtime_error("[x, y] is required");
        }
        // A braced list is evaluated left to right, so when both entries are bad the message names
        // x.
        return {detail::Number(json[0], "x"), detail::Number(json[1], "y")};
    }
};

template <>
struct JsonValue<ui::Padding> {
    static ui::Padding Read(const Json& json) {
        if (json.is_number()) {
            // A single number is shorthand for equal sides: 8 gives {8, 8, 8, 8}.
            const float all = json.get<float>();
            return {all, all, all, all};
        }
        if (!json.is_array() || json.size() != 4) {
            throw std::runtime_error("a number or [left, top, right, bottom] is required");
        }
        return {detail::Number(json[0], "left"), detail::Number(json[1], "top"),
                detail::Number(json[2], "right"), detail::Number(json[3], "bottom")};
    }
};

template <>
struct JsonValue<ui::TextAnchor> {
    static ui::TextAnchor Read(const Json& json) {
        using A = ui::TextAnchor;
        static constexpr std::pair<const char*, A> Names[] = {
            {"UpperLeft", A::UpperLeft},       {"UpperCenter", A::UpperCenter},
            {"UpperRight", A::UpperRight},     {"MiddleLeft", A::MiddleLeft},
            {"MiddleCenter", A::MiddleCenter}, {"MiddleRight", A::MiddleRight},
            {"LowerLeft", A::LowerLeft},       {"LowerCenter", A::LowerCenter},
            {"LowerRight", A::LowerRight}};
        // Both the enumeration type and the table size are deduced from Names. An enumerator left
        // out of the table cannot be written in a layout, so a new one needs its own entry here.
        return detail::EnumByName(json, Names);
    }
};

template <>
struct JsonValue<render::FontWeight> {
    static render::FontWeight Read(const Json& json) {
        using W = render::FontWeight;
        static constexpr std::pair<const char*, W> Names[] = {{"Regular", W::Regular},
                                                              {"Medium", W::Medium},
                                                              {"SemiBold", W::SemiBold},
                                                              {"Bold", W::Bold}};
        return detail::EnumByName(json, Names);
    }
};

template <>
struct JsonValue<ui::Selectable::Transition> {
    static ui::Selectable::Transition Read(const Json& json) {
        using T = ui::Selectable::Transition;
        static constexpr std::pair<const char*, T> Names[] = {
            {"None", T::None}, {"ColorTint", T::ColorTint}, {"Scale", T::Scale}};
        return detail::EnumByName(json, Names);
    }
};

template <>
struct JsonValue<ui::ScrollRect::MovementType> {
    static ui::ScrollRect::MovementType Read(const Json& json) {
        using M = ui::ScrollRect::MovementType;
        static constexpr std::pair<const char*, M> Names[] = {
            {"Unrestricted", M::Unrestricted}, {"Elastic", M::Elastic}, {"Clamped", M::Clamped}};
        return detail::EnumByName(json, Names);
    }
};

template <class V>
struct JsonValue<std::vector<V>> {
    static std::vector<V> Read(const Json& json) {
        if (!json.is_array()) {
            throw std::runtime_error("a list is required");
        }
        std::vector<V> values;
        values.reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            try {
                // Elements follow the rules of their own type, so one bad element fails the whole
                // list.
                values.push_back(JsonValue<V>::Read(json[i]));
            } catch (const std::exception& e) {
                // Puts the element's index in front of the fault: [1, "a"] read as floats gives
                // "[1]: a number is required". Nested lists stack their prefixes, as in "[2]: [0]:
                // ...".
                throw std::runtime_error("[" + std::to_string(i) + "]: " + e.what());
            }
        }
        return values;
    }
};

template <class E>
struct JsonValue<
    E, std::enable_if_t<std::is_enum_v<E> && boost::describe::has_describe_enumerators<E>::value>> {
    static E Read(const Json& json) {
        E value{};
        if (json.is_string() &&
            boost::describe::enum_from_string(json.get_ref<const std::string&>().c_str(), value)) {
            return value;
        }
        std::string allowed;
        // Visits the enumerators at compile time, each d being a descriptor whose name is the
        // enumerator's spelling. The names in the message therefore follow the enumeration without
        // a table to maintain.
        boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto d) {
            allowed += allowed.empty() ? "" : ", ";
            allowed += d.name;
        });
        throw std::runtime_error("one of " + allowed + " is required");
    }
};

}  // namespace quendle::engine::layout
