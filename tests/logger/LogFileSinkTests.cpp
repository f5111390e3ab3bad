/*
 * Checks a log sink that appends to one file, notices when that file is deleted or replaced, and
 * moves it aside when it grows too large. Tests feed it lines with chosen time stamps, so its
 * periodic look at the file can be triggered without waiting. They read the file back while the
 * sink is usually still alive, so a line has to be on disk by the time the call returns.
 */
#include <gtest/gtest.h>
#include <spdlog/details/log_msg.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "logger/sinks/LogFileSink.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace {

using quendle::logger::sinks::LogFileSink;
using quendle::tests::ReadFile;
using quendle::tests::TempFolder;
using namespace std::chrono_literals;

// Drives the sink with lines whose time stamps the test chooses; each line is its text only.
class LogFileSinkTest : public testing::Test {
protected:
    std::shared_ptr<LogFileSink> MakeSink(LogFileSink::Options options = {}) {
        auto sink = std::make_shared<LogFileSink>(_path, options);
        sink->set_pattern("%v");
        return sink;
    }
    // `at` is an offset from the fixed start of the test, not from the previous line: 10ms
    // followed by 1010ms means one second between the two.
    void Write(LogFileSink& sink, const std::string& text, std::chrono::milliseconds at = 0ms) {
        sink.log(spdlog::details::log_msg(_start + at, spdlog::source_loc{}, "Test",
                                          spdlog::level::info, text));
    }
    std::string Text() const { return ReadFile(_path); }

    TempFolder _folder;
    // Built from `_folder`, which therefore has to be declared first.
    std::filesystem::path _path = _folder.Path() / "Current.log";
    spdlog::log_clock::time_point _start = spdlog::log_clock::now();
};

TEST_F(LogFileSinkTest, TheFileIsAppendedToAcrossLaunches) {
    // The temporary sink is destroyed at the end of the statement, so the file is closed before
    // the next one opens it, as between two launches.
    Write(*MakeSink(), "first launch");
    Write(*MakeSink(), "second launch");

    EXPECT_EQ(Text(), "first launch\nsecond launch\n");
}

TEST_F(LogFileSinkTest, ADeletedFileIsCreatedAgainAtTheNextLook) {
    auto sink = MakeSink();
    Write(*sink, "before deletion");

    // Within the interval, the 64th line since the last look (the first line counts) notices
    // the deletion.
    std::filesystem::remove(_path);
    for (int line = 2; line < 64; ++line) {
        Write(*sink, std::string("lost ") + std::to_string(line), 10ms);
    }
    EXPECT_FALSE(std::filesystem::exists(_path));
    Write(*sink, "line 64", 10ms);
    EXPECT_EQ(Text(), "line 64\n");

    // After a quiet second, the very next line notices it.
    std::filesystem::remove(_path);
    // The previous line was stamped 10ms, so exactly 1000ms have passed and the time rule applies,
    // although only one line has been written since the last look.
    Write(*sink, "a second later", 1010ms);
    EXPECT_EQ(Text(), "a second later\n");
}

TEST_F(LogFileSinkTest, AFileReplacedByAnotherIsFollowed) {
    // Looks at the file before every line, so the swap is noticed by the very next one.
    auto sink = MakeSink({.checkEveryLines = 1});
    Write(*sink, "old file");
    const auto moved = _folder.Path() / "moved.log";
    std::filesystem::rename(_path, moved);
    // The temporary stream is closed at the end of the statement, so its text is on disk before
    // the sink writes again.
    std::ofstream(_path) << "someone else's\n";

    Write(*sink, "new line");

    EXPECT_EQ(ReadFile(moved), "old file\n");
    EXPECT_EQ(Text(), "someone else's\nnew line\n");
}

TEST_F(LogFileSinkTest, TheFileIsRotatedAtTheSizeLimitKeepingOneOlderFile) {
    auto sink = MakeSink({.maxFileSize = 40});
    EXPECT_EQ(sink->RotatedPath(), _folder.Path() / "Current.1.log");
    // Each line is 10 bytes: four fill a file.
    for (int line = 0; line < 12; ++line) {
        std::string text = std::string("line ") + std::to_string(line);
        text.resize(9, '.');
        Write(*sink, text);
    }

    EXPECT_EQ(ReadFile(sink->RotatedPath()), "line 4...\nline 5...\nline 6...\nline 7...\n");
    EXPECT_EQ(Text(), "line 8...\nline 9...\nline 10..\nline 11..\n");
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(_folder.Path())) {
        ++files;
    }
    EXPECT_EQ(files, 2);
}

TEST_F(LogFileSinkTest, AnExistingFileOverTheLimitIsRotatedByTheFirstLine) {
    // Puts 51 bytes in place before the sink exists, so the limit must count what an earlier
    // launch left behind.
    std::ofstream(_path) << std::string(50, 'x') << '\n';
    auto sink = MakeSink({.maxFileSize = 40});

    Write(*sink, "fresh");

    EXPECT_EQ(Text(), "fresh\n");
    EXPECT_EQ(ReadFile(sink->RotatedPath()).size(), 51u);
}

TEST_F(LogFileSinkTest, AFileThatCannotBeOpenedDropsLinesWithoutFailing) {
    std::ofstream(_folder.Path() / "blocker") << "a file where the folder should be";
    // The parent of this path is a regular file, so neither the folder nor the log can be created.
    // The path must change before MakeSink reads it.
    _path = _folder.Path() / "blocker" / "Current.log";

    testing::internal::CaptureStderr();
    auto sink = MakeSink({.checkEveryLines = 1});
    Write(*sink, "dropped");
    Write(*sink, "dropped again");
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(std::filesystem::exists(_path));
    EXPECT_NE(errors.find("cannot be opened"), std::string::npos);
    // Equal first and last positions mean that the message appears once, although two lines were
    // dropped.
    EXPECT_EQ(errors.find("cannot be opened"), errors.rfind("cannot be opened"));
}

TEST_F(LogFileSinkTest, NoLineIsWrittenAfterClose) {
    auto sink = MakeSink();
    Write(*sink, "kept");
    sink->Close();
    // Two seconds later the sink would be due for a look at the file, which must not open it again
    // after Close.
    Write(*sink, "dropped", 2000ms);

    EXPECT_EQ(Text(), "kept\n");
}

}  // namespace
