#pragma once

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"
#include "engine/container/InjectContext.h"
#include "logger/ILogger.h"
#include "logger/managers/LogManager.h"

namespace quendle::logger::installers {

/// Registers the logger contract so that every object the container builds gets a new logger
/// from `LogManager` whose category is the short name of the object's class
/// ("RootGameController", "StateMachine<RootStateMachineTrigger>"); two objects of one class
/// log under the same name. A logger asked for directly, with no class being built, is the
/// global one.
class LoggerInstaller final : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override;

    /// Gives T, whenever `container` builds it, a logger whose category is T's
    /// namespace-qualified name ("quendle::menu::MainMenuState"), the one
    /// `LogManager::GetLogger<T>()` hands out, in place of the short class name. For the classes
    /// whose lines are read under their full name (the start-up steps of the SDKs, the progress
    /// bootstrap, the menu and win states).
    template <typename T>
    static void BindFullNameLogger(engine::container::DiContainer& container) {
        container.Bind<ILogger>()
            .FromMethod([](const engine::container::InjectContext&) {
                return managers::LogManager::GetLogger<T>();
            })
            .AsTransient()
            .template WhenInjectedInto<T>();
    }
};

}  // namespace quendle::logger::installers
