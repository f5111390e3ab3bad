/*
 * Carries a named value that remembers whether it is an integer, a floating-point number or a
 * text, so that a consumer can visit it and treat each kind in its own way.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace quendle::sdk::analytics {

/// One typed parameter of an analytics event: an integer, a floating-point number or a text.
struct AnalyticsParameter {
    using Value = std::variant<std::int64_t, double, std::string>;

    std::string name;
    Value value;

    // The factories name the variant alternative outright instead of leaving it to conversion:
    // Integer("level", 3) holds an int64_t, while Floating("level", 3) holds the double 3.0, and
    // the two compare unequal.
    static AnalyticsParameter Integer(std::string name, std::int64_t value) {
        return {std::move(name), Value(std::in_place_type<std::int64_t>, value)};
    }
    static AnalyticsParameter Floating(std::string name, double value) {
        return {std::move(name), Value(std::in_place_type<double>, value)};
    }
    static AnalyticsParameter Text(std::string name, std::string value) {
        return {std::move(name), Value(std::in_place_type<std::string>, std::move(value))};
    }

    friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;
};

}  // namespace quendle::sdk::analytics
