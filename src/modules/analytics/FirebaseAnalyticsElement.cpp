/*
 * Turns an event's parameter map into a list of typed SDK parameters and logs it in one SDK call.
 * InternalSendEvent refuses a null map before the SDK is reached, then hands the list from
 * ToParameters straight to LogEvent.
 */
#include "modules/analytics/FirebaseAnalyticsElement.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace quendle::modules::analytics {

using sdk::analytics::AnalyticsParameter;

FirebaseAnalyticsElement::FirebaseAnalyticsElement(
    std::shared_ptr<logger::ILogger> logger, std::shared_ptr<sdk::analytics::IAnalyticsSdk> sdk)
    : AnalyticsElement(std::move(logger)), _sdk(std::move(sdk)) {}

std::vector<AnalyticsParameter> FirebaseAnalyticsElement::ToParameters(
    const AnalyticsParameters& parameters) {
    std::vector<AnalyticsParameter> result;
    result.reserve(parameters.Size());
    for (const auto& entry : parameters) {
        const std::string& key = entry.first;
        const AnalyticsValue& value = entry.second;
        // The type held by the value picks the branch at compile time, and each branch must return
        // the same AnalyticsParameter type for std::visit to accept the lambda.
        result.push_back(std::visit(
            [&key, &value](const auto& held) {
                using T = std::decay_t<decltype(held)>;
                if constexpr (std::is_same_v<T, std::int64_t>) {
                    return AnalyticsParameter::Integer(key, held);
                } else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, float>) {
                    // Widening keeps the float's exact binary value, so 0.1f is sent as about
                    // 0.100000001490116, not as 0.1.
                    return AnalyticsParameter::Floating(key, static_cast<double>(held));
                } else if constexpr (std::is_same_v<T, DecimalNumber>) {
                    // Sends the number already rounded to 15 digits, so it matches the decimal's
                    // text.
                    return AnalyticsParameter::Floating(key, held.Value());
                } else if constexpr (std::is_same_v<T, std::monostate>) {
                    return AnalyticsParameter::Text(key, "NULL");
                } else {
                    // The text comes from the enclosing value, not from `held`, so one branch
                    // serves the remaining types without knowing them.
                    return AnalyticsParameter::Text(key, value.ToText());
                }
            },
            value.Get()));
    }
    return result;
}

void FirebaseAnalyticsElement::InternalSendEvent(std::string_view eventName,
                                                 const AnalyticsParameters* parameters) {
    if (parameters == nullptr) {
        throw std::invalid_argument("FirebaseAnalyticsElement: the event '" +
                                    std::string(eventName) + "' has no parameter map");
    }
    _sdk->LogEvent(eventName, ToParameters(*parameters));
}

}  // namespace quendle::modules::analytics
