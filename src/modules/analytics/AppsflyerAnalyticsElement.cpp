#include "modules/analytics/AppsflyerAnalyticsElement.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace quendle::modules::analytics {

namespace {

// Reads a decimal number written the Swedish way with every number style allowed: white space
// around it, a sign before or after it (the minus sign U+2212 or a hyphen) or parentheses, the
// currency symbol "kr" before or after it, digit groups separated by a (no-break) space, a
// decimal comma and an exponent. Yields the number in US English form, or nothing when the
// text is not such a number.
// Not std::from_chars or strtod: they read no comma, groups, trailing sign, "( )" or "kr", strtod
// follows the C locale, and a double would lose written decimals ("1,50" must give "1.50").
class SwedishDecimalReader {
public:
    explicit SwedishDecimalReader(std::string_view text) : _text(text) {}

    std::optional<std::string> Read() {
        bool parenthesis = false;
        bool currency = false;
        bool signSeen = false;
        bool negative = false;

        // Leading part, in any order: white space, one sign, one "(", one currency symbol.
        for (;;) {
            if (SkipWhite()) {
                continue;
            }
            if (!signSeen && ReadSign(negative)) {
                signSeen = true;
                continue;
            }
            if (!parenthesis && Accept("(")) {
                parenthesis = true;
                continue;
            }
            if (!currency && Accept("kr")) {
                currency = true;
                continue;
            }
            break;
        }

        std::string digits;
        bool anyDigit = false;
        while (!AtEnd()) {
            if (IsDigit(Peek())) {
                digits.push_back(Peek());
                ++_position;
                anyDigit = true;
            } else if (anyDigit && AcceptGroupSeparator()) {
                // Group separators may stand anywhere between the digits of the integer part.
            } else {
                break;
            }
        }
        std::size_t fractionDigits = 0;
        if (Accept(",")) {
            while (!AtEnd() && IsDigit(Peek())) {
                digits.push_back(Peek());
                ++_position;
                ++fractionDigits;
                anyDigit = true;
            }
        }
        if (!anyDigit) {
            return std::nullopt;
        }
        long long exponent = 0;
        if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
            ++_position;
            bool exponentNegative = false;
            ReadSign(exponentNegative);
            if (AtEnd() || !IsDigit(Peek())) {
                return std::nullopt;
            }
            while (!AtEnd() && IsDigit(Peek())) {
                if (exponent < 100000) {
                    exponent = exponent * 10 + (Peek() - '0');
                }
                ++_position;
            }
            if (exponentNegative) {
                exponent = -exponent;
            }
        }

        // Trailing part: white space, a sign if none came first, the closing ")", the currency
        // symbol if none came first.
        bool closed = false;
        for (;;) {
            if (SkipWhite()) {
                continue;
            }
            if (!signSeen && ReadSign(negative)) {
                signSeen = true;
                continue;
            }
            if (parenthesis && !closed && Accept(")")) {
                closed = true;
                continue;
            }
            if (!currency && Accept("kr")) {
                currency = true;
                continue;
            }
            break;
        }
        if (!AtEnd() || parenthesis != closed || (parenthesis && signSeen)) {
            return std::nullopt;
        }
        if (parenthesis) {
            negative = true;
        }
        return Compose(std::move(digits), static_cast<long long>(fractionDigits) - exponent,
                       negative);
    }

private:
    // The digits mean digits x 10^-scale; a decimal keeps its scale, so "1,50" stays "1.50".
    static std::optional<std::string> Compose(std::string digits, long long scale, bool negative) {
        constexpr long long kMaxScale = 28;
        constexpr std::string_view kMaxMantissa = "79228162514264337593543950335";  // 2^96 - 1
        if (scale < 0) {
            if (scale < -static_cast<long long>(kMaxMantissa.size())) {
                return std::nullopt;
            }
            digits.append(static_cast<std::size_t>(-scale), '0');
            scale = 0;
        }
        const std::size_t firstNonZero = digits.find_first_not_of('0');
        std::string significant =
            firstNonZero == std::string::npos ? std::string() : digits.substr(firstNonZero);
        if (scale > kMaxScale || significant.size() > kMaxMantissa.size() ||
            (significant.size() == kMaxMantissa.size() && significant > kMaxMantissa)) {
            return std::nullopt;
        }
        const auto fraction = static_cast<std::size_t>(scale);
        std::string integerPart;
        std::string fractionPart;
        if (significant.size() > fraction) {
            integerPart = significant.substr(0, significant.size() - fraction);
            fractionPart = significant.substr(significant.size() - fraction);
        } else {
            integerPart = "0";
            fractionPart = std::string(fraction - significant.size(), '0') + significant;
        }
        std::string result;
        if (negative && !significant.empty()) {
            result.push_back('-');
        }
        result += integerPart;
        if (!fractionPart.empty()) {
            result.push_back('.');
            result += fractionPart;
        }
        return result;
    }

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    bool AtEnd() const { return _position >= _text.size(); }
    char Peek() const { return _text[_position]; }

    bool Accept(std::string_view token) {
        if (_text.substr(_position, token.size()) == token) {
            _position += token.size();
            return true;
        }
        return false;
    }

    bool SkipWhite() {
        bool skipped = false;
        while (!AtEnd() && (Peek() == ' ' || (Peek() >= '\t' && Peek() <= '\r'))) {
            ++_position;
            skipped = true;
        }
        return skipped;
    }

    // The Swedish group separator is the no-break space (U+00A0); a plain space stands for it.
    bool AcceptGroupSeparator() {
        // Only between digits: a separator followed by something else ends the number.
        const std::size_t start = _position;
        if (Accept("\xC2\xA0") || Accept(" ")) {
            if (!AtEnd() && IsDigit(Peek())) {
                return true;
            }
            _position = start;
        }
        return false;
    }

    bool ReadSign(bool& negative) {
        if (Accept("+")) {
            negative = false;
            return true;
        }
        if (Accept("-") || Accept("\xE2\x88\x92")) {  // hyphen or U+2212 MINUS SIGN
            negative = true;
            return true;
        }
        return false;
    }

    std::string_view _text;
    std::size_t _position = 0;
};

}  // namespace

AppsflyerAnalyticsElement::AppsflyerAnalyticsElement(
    std::shared_ptr<logger::ILogger> logger, std::shared_ptr<sdk::attribution::IAttributionSdk> sdk)
    : AnalyticsElement(std::move(logger)), _sdk(std::move(sdk)) {}

std::string AppsflyerAnalyticsElement::GetFormattedPair(const AnalyticsValue& value) {
    std::string text = value.ToText();
    if (text.find(',') == std::string::npos) {
        return text;
    }
    if (auto number = SwedishDecimalReader(text).Read()) {
        return std::move(*number);
    }
    return text;
}

void AppsflyerAnalyticsElement::InternalSendEvent(std::string_view eventName,
                                                  const AnalyticsParameters* parameters) {
    if (parameters == nullptr) {
        _sdk->SendEvent(eventName, std::nullopt);
        return;
    }
    sdk::attribution::AttributionEventValues values;
    values.reserve(parameters->Size());
    for (const auto& [key, value] : *parameters) {
        values.emplace_back(key, GetFormattedPair(value));
    }
    _sdk->SendEvent(eventName, values);
}

}  // namespace quendle::modules::analytics
