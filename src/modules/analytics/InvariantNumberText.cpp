/*
 * Writes a float or double as text that does not depend on the locale. Both overloads share one
 * template and differ in the exponent at which the E form starts; std::to_chars supplies the
 * digits and this code chooses the layout.
 */
#include "modules/analytics/InvariantNumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "modules/analytics/detail/DecimalLayout.h"

namespace quendle::modules::analytics {

namespace {

// Kept generic so that a float is formatted as a float: 0.1f gives "0.1", while widening it first
// would bring out extra digits.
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
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (error != std::errc()) {
        return "NaN";  // cannot happen with this buffer size
    }
    const detail::ScientificDigits number =
        detail::SplitScientific(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
    // For a double, 1e14 is written out in full and 1e15 becomes "1E+15"; 0.0001 stays positional
    // and 0.00001 becomes "1E-05".
    if (number.exponent >= scientificFromExponent || number.exponent < -4) {
        std::string result = number.negative ? "-" : "";
        result.push_back(number.digits[0]);
        if (number.digits.size() > 1) {
            result.push_back('.');
            result.append(number.digits, 1);
        }
        result.push_back('E');
        result.push_back(number.exponent < 0 ? '-' : '+');
        const int magnitude = std::abs(number.exponent);
        // The exponent has at least two digits, so 7 is written "07" and 100 stays "100".
        if (magnitude < 10) {
            result.push_back('0');
        }
        result += std::to_string(magnitude);
        return result;
    }
    return detail::PositionalText(number);
}

}  // namespace

std::string InvariantNumberText(double value) {
    return Format(value, 15);
}

std::string InvariantNumberText(float value) {
    return Format(value, 7);
}

}  // namespace quendle::modules::analytics
