#pragma once

#include <string>

namespace quendle::engine::container {

class IInstaller;

/// The class of an installer, named as TypeKey names a type
/// ("quendle::installers::ProjectInstaller" and "ProjectInstaller"). It is read from the object, so
/// an installer handed over through its interface (a context's list, a scene's component) is named
/// by what it is. Both names are empty for a registration made outside any installer.
struct InstallerName {
    std::string fullName;
    std::string shortName;

    static InstallerName Of(const IInstaller& installer);

    [[nodiscard]] bool Empty() const { return fullName.empty(); }
    bool operator==(const InstallerName&) const = default;
};

}  // namespace quendle::engine::container
