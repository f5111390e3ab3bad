#pragma once

#include <string>

namespace quendle::modules::analytics {

/// A money amount as the attribution partner reads it: a binary floating-point number rounded
/// to 15 significant digits and written as plain decimal text, with no exponent and no trailing
/// zeros ("0.0219" for 0.0125 + 0.0094, "0.00004" for 4e-5, "3" for 3.0). Places below the
/// 28th after the point are dropped, so magnitudes below 1e-28 are 0. The analytics sink receives
/// `Value()`, the rounded number, as a double.
///
/// Infinities and NaN have no decimal form; they keep the texts "Infinity", "-Infinity" and
/// "NaN" so a broken revenue figure is visible in the event instead of passing as 0.
class DecimalNumber {
public:
    explicit DecimalNumber(double value);

    double Value() const noexcept { return _value; }
    const std::string& ToText() const noexcept { return _text; }

    friend bool operator==(const DecimalNumber& a, const DecimalNumber& b) {
        return a._text == b._text;
    }

private:
    double _value;
    std::string _text;
};

}  // namespace quendle::modules::analytics
