/*
 * Gives sink flags the readable form that the service's debug line prints.
 */
#include "modules/analytics/AnalyticsType.h"

#include "utils/type_name/EnumName.h"

namespace quendle::modules::analytics {

std::string AnalyticsTypeName(AnalyticsType type) {
    return std::string(utils::EnumName(type));
}

}  // namespace quendle::modules::analytics
