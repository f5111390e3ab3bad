/*
 * Renders a stored value as text by visiting its variant, one compile-time branch per kind.
 */
#include "modules/analytics/AnalyticsValue.h"

#include "modules/analytics/InvariantNumberText.h"

namespace quendle::modules::analytics {

std::string AnalyticsValue::ToText() const {
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                // Absent and an empty string both give empty text, so the result cannot tell them
                // apart.
                return {};
            } else if constexpr (std::is_same_v<T, std::string>) {
                return value;
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                return std::to_string(value);
            } else if constexpr (std::is_same_v<T, DecimalNumber>) {
                return value.ToText();
            } else if constexpr (std::is_same_v<T, bool>) {
                return value ? "True" : "False";
            } else {
                // Only double and float remain; an alternative added to Storage lands here unless
                // given its own branch.
                return InvariantNumberText(value);
            }
        },
        _value);
}

}  // namespace quendle::modules::analytics
