#pragma once

#include <string>

#include "engine/layout/ComponentRegistry.h"
#include "engine/layout/JsonValue.h"
#include "engine/layout/detail/LayoutTemplate.h"

namespace quendle::engine::layout::detail {

class LayoutResolution;

/// Reads the nodes of one layout file into templates, checking every member, component type,
/// property name and reference path as it goes; an instancing node is made by the resolution
/// that reads the instanced layout. Values are checked for their form only (a token's name, a
/// parameter the file declares); whether a property takes them, the first build finds.
class TemplateReader {
public:
    TemplateReader(const ComponentRegistry& registry, LayoutResolution& resolution)
        : _registry(registry), _resolution(resolution) {}

    /// Reads a whole file: its parameters, then its root, named `key` when it names itself
    /// nothing.
    LayoutDefinition ReadRoot(const Json& json, const std::string& key);
    /// Reads a node below the root.
    NodeTemplate ReadNode(const Json& json, const std::string& path);
    /// Checks a value written in this file: a token must have a valid name, a parameter must
    /// be one the file declares.
    void CheckValue(const Json& value, const std::string& path) const;
    /// The `active` and `rect` members of the node `json` at `path`, when given. A rect member
    /// may be one of this file's parameters, not a token.
    void ReadActiveAndRect(const Json& json, const std::string& path, NodeTemplate& node) const;
    /// The `children` of the node `json` at `path`, appended to `children`.
    void ReadChildren(const Json& json, const std::string& path,
                      std::vector<NodeTemplate>& children);

    const ComponentRegistry& Registry() const noexcept { return _registry; }

private:
    void ReadParameters(const Json& json, const std::string& path);
    NodeTemplate ReadPlainNode(const Json& json, const std::string& path,
                               const std::string* defaultName);
    ComponentTemplate ReadComponent(const Json& json, const std::string& path) const;
    RefPath ReadRefPath(const Json& json, const std::string& path) const;

    const ComponentRegistry& _registry;
    LayoutResolution& _resolution;
    Json _parameters = Json::object();
};

}  // namespace quendle::engine::layout::detail
