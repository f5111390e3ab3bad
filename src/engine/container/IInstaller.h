#pragma once

namespace quendle::engine::container {

class DiContainer;

/// A unit that registers classes with a container; installers are the only place where classes
/// meet their contracts. A plain installer is installed from another installer's code
/// (`container.Install<OtherInstaller>()`) or listed in a context.
class IInstaller {
public:
    virtual ~IInstaller() = default;
    virtual void InstallBindings(DiContainer& container) = 0;
};

}  // namespace quendle::engine::container
