#pragma once

#include <stdexcept>
#include <string>

namespace quendle::engine::layout {

/// A screen layout that cannot be read or built: the JSON path of the fault and what is wrong,
/// e.g. `$.children[2].components[0].type: unknown component type "Buton"`. The asset catalogue
/// adds the asset's key and file in front.
class LayoutError : public std::runtime_error {
public:
    LayoutError(const std::string& jsonPath, const std::string& fault)
        : std::runtime_error(jsonPath + ": " + fault) {}
};

}  // namespace quendle::engine::layout
