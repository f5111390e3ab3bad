#pragma once

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"

namespace quendle::logger::installers {

/// Registers the logger contract so that every object the container builds gets a new logger
/// from `LogManager` whose category is the short name of the object's class
/// ("RootGameController", "StateMachine<RootStateMachineTrigger>"); two objects of one class
/// log under the same name. A logger asked for directly, with no class being built, is the
/// global one.
class LoggerInstaller final : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override;
};

}  // namespace quendle::logger::installers
