#pragma once

#include <string_view>

namespace quendle::sdk::analytics {

/// The analytics SDK's standard parameter names of ad revenue events, as the SDK publishes them.
struct AnalyticsParameterNames {
    static constexpr std::string_view ParameterAdPlatform = "ad_platform";
    static constexpr std::string_view ParameterAdUnitName = "ad_unit_name";
    static constexpr std::string_view ParameterAdFormat = "ad_format";
    static constexpr std::string_view ParameterAdSource = "ad_source";
    static constexpr std::string_view ParameterValue = "value";
    static constexpr std::string_view ParameterCurrency = "currency";
};

}  // namespace quendle::sdk::analytics
