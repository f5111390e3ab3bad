#pragma once

#include <memory>
#include <vector>

#include "engine/container/IInstaller.h"
#include "engine/container/ModuleInstaller.h"

namespace quendle::engine::container {

class DiContainer;

namespace detail {

/// The installers a context lists: plain ones in the order added, then module installers in
/// ascending `Order` (stable).
class InstallerList {
public:
    void Add(std::unique_ptr<IInstaller> installer);
    void AddModule(std::unique_ptr<ModuleInstaller> installer);
    void InstallInto(DiContainer& container);

private:
    std::vector<std::unique_ptr<IInstaller>> _installers;
    std::vector<std::unique_ptr<ModuleInstaller>> _modules;
};

}  // namespace detail
}  // namespace quendle::engine::container
