#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/layout/ComponentRegistry.h"
#include "engine/layout/LayoutResolver.h"
#include "engine/layout/detail/LayoutTemplate.h"

namespace quendle::engine::layout::detail {

class TemplateReader;

/// Reads a layout and, through the resolver, every layout it instances, each parsed once
/// however often it is instanced (cached by key for this reading). Refuses a layout that
/// instances itself through others, naming the chain. The finished template has its instances
/// written out, its parameters set to their defaults and its tokens named.
class LayoutResolution {
public:
    LayoutResolution(const ComponentRegistry& registry, const LayoutResolver& resolver)
        : _registry(registry), _resolver(resolver) {}

    /// Reads the layout `key` from `text` and finishes it. Throws LayoutError.
    NodeTemplate ReadLayout(const std::string& key, std::string_view text);

    /// The node an instancing node (`json` at `path`, in the file `reader` reads) stands for: a
    /// copy of the instanced layout with the node's parameters, overrides, name, rect, active
    /// flag and extra children.
    NodeTemplate Instance(TemplateReader& reader, const Json& json, const std::string& path);

private:
    LayoutDefinition Read(const std::string& key, std::string_view text);
    /// The layout `key`, read on its first instance; faults at `where` (the "layout" member)
    /// and, for faults inside it, at the path behind `prefix` (where the instance stands).
    const LayoutDefinition& Instanced(const std::string& key, const std::string& where,
                                      const std::string& prefix);
    void Override(NodeTemplate& root, const std::string& key, const Json& value,
                  const std::string& path, const TemplateReader& reader) const;
    void Finish(NodeTemplate& node, const Json& parameters);

    const ComponentRegistry& _registry;
    const LayoutResolver& _resolver;
    std::map<std::string, LayoutDefinition, std::less<>> _definitions;
    std::vector<std::string> _reading;  // the chain of layouts being read, outermost first
    std::map<std::string, std::shared_ptr<const std::string>, std::less<>> _tokens;
};

}  // namespace quendle::engine::layout::detail
