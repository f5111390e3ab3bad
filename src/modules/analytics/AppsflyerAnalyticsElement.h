#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "logger/ILogger.h"
#include "modules/analytics/AnalyticsElement.h"
#include "sdk/attribution/IAttributionSdk.h"

namespace quendle::modules::analytics {

/// The attribution sink (kind `Appsflyer`): every value reaches the SDK as text, with a decimal
/// comma turned into a point.
class AppsflyerAnalyticsElement final : public AnalyticsElement {
public:
    AppsflyerAnalyticsElement(std::shared_ptr<logger::ILogger> logger,
                              std::shared_ptr<sdk::attribution::IAttributionSdk> sdk);

    analytics::AnalyticsType AnalyticsType() const override {
        return analytics::AnalyticsType::Appsflyer;
    }

    /// The text a value is sent as: its text (AnalyticsValue::ToText, so booleans are "True" and
    /// "False"); when that text contains a comma and reads as a decimal number written the
    /// Swedish way ("1,5", "-1 000,25", "(2,5)", "1,5e3", "12,5 kr"), that number written the
    /// US English way ("1.5", "-1000.25", "-2.5", "1500", "12.5"), keeping its decimals
    /// ("1,50" gives "1.50"); otherwise the text unchanged ("a,b"). A number that does not fit a
    /// 28-digit decimal is left as it was.
    static std::string GetFormattedPair(const AnalyticsValue& value);

protected:
    void InternalSendEvent(std::string_view eventName,
                           const AnalyticsParameters* parameters) override;

private:
    std::shared_ptr<sdk::attribution::IAttributionSdk> _sdk;
};

}  // namespace quendle::modules::analytics
