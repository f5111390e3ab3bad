#pragma once

#include <functional>
#include <optional>
#include <string>

namespace quendle::engine::layout {

/// Finds the layouts a layout instances: the text of the layout with a key, or nullopt when
/// there is none. May throw (std::exception) for one that cannot be read. An empty resolver
/// finds nothing, and a layout that instances another is refused.
using LayoutResolver = std::function<std::optional<std::string>(const std::string& key)>;

}  // namespace quendle::engine::layout
