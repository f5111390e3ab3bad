/*
 * Checks which category name a logger carries when the container injects it into an object's
 * constructor. Small classes that do nothing but keep the injected logger are bound and resolved,
 * then CategoryOf reads the name back from the logger they hold. One test covers short class
 * names, the other a class switched to its namespace-qualified name. Both also resolve a logger
 * directly, with no owning object, and expect "Global".
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/container/DiContainer.h"
#include "logger/ILogger.h"
#include "logger/SpdlogLogger.h"
#include "logger/installers/AssetLoggerInstaller.h"
#include "logger/installers/LoggerInstaller.h"

namespace quendle::tests::logging {

// The namespace and class names here are test data: the expected categories spell them out, so
// renaming or moving a class means changing those strings too.
class RootGameController {
public:
    explicit RootGameController(std::shared_ptr<logger::ILogger> logger)
        : logger(std::move(logger)) {}
    std::shared_ptr<logger::ILogger> logger;
};

template <typename TTrigger>
class StateMachine {
public:
    explicit StateMachine(std::shared_ptr<logger::ILogger> logger) : logger(std::move(logger)) {}
    std::shared_ptr<logger::ILogger> logger;
};

enum class RootStateMachineTrigger { Initialization };

class MainMenuState {
public:
    explicit MainMenuState(std::shared_ptr<logger::ILogger> logger) : logger(std::move(logger)) {}
    std::shared_ptr<logger::ILogger> logger;
};

}  // namespace quendle::tests::logging

namespace {

using namespace quendle::tests::logging;
using quendle::engine::container::DiContainer;
using quendle::logger::ILogger;
using quendle::logger::SpdlogLogger;
using quendle::logger::installers::AssetLoggerInstaller;
using quendle::logger::installers::LoggerInstaller;

// A null logger or another ILogger implementation fails the cast and yields the fallback text, so
// a wrong binding shows up as a readable mismatch instead of a crash. Returning a string by value
// keeps the name usable after a temporary logger is gone.
std::string CategoryOf(const std::shared_ptr<ILogger>& logger) {
    const auto* spdlogLogger = dynamic_cast<const SpdlogLogger*>(logger.get());
    return spdlogLogger ? std::string(spdlogLogger->Category()) : "not a log manager logger";
}

TEST(LoggerInstallerTest, EachObjectGetsItsOwnLoggerNamedAfterItsShortClassName) {
    DiContainer container;
    container.Install<AssetLoggerInstaller>();
    container.Bind<RootGameController>().AsTransient();
    // Bound without a trigger type; the argument is chosen at the Resolve below and must appear in
    // the category, also without its namespace.
    container.BindOpenGeneric<StateMachine>();

    const auto first = container.Resolve<RootGameController>();
    const auto second = container.Resolve<RootGameController>();
    const auto machine = container.Resolve<StateMachine<RootStateMachineTrigger>>();

    EXPECT_EQ(CategoryOf(first->logger), "RootGameController");
    EXPECT_EQ(CategoryOf(second->logger), "RootGameController");
    // Equal names cannot tell a shared logger from separate ones, so the pointers are compared
    // while both controllers are still alive.
    EXPECT_NE(first->logger, second->logger);
    EXPECT_EQ(CategoryOf(machine->logger), "StateMachine<RootStateMachineTrigger>");
    EXPECT_EQ(CategoryOf(container.Resolve<ILogger>()), "Global");
}

TEST(LoggerInstallerTest, AClassBoundToItsFullNameLogsUnderItsNamespaceQualifiedName) {
    DiContainer container;
    container.Install<AssetLoggerInstaller>();
    container.Bind<RootGameController>().AsTransient();
    container.Bind<MainMenuState>().AsTransient();
    LoggerInstaller::BindFullNameLogger<MainMenuState>(container);

    EXPECT_EQ(CategoryOf(container.Resolve<MainMenuState>()->logger),
              "quendle::tests::logging::MainMenuState");
    EXPECT_EQ(CategoryOf(container.Resolve<RootGameController>()->logger), "RootGameController")
        << "the others keep their short names";
    EXPECT_EQ(CategoryOf(container.Resolve<ILogger>()), "Global");
}

}  // namespace
