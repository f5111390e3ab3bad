#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quendle::engine::http {

/// Header fields as (name, value) pairs, in the order they are sent or were received. Names may
/// repeat.
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

}  // namespace quendle::engine::http
