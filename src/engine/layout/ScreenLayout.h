#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/layout/ComponentDescriptor.h"
#include "engine/layout/ComponentRegistry.h"
#include "engine/layout/JsonValue.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace quendle::engine::layout {

/// A screen layout read from JSON (the format is in assets/README.md): a template of a node
/// tree with its components, their properties and the references between them, instantiated
/// as often as needed. Loaded through the asset catalogue as the screen objects of the game
/// (LayoutAssetTraits.h).
///
/// Parse checks everything a build can meet (JSON form, node and rect members, component
/// types, property names and values, every reference resolving to a node or component of the
/// right type) by building the tree once, so a layout that parses builds. Immutable after
/// parsing; shared by every screen made from it. Main thread.
class ScreenLayout {
public:
    /// Reads a layout; `key` names it in messages (and is the root's name when the root names
    /// none). Throws LayoutError naming the JSON path and the fault. The descriptors of
    /// `registry` must outlive the layout.
    static std::shared_ptr<const ScreenLayout> Parse(std::string key, std::string_view text,
                                                     const ComponentRegistry& registry);

    const std::string& Key() const noexcept { return _key; }
    /// The root node's name (the screen's name in node paths).
    const std::string& RootName() const noexcept { return _root.name; }

    /// A new detached tree: every property set and every reference resolved, no lifecycle
    /// callback run yet.
    std::unique_ptr<scene::Node> Build() const;
    /// Builds the tree and makes it live as the last child of `parent`, which must be in a
    /// scene (std::invalid_argument otherwise); Awake/OnEnable run for its active parts, with
    /// all references already set. Returns the new root.
    scene::Node& Instantiate(scene::Node& parent) const;
    /// Builds the tree and makes it a root of `scene` (or a child of `parent`).
    scene::Node& Instantiate(scene::Scene& scene, scene::Node* parent = nullptr) const;

private:
    struct RefPath {
        std::string text;  // as written, for messages
        bool fromRoot = false;
        std::vector<std::string> segments;               // names, ".." and "." steps
        const ComponentDescriptor* component = nullptr;  // "#Type", or null
    };
    struct RefTemplate {
        const ComponentDescriptor::Reference* reference = nullptr;
        std::vector<RefPath> targets;  // empty: null (left unset)
        std::string jsonPath;
    };
    struct ComponentTemplate {
        const ComponentDescriptor* type = nullptr;
        std::optional<bool> enabled;
        std::vector<std::pair<const ComponentDescriptor::Property*, Json>> properties;
        std::vector<std::string> propertyPaths;
        std::vector<RefTemplate> references;
        std::string jsonPath;
    };
    struct NodeTemplate {
        std::string name;
        bool active = true;
        Json rect;  // null: stretched over the parent
        std::vector<ComponentTemplate> components;
        std::vector<NodeTemplate> children;
        std::string jsonPath;
    };
    struct Pending;

    ScreenLayout() = default;

    static NodeTemplate ReadNode(const Json& json, const std::string& path,
                                 const ComponentRegistry& registry, const std::string* rootName);
    static ComponentTemplate ReadComponent(const Json& json, const std::string& path,
                                           const ComponentRegistry& registry);
    static RefPath ReadRefPath(const Json& json, const std::string& path,
                               const ComponentRegistry& registry);
    std::unique_ptr<scene::Node> BuildNode(const NodeTemplate& node,
                                           std::vector<Pending>& pending) const;
    static void ApplyRect(scene::Node& node, const Json& rect, const std::string& path);
    void Resolve(const Pending& pending, scene::Node& root) const;

    std::string _key;
    NodeTemplate _root;
};

}  // namespace quendle::engine::layout
