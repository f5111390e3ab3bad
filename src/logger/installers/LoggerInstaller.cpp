/*
 * Binds ILogger to a method that asks LogManager for a logger, choosing it by the class being
 * built.
 */
#include "logger/installers/LoggerInstaller.h"

#include <memory>
#include <string>

#include "logger/ILogger.h"
#include "logger/managers/LogManager.h"

namespace quendle::logger::installers {

void LoggerInstaller::InstallBindings(engine::container::DiContainer& container) {
    container.Bind<ILogger>()
        .FromMethod([](const engine::container::InjectContext& request) {
            // The empty name is handled first, since GetLogger would otherwise make a logger with
            // a blank category.
            if (request.ConsumerShortName().empty()) {
                return managers::LogManager::Logger();
            }
            return managers::LogManager::GetLogger(std::string(request.ConsumerShortName()));
        })
        .AsTransient();
}

}  // namespace quendle::logger::installers
