/*
 * Keeps one ManagerState for the process, which the static methods reach through State(). Its
 * constructor gives the factory a console sink, so loggers work before Initialize, which adds the
 * file sink and routes failures of forgotten work into a logger of the same factory.
 * OnApplicationQuit takes that routing away first and disposes the factory last. The mutex covers
 * set-up, path and shutdown; handing out loggers does not take it.
 */
#include "logger/managers/LogManager.h"

#include <fmt/format.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/async/UnobservedFailures.h"
#include "logger/DescribeException.h"
#include "logger/LoggerFactory.h"
#include "logger/sinks/LogFileSink.h"

namespace quendle::logger::managers {

namespace {

struct ManagerState {
    std::mutex mutex;
    LoggerFactory factory{LogLevel::Trace};
    std::shared_ptr<ILogger> globalLogger;
    std::filesystem::path pathToLogs;
    bool isInit = false;

    // The global logger comes from the factory, so `factory` must stay declared before it.
    ManagerState() {
        factory.AddSink(std::make_shared<spdlog::sinks::stdout_color_sink_mt>());
        globalLogger = factory.CreateLogger("Global");
    }
};

// Rethrows the failure to learn its type, so `failure` must not be null. A null origin gives, for
// example, "Forgotten work was cancelled (origin unknown)".
void LogFailure(ILogger& logger, LogLevel level, std::string_view what,
                const std::exception_ptr& failure, const char* origin) {
    const std::string message =
        fmt::format("{0} ({1})", what, origin != nullptr ? origin : "origin unknown");
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        logger.Log(level, error, message);
    } catch (...) {
        logger.Log(level, fmt::format("{0} [{1}]", message, DescribeException(failure)));
    }
}

// Failures of work nobody awaits are logged at error level, their cancellations at debug level.
void InstallUnobservedFailureHandlers(std::shared_ptr<ILogger> logger) {
    using engine::async::UnobservedFailures;
    UnobservedFailures::SetHandlerWithOrigin(
        [logger](std::exception_ptr failure, const char* origin) {
            LogFailure(*logger, LogLevel::Error, "Unobserved failure of forgotten work", failure,
                       origin);
        });
    UnobservedFailures::SetCancellationHandler([logger](std::exception_ptr cancellation,
                                                        const char* origin) {
        LogFailure(*logger, LogLevel::Debug, "Forgotten work was cancelled", cancellation, origin);
    });
}

// Never destroyed: code running during static destruction may still log, and the file sink
// writes every line through, so nothing is lost by not closing it at exit.
ManagerState& State() {
    static ManagerState* const state = new ManagerState();
    return *state;
}

}  // namespace

void LogManager::Initialize(const std::filesystem::path& dataFolder) {
    ManagerState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.isInit) {
        return;
    }
    state.isInit = true;
    state.pathToLogs = dataFolder / LogsFile;
    // A folder that cannot be created does not stop the start: the file sink reports an unopenable
    // file itself and tries again later.
    std::error_code ignored;
    std::filesystem::create_directories(dataFolder, ignored);
    sinks::LogFileSink::Options options;
    options.maxFileSize = MaxLogFileSize;
    state.factory.AddSink(std::make_shared<sinks::LogFileSink>(state.pathToLogs, options));
    // Both handlers share ownership of this logger, so it lives as long as they are installed.
    InstallUnobservedFailureHandlers(state.factory.CreateLogger(
        std::string(engine::type_name::FullTypeName<engine::async::UnobservedFailures>())));
}

std::filesystem::path LogManager::PathToLogs() {
    ManagerState& state = State();
    std::lock_guard lock(state.mutex);
    return state.pathToLogs;
}

std::shared_ptr<ILogger> LogManager::Logger() {
    // Read without the lock: the pointer is set in the constructor and not reassigned here.
    return State().globalLogger;
}

std::shared_ptr<ILogger> LogManager::GetLogger(std::string categoryName) {
    return State().factory.CreateLogger(std::move(categoryName));
}

void LogManager::OnApplicationQuit() {
    ManagerState& state = State();
    std::lock_guard lock(state.mutex);
    // Set even if Initialize never ran, so a late call cannot add a sink to the disposed factory.
    state.isInit = true;
    // Failures reported after this still reach stderr rather than a closed log.
    engine::async::UnobservedFailures::SetHandler({});
    engine::async::UnobservedFailures::SetCancellationHandler({});
    state.factory.Dispose();
}

}  // namespace quendle::logger::managers
