#include "logger/managers/LogManager.h"

#include <spdlog/sinks/stdout_color_sinks.h>

#include <mutex>
#include <system_error>
#include <utility>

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

    ManagerState() {
        factory.AddSink(std::make_shared<spdlog::sinks::stdout_color_sink_mt>());
        globalLogger = factory.CreateLogger("Global");
    }
};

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
    std::error_code ignored;
    std::filesystem::create_directories(dataFolder, ignored);
    sinks::LogFileSink::Options options;
    options.maxFileSize = MaxLogFileSize;
    state.factory.AddSink(std::make_shared<sinks::LogFileSink>(state.pathToLogs, options));
}

std::filesystem::path LogManager::PathToLogs() {
    ManagerState& state = State();
    std::lock_guard lock(state.mutex);
    return state.pathToLogs;
}

std::shared_ptr<ILogger> LogManager::Logger() {
    return State().globalLogger;
}

std::shared_ptr<ILogger> LogManager::GetLogger(std::string categoryName) {
    return State().factory.CreateLogger(std::move(categoryName));
}

void LogManager::OnApplicationQuit() {
    ManagerState& state = State();
    std::lock_guard lock(state.mutex);
    state.isInit = true;
    state.factory.Dispose();
}

}  // namespace quendle::logger::managers
