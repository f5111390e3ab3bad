/*
 * Rounds a double to decimal text and then reads that text back, so the stored number and its text
 * agree. The digits come from std::to_chars in scientific form, detail::SplitScientific parts them
 * from the exponent, zeros and places that are too small are cut, and detail::PositionalText lays
 * out the rest.
 */
#include "modules/analytics/DecimalNumber.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

#include "modules/analytics/detail/DecimalLayout.h"

namespace quendle::modules::analytics {

namespace {

constexpr int SignificantDigits = 15;
constexpr int SmallestExponent = -28;

std::string PlainText(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    // "-d.dddddddddddddde+XX": correctly rounded to 15 significant digits.
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                            std::chars_format::scientific, SignificantDigits - 1);
    if (error != std::errc()) {
        return "NaN";  // cannot happen with this buffer size
    }
    detail::ScientificDigits number =
        detail::SplitScientific(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
    std::string& digits = number.digits;
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
    }
    // The smallest digit kept must not fall below 1e-28.
    const int lowestPlace = number.exponent - static_cast<int>(digits.size()) + 1;
    // The cut truncates, it does not round: 1.23456e-26 has its last digit at place -31, so three
    // digits go and 1.23e-26 stays.
    if (lowestPlace < SmallestExponent) {
        const int drop = SmallestExponent - lowestPlace;
        if (drop >= static_cast<int>(digits.size())) {
            return "0";
        }
        digits.resize(digits.size() - static_cast<std::size_t>(drop));
        // Cutting can expose new zeros: 1.002e-26 becomes "100" and then "1".
        while (!digits.empty() && digits.back() == '0') {
            digits.pop_back();
        }
    }
    // Zero arrives here with all its digits stripped; negative zero also becomes "0", without a
    // sign.
    if (digits.empty()) {
        return "0";
    }
    return detail::PositionalText(number);
}

}  // namespace

DecimalNumber::DecimalNumber(double value) : _text(PlainText(value)) {
    // Set in the body because _value is declared before _text and would be initialized before the
    // text exists. NaN and infinities keep the number passed in.
    _value = value;
    if (std::isfinite(value)) {
        std::from_chars(_text.data(), _text.data() + _text.size(), _value);
    }
}

}  // namespace quendle::modules::analytics
