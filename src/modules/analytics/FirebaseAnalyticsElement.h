#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "logger/ILogger.h"
#include "modules/analytics/AnalyticsElement.h"
#include "sdk/analytics/AnalyticsParameter.h"
#include "sdk/analytics/IAnalyticsSdk.h"

namespace quendle::modules::analytics {

/// The analytics sink (kind `Firebase`): each value becomes a typed SDK parameter.
class FirebaseAnalyticsElement final : public AnalyticsElement {
public:
    FirebaseAnalyticsElement(std::shared_ptr<logger::ILogger> logger,
                             std::shared_ptr<sdk::analytics::IAnalyticsSdk> sdk);

    analytics::AnalyticsType AnalyticsType() const override {
        return analytics::AnalyticsType::Firebase;
    }

    /// One SDK parameter per entry, in the map's order: integers as integer parameters, double
    /// and float values as floating-point parameters (a float widened), an absent value as the
    /// text "NULL", and everything else (text, bool, enumeration name) as its text.
    static std::vector<sdk::analytics::AnalyticsParameter> ToParameters(
        const AnalyticsParameters& parameters);

protected:
    /// Throws std::invalid_argument when `parameters` is null: this sink needs a map (an empty
    /// one is fine).
    void InternalSendEvent(std::string_view eventName,
                           const AnalyticsParameters* parameters) override;

private:
    std::shared_ptr<sdk::analytics::IAnalyticsSdk> _sdk;
};

}  // namespace quendle::modules::analytics
