/*
 * Builds the shared registry on first use and answers name lookups from the map of registered
 * types.
 */
#include "engine/layout/ComponentRegistry.h"

namespace quendle::engine::layout {

ComponentRegistry& ComponentRegistry::Global() {
    // The initialiser runs once and fills the new object directly; calling Global() from inside it
    // would re-enter this unfinished initialisation.
    static ComponentRegistry* registry = [] {
        auto* made = new ComponentRegistry();  // never destroyed: layouts may outlive statics
        made->RegisterEngineComponents();
        return made;
    }();
    return *registry;
}

const ComponentDescriptor* ComponentRegistry::Find(std::string_view name) const {
    const auto it = _types.find(name);
    return it == _types.end() ? nullptr : it->second.descriptor.get();
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    names.reserve(_types.size());
    for (const auto& [name, entry] : _types) {
        names.push_back(name);
    }
    return names;
}

}  // namespace quendle::engine::layout
