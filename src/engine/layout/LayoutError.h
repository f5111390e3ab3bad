#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace quendle::engine::layout {

/// A screen layout that cannot be read or built: the JSON path of the fault and what is wrong,
/// e.g. `$.children[2].components[0].type: unknown component type "Buton"`. The asset catalogue
/// adds the asset's key and file in front.
class LayoutError : public std::runtime_error {
public:
    LayoutError(std::string jsonPath, const std::string& fault)
        : std::runtime_error(jsonPath + ": " + fault), _jsonPath(std::move(jsonPath)) {}

    const std::string& JsonPath() const noexcept { return _jsonPath; }

private:
    std::string _jsonPath;
};

}  // namespace quendle::engine::layout
