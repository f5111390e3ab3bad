/*
 * Holds a context's two lists of installers and applies them to a container. Null installers are
 * refused on entry, so sorting and installing can dereference every element unchecked.
 */
#include "engine/container/detail/InstallerList.h"

#include <algorithm>
#include <utility>

#include "engine/container/ContainerException.h"
#include "engine/container/DiContainer.h"

namespace quendle::engine::container::detail {

void InstallerList::Add(std::unique_ptr<IInstaller> installer) {
    if (!installer) {
        throw ContainerException("A context was given no installer");
    }
    _installers.push_back(std::move(installer));
}

void InstallerList::AddModule(std::unique_ptr<ModuleInstaller> installer) {
    if (!installer) {
        throw ContainerException("A context was given no module installer");
    }
    _modules.push_back(std::move(installer));
}

void InstallerList::InstallInto(DiContainer& container) {
    // Orders 10, 5, 10 become 5, 10, 10, with the two tens still in the order added. `Order` is
    // asked repeatedly during the sort, so it must keep giving the same answer.
    std::stable_sort(_modules.begin(), _modules.end(), [](const auto& left, const auto& right) {
        return left->Order() < right->Order();
    });
    for (const auto& installer : _installers) {
        container.Install(*installer);
    }
    for (const auto& installer : _modules) {
        container.Install(*installer);
    }
}

}  // namespace quendle::engine::container::detail
