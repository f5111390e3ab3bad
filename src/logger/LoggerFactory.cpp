#include "logger/LoggerFactory.h"

#include <spdlog/pattern_formatter.h>

#include <utility>
#include <vector>

#include "logger/SpdlogLevel.h"
#include "logger/SpdlogLogger.h"

namespace quendle::logger {

namespace {

// "%*" in the layout: the level as this system names it, in place of spdlog's "info"/"warning".
class LevelNameFlag final : public spdlog::custom_flag_formatter {
public:
    void format(const spdlog::details::log_msg& msg, const std::tm& /*time*/,
                spdlog::memory_buf_t& dest) override {
        const std::string_view name = LogLevelName(msg.level);
        dest.append(name.data(), name.data() + name.size());
    }
    std::unique_ptr<custom_flag_formatter> clone() const override {
        return std::make_unique<LevelNameFlag>();
    }
};

std::unique_ptr<spdlog::formatter> MakeLineFormatter() {
    auto formatter = std::make_unique<spdlog::pattern_formatter>();
    formatter->add_flag<LevelNameFlag>('*');
    // %^ and %$ mark the part a colour console paints; other sinks ignore them.
    formatter->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%^%*%$] [%n] %v");
    return formatter;
}

}  // namespace

LoggerFactory::LoggerFactory(LogLevel minimumLevel)
    : _minimumLevel(minimumLevel),
      _sinks(std::make_shared<spdlog::sinks::dist_sink_mt>()),
      _closed(std::make_shared<std::atomic<bool>>(false)) {}

LoggerFactory::~LoggerFactory() {
    Dispose();
}

void LoggerFactory::AddSink(spdlog::sink_ptr sink) {
    if (IsDisposed()) {
        return;
    }
    sink->set_formatter(MakeLineFormatter());
    _sinks->add_sink(std::move(sink));
}

std::shared_ptr<ILogger> LoggerFactory::CreateLogger(std::string category) const {
    auto logger = std::make_shared<spdlog::logger>(std::move(category), _sinks);
    logger->set_level(ToSpdlogLevel(_minimumLevel));
    return std::make_shared<SpdlogLogger>(std::move(logger), _closed);
}

void LoggerFactory::Dispose() {
    if (_closed->exchange(true, std::memory_order_acq_rel)) {
        return;
    }
    _sinks->flush();
    // Dropping the last references closes each sink (the log file's descriptor included).
    _sinks->set_sinks({});
}

bool LoggerFactory::IsDisposed() const {
    return _closed->load(std::memory_order_acquire);
}

}  // namespace quendle::logger
