#pragma once

#include <string>

namespace quendle::modules::analytics {

// The texts of numbers as the sinks receive them, the same on every machine whatever its
// locale: the shortest digits that read back as the same number, a decimal point, and the
// exponent form "1.5E+20" / "1E-05" only for very large or very small magnitudes (a decimal
// exponent of 15 or more for a double, 7 or more for a float, or below -4), with "NaN",
// "Infinity" and "-Infinity" for the special values.

std::string InvariantNumberText(double value);
std::string InvariantNumberText(float value);

}  // namespace quendle::modules::analytics
