#pragma once

#include "engine/container/IInstaller.h"

namespace quendle::engine::container {

/// The base of a module's installer: it declares where it is listed (the project-wide context
/// when `IsInstallOnProjectContext`, otherwise the scene context) and its position there
/// (ascending `Order`; equal orders keep the order they were added in).
class ModuleInstaller : public IInstaller {
public:
    virtual bool IsInstallOnProjectContext() const = 0;
    virtual int Order() const = 0;
};

}  // namespace quendle::engine::container
