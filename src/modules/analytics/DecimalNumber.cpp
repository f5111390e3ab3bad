#include "modules/analytics/DecimalNumber.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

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
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    const bool negative = text.front() == '-';
    if (negative) {
        text.remove_prefix(1);
    }
    const std::size_t e = text.find('e');
    std::string digits;
    for (const char c : text.substr(0, e)) {
        if (c != '.') {
            digits.push_back(c);
        }
    }
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
    }
    // The smallest digit kept must not fall below 1e-28.
    const int lowestPlace = exponent - static_cast<int>(digits.size()) + 1;
    if (lowestPlace < SmallestExponent) {
        const int drop = SmallestExponent - lowestPlace;
        if (drop >= static_cast<int>(digits.size())) {
            return "0";
        }
        digits.resize(digits.size() - static_cast<std::size_t>(drop));
        while (!digits.empty() && digits.back() == '0') {
            digits.pop_back();
        }
    }
    if (digits.empty()) {
        return "0";
    }

    std::string result = negative ? "-" : "";
    if (exponent < 0) {
        result += "0.";
        result.append(static_cast<std::size_t>(-exponent - 1), '0');
        result += digits;
        return result;
    }
    const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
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

DecimalNumber::DecimalNumber(double value) : _text(PlainText(value)) {
    _value = value;
    if (std::isfinite(value)) {
        std::from_chars(_text.data(), _text.data() + _text.size(), _value);
    }
}

}  // namespace quendle::modules::analytics
