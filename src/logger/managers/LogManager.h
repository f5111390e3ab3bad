#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/type_name/TypeName.h"
#include "logger/ILogger.h"

namespace quendle::logger::managers {

/// The process-wide log manager: one logger factory with a console sink and the log file
/// "Current.log" in the persistent data folder, minimum level Trace.
///
/// The factory and its console sink exist from the first use; `Initialize` (given the data
/// folder by the application shell, once) adds the file sink, and lines of loggers handed out
/// before then go to the file from that moment on. `OnApplicationQuit` flushes and closes the
/// sinks: no line is written after it, and a later `Initialize` is ignored.
///
/// `Initialize` also installs the asynchronous runtime's unobserved-failure handlers: a failure
/// of forgotten work is logged at error level, its cancellation at debug level (category
/// "quendle::engine::async::UnobservedFailures"); `OnApplicationQuit` gives them back to stderr.
///
/// The log file is appended to across launches, rotated at `MaxLogFileSize` keeping one older
/// file ("Current.1.log"), and created again when it is deleted while the program runs (see
/// `sinks::LogFileSink`). Thread-safe.
class LogManager {
public:
    LogManager() = delete;

    static constexpr std::string_view LogsFile = "Current.log";
    static constexpr std::size_t MaxLogFileSize = 5 * 1024 * 1024;

    /// Adds the file sink at `dataFolder`/"Current.log" (creating the folder if needed) and
    /// installs the unobserved-failure handlers. Only the first call does anything.
    static void Initialize(const std::filesystem::path& dataFolder);

    /// The persistent data folder joined with "Current.log"; empty before `Initialize`.
    static std::filesystem::path PathToLogs();

    /// The global logger, category "Global".
    static std::shared_ptr<ILogger> Logger();

    /// A new logger whose category is T's namespace-qualified name.
    template <typename T>
    static std::shared_ptr<ILogger> GetLogger() {
        return GetLogger(std::string(engine::type_name::FullTypeName<T>()));
    }

    /// A new logger with this category.
    static std::shared_ptr<ILogger> GetLogger(std::string categoryName);

    /// Flushes and closes the sinks; later lines are not written.
    static void OnApplicationQuit();
};

}  // namespace quendle::logger::managers
