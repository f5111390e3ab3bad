#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/layout/ComponentRegistry.h"
#include "engine/layout/LayoutContext.h"
#include "engine/layout/detail/LayoutTemplate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/theme/ThemeApplier.h"

namespace quendle::engine::layout {

/// A screen layout read from JSON (the format is in assets/README.md): a template of a node
/// tree with its components, their properties and the references between them, instantiated
/// as often as needed. Loaded through the asset catalogue as the screen objects of the game
/// (LayoutAssetTraits.h).
///
/// A node may instance another layout, with parameters and overrides: the instanced layouts
/// are read through the resolver within Parse and written out into the template, so a tree
/// built from it is the tree the same layout written inline makes (the same node paths).
/// Property values may name tokens of the theme ("$accent"): a build takes them from the
/// theme in effect of its ThemeApplier and binds them there, so a theme switch sets them again.
///
/// Parse checks everything a build can meet (JSON form, node and rect members, component
/// types, property names and values, tokens against the theme in effect, every reference
/// resolving to a node or component of the right type) by building the tree once, so a layout
/// that parses builds. Immutable after parsing; shared by every screen made from it. Main
/// thread.
class ScreenLayout {
public:
    /// Reads a layout; `key` names it in messages and cycles (and is the root's name when the
    /// root names none). Throws LayoutError naming the JSON path, through the chain of
    /// instances, and the fault. The descriptors of `registry` must outlive the layout and the
    /// trees built from it.
    static std::shared_ptr<const ScreenLayout> Parse(std::string key, std::string_view text,
                                                     const ComponentRegistry& registry,
                                                     const LayoutContext& context = {});

    const std::string& Key() const noexcept { return _key; }
    /// The root node's name (the screen's name in node paths).
    const std::string& RootName() const noexcept { return _root.name; }

    /// The layout of one node of this one and the nodes below it, as if that node were the root
    /// of a layout file of its own (a template a component builds copies of): `path` names it by
    /// child names from the root ("Board/Grid4x4/CellTemplate"; "" is the root). Its references
    /// must stay inside it ("/" now meaning its own root, as it always does in an instance);
    /// its tokens come from the same theme. Throws LayoutError for a path that names no node,
    /// or for a part whose references lead out of it.
    std::shared_ptr<const ScreenLayout> Part(std::string_view path) const;

    /// A new detached tree: every property set (tokens from the current theme, bound to the
    /// applier) and every reference resolved, no lifecycle callback run yet. Throws LayoutError
    /// for a token the current theme lacks (a theme applied since the layout was read).
    std::unique_ptr<scene::Node> Build() const;
    /// Builds the tree and makes it live as the last child of `parent`, which must be in a
    /// scene (std::invalid_argument otherwise); Awake/OnEnable run for its active parts, with
    /// all references already set. Returns the new root.
    scene::Node& Instantiate(scene::Node& parent) const;
    /// Builds the tree and makes it a root of `scene` (or a child of `parent`).
    scene::Node& Instantiate(scene::Scene& scene, scene::Node* parent = nullptr) const;

private:
    struct Pending;

    ScreenLayout() = default;

    std::unique_ptr<scene::Node> BuildTree(bool bind) const;
    std::unique_ptr<scene::Node> BuildNode(const detail::NodeTemplate& node, scene::Node* scope,
                                           std::vector<Pending>& pending, bool bind) const;
    void SetProperties(const detail::ComponentTemplate& component, scene::Component& instance,
                       bool bind) const;
    static void ApplyRect(scene::Node& node, const Json& rect, const std::string& nodePath);
    static void Resolve(const Pending& pending);

    std::string _key;
    detail::NodeTemplate _root;
    theme::ThemeApplier* _theme = nullptr;
};

}  // namespace quendle::engine::layout
