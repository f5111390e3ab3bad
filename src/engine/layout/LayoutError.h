#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace quendle::engine::layout {

/// A screen layout that cannot be read or built: the JSON path of the fault and what is wrong,
/// e.g. `$.children[2].components[0].type: unknown component type "Buton"`. Inside an instance
/// the path names the chain of instances, e.g. `$.children[3] (instance of "Board"):
/// $.children[0] (instance of "Cell"): $.components[0].color: unknown token "$surfac" in theme
/// "Light"`. The asset catalogue adds the asset's key and file in front.
class LayoutError : public std::runtime_error {
public:
    LayoutError(std::string jsonPath, std::string fault)
        : std::runtime_error(jsonPath + ": " + fault),
          _jsonPath(std::move(jsonPath)),
          _fault(std::move(fault)) {}

    const std::string& JsonPath() const noexcept { return _jsonPath; }
    /// What is wrong, without the path.
    const std::string& Fault() const noexcept { return _fault; }

private:
    std::string _jsonPath;
    std::string _fault;
};

}  // namespace quendle::engine::layout
