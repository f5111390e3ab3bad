#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quendle::sdk::attribution {

/// The values of one attribution event, key and text, in the order the sender listed them.
using AttributionEventValues = std::vector<std::pair<std::string, std::string>>;

}  // namespace quendle::sdk::attribution
