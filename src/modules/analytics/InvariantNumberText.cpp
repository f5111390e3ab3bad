/*
 * Formats floating-point numbers without consulting the locale. Format takes the shortest
 * round-trip digits and the decimal exponent from std::to_chars, then lays them out again in plain
 * or exponent form. The two public overloads differ in type and in the exponent at which the long
 * form gives way.
 */
#include "modules/analytics/InvariantNumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace quendle::modules::analytics {

namespace {

template <class T>
std::string Format(T value, int scientificFromExponent) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    // Shortest round-trip digits in the form "-d.ddde+XX"; the layout is ours.
    char buffer[64];
    // The value keeps its own type, so a float gets the digits that are shortest for a float: 0.1f
    // yields "1e-01". The output has no terminator; end marks its length.
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (error != std::errc()) {
        return "NaN";  // cannot happen with this buffer size
    }
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    std::string result;
    // The sign is moved to the result first so that digits holds digits alone. Negative zero keeps
    // its sign and becomes "-0".
    if (text.front() == '-') {
        result.push_back('-');
        text.remove_prefix(1);
    }
    const std::size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e)) {
        if (c != '.') {
            digits.push_back(c);
        }
    }
    // atoi needs a terminated string, hence the copy, and it accepts the leading plus: "+02" gives
    // 2.
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());

    if (exponent >= scientificFromExponent || exponent < -4) {
        result.push_back(digits[0]);
        if (digits.size() > 1) {
            result.push_back('.');
            result.append(digits, 1);
        }
        result.push_back('E');
        result.push_back(exponent < 0 ? '-' : '+');
        const int magnitude = std::abs(exponent);
        // Pads the exponent to at least two digits, so 0.00001 becomes "1E-05".
        if (magnitude < 10) {
            result.push_back('0');
        }
        result += std::to_string(magnitude);
        return result;
    }
    // Here the exponent is -4 to -1, so zero to three zeros follow the point: 0.00015 has digits
    // "15" and exponent -4, giving "0.00015".
    if (exponent < 0) {
        result += "0.";
        result.append(static_cast<std::size_t>(-exponent - 1), '0');
        result += digits;
        return result;
    }
    const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
    // Digits that run out before the point are filled with zeros: 1500 has digits "15" and four
    // integer places. Otherwise the point splits them, as in "125" with two places giving "12.5".
    if (digits.size() <= integerDigits) {
        result += digits;
        result.append(integerDigits - digits.size(), '0');
    } else {
        result.append(digits, 0, integerDigits);
        result.push_back('.');
        result.append(digits, integerDigits);
    }
    return result;
}

}  // namespace

std::string InvariantNumberText(double value) {
    // 123456789012345 has exponent 14 and stays plain, while 1e15 becomes "1E+15".
    return Format(value, 15);
}

std::string InvariantNumberText(float value) {
    return Format(value, 7);
}

}  // namespace quendle::modules::analytics
