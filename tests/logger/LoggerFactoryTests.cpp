/*
 * Checks loggers made by the factory by letting a spdlog sink write into a string stream and
 * searching the text. Loggers stay tied to their factory: a sink added later serves the earlier
 * ones, and disposing the factory silences them all. The last test writes from several threads at
 * once.
 */
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "logger/LoggerFactory.h"

namespace {

using quendle::logger::LoggerFactory;
using quendle::logger::LogLevel;

class LoggerFactoryTest : public testing::Test {
protected:
    // The sink keeps a reference to the stream, so the stream has to outlive it. Here the stream
    // is a fixture member and the factory a local of the test.
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> MakeSink(std::ostringstream& out) {
        return std::make_shared<spdlog::sinks::ostream_sink_mt>(out);
    }
    std::ostringstream _out;
};

TEST_F(LoggerFactoryTest, LinesCarryLevelCategoryAndTheFormattedMessage) {
    LoggerFactory factory;
    factory.AddSink(MakeSink(_out));
    auto logger = factory.CreateLogger("Board");

    logger->Information("{1} of {0}", 9, "cell 3");
    logger->Error(std::runtime_error("disk full"), "Saving {0} failed", "UserData");
    // Without arguments the text is not treated as a format, so the braces are written as they
    // are.
    logger->Log(LogLevel::Warning, "plain {0} text");
    logger->Log(LogLevel::None, "never written");

    const std::string text = _out.str();
    // The search begins at the closing bracket of the leading time stamp, whose value changes with
    // each run.
    EXPECT_NE(text.find("] [Information] [Board] cell 3 of 9\n"), std::string::npos) << text;
    EXPECT_NE(
        text.find("] [Error] [Board] Saving UserData failed [std::runtime_error: disk full]\n"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("] [Warning] [Board] plain {0} text\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("never written"), std::string::npos) << text;
    EXPECT_EQ(text.front(), '[');
}

TEST_F(LoggerFactoryTest, TheMinimumLevelFiltersLinesAndIsEnabledSaysSo) {
    LoggerFactory factory(LogLevel::Warning);
    factory.AddSink(MakeSink(_out));
    auto logger = factory.CreateLogger("Filtered");

    logger->Debug("dropped");
    logger->Warning("kept");

    EXPECT_FALSE(logger->IsEnabled(LogLevel::Debug));
    EXPECT_TRUE(logger->IsEnabled(LogLevel::Warning));
    // None is a threshold, not a level to write at, so it is reported as disabled.
    EXPECT_FALSE(logger->IsEnabled(LogLevel::None));
    EXPECT_EQ(_out.str().find("dropped"), std::string::npos);
    EXPECT_NE(_out.str().find("kept"), std::string::npos);
}

TEST_F(LoggerFactoryTest, ASinkAddedLaterGetsLinesOfEarlierLoggersAndDisposeStopsAll) {
    LoggerFactory factory;
    auto early = factory.CreateLogger("Early");
    // No sink exists yet, and the line is not kept for later: adding one does not bring it back.
    early->Information("before the sink");
    factory.AddSink(MakeSink(_out));
    early->Information("after the sink");

    factory.Dispose();
    early->Critical("after dispose");
    // Creating a logger after the disposal must still return a usable object; it just writes
    // nothing.
    factory.CreateLogger("Late")->Critical("after dispose");

    EXPECT_EQ(_out.str().find("before the sink"), std::string::npos);
    EXPECT_NE(_out.str().find("[Early] after the sink"), std::string::npos);
    EXPECT_EQ(_out.str().find("after dispose"), std::string::npos);
    EXPECT_TRUE(factory.IsDisposed());
}

}  // namespace

namespace {

TEST(LoggerFactoryThreadsTest, LinesFromSeveralThreadsAreAllWrittenWhole) {
    std::ostringstream out;
    LoggerFactory factory;
    factory.AddSink(std::make_shared<spdlog::sinks::ostream_sink_mt>(out));
    constexpr int kThreads = 4;
    constexpr int kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop goes on changing it. The factory
        // is shared by reference, which holds because all threads are joined before it is
        // disposed.
        threads.emplace_back([&factory, t] {
            auto logger = factory.CreateLogger(std::string("Thread") + std::to_string(t));
            for (int line = 0; line < kLines; ++line) {
                logger->Information("line {0} of thread {1}", line, t);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    factory.Dispose();

    std::istringstream lines(out.str());
    int count = 0;
    // Two mixed lines would either break the expected pattern or change the count, which must be 4
    // * 200 = 800.
    for (std::string line; std::getline(lines, line);) {
        EXPECT_NE(line.find("] [Information] [Thread"), std::string::npos) << line;
        ++count;
    }
    EXPECT_EQ(count, kThreads * kLines);
}

}  // namespace
