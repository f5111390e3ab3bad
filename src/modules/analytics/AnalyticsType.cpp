/*
 * Turns sink flags into text through EnumName; Firebase | Appsflyer is 3, hence "All".
 */
#include "modules/analytics/AnalyticsType.h"

#include "engine/type_name/EnumName.h"

namespace quendle::modules::analytics {

std::string AnalyticsTypeName(AnalyticsType type) {
    return std::string(engine::type_name::EnumName(type));
}

}  // namespace quendle::modules::analytics
