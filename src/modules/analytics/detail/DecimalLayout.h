#pragma once

#include <cstdlib>
#include <string>
#include <string_view>

namespace quendle::modules::analytics::detail {

/// A finite number as `std::to_chars` writes it in scientific form ("-1.25e-03"), taken apart:
/// its sign, its significant digits without the point ("125") and its decimal exponent (-3).
struct ScientificDigits {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

/// Takes apart the scientific text of a finite number.
inline ScientificDigits SplitScientific(std::string_view text) {
    ScientificDigits number;
    if (!text.empty() && text.front() == '-') {
        number.negative = true;
        text.remove_prefix(1);
    }
    const std::size_t e = text.find('e');
    for (const char c : text.substr(0, e)) {
        if (c != '.') {
            number.digits.push_back(c);
        }
    }
    if (e != std::string_view::npos) {
        number.exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    }
    return number;
}

/// The digits laid out without an exponent: "0.00125", "125", "12500", "1.25"; the sign first.
inline std::string PositionalText(const ScientificDigits& number) {
    std::string result = number.negative ? "-" : "";
    if (number.exponent < 0) {
        result += "0.";
        result.append(static_cast<std::size_t>(-number.exponent - 1), '0');
        result += number.digits;
        return result;
    }
    const auto integerDigits = static_cast<std::size_t>(number.exponent) + 1;
    if (number.digits.size() <= integerDigits) {
        result += number.digits;
        result.append(integerDigits - number.digits.size(), '0');
    } else {
        result.append(number.digits, 0, integerDigits);
        result.push_back('.');
        result.append(number.digits, integerDigits);
    }
    return result;
}

}  // namespace quendle::modules::analytics::detail
