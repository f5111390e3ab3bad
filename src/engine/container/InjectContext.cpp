/*
 * Renders the chain of requests above this one as text, walking the parent links from the nearest
 * consumer outwards and then joining the names in reverse.
 */
#include "engine/container/InjectContext.h"

#include <vector>

namespace quendle::engine::container {

std::string InjectContext::ConsumerPath() const {
    std::vector<std::string_view> names;
    for (const InjectContext* request = _parent; request != nullptr; request = request->_parent) {
        // A request that has no registration chosen yet is named by its contract.
        names.push_back(request->_built ? request->_built.FullName()
                                        : request->_contract.FullName());
    }
    std::string path;
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        if (!path.empty()) {
            path += " -> ";
        }
        path += *name;
    }
    return path;
}

}  // namespace quendle::engine::container
