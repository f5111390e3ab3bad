#pragma once

#include <spdlog/sinks/base_sink.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <mutex>

namespace quendle::logger::sinks {

/// The log file: lines are appended (across launches), every line is written through to the
/// file at once (so a crash loses nothing already logged), the file is rotated at a size limit
/// keeping one older file ("Current.log" -> "Current.1.log"), and a file deleted or replaced
/// while the program runs is created again.
///
/// Noticing the deletion: the sink writes through its open descriptor, which keeps writing into
/// the deleted file unnoticed. Asking the file system on every line (one stat(2), about a
/// microsecond and a syscall) would double the cost of a line, and inotify would need a thread
/// or a read per line. So the sink looks at the path only every `checkEveryLines` lines, or on
/// the first line at least `checkInterval` after the previous look (measured on the line's own
/// time stamp, which costs nothing). Lines written between a deletion and that look are lost
/// with the deleted file; the deletion meant to throw the log away, so that is acceptable.
///
/// Failures to open or write never reach the caller: an unopenable file is reported once to
/// stderr, its lines are dropped, and opening is tried again at the next look.
class LogFileSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    struct Options {
        std::size_t maxFileSize = 5 * 1024 * 1024;
        std::size_t checkEveryLines = 64;
        std::chrono::milliseconds checkInterval = std::chrono::seconds(1);
    };

    LogFileSink(std::filesystem::path path, Options options);
    ~LogFileSink() override;

    const std::filesystem::path& Path() const { return _path; }
    /// Where the previous file goes when the current one is full: "Current.1.log".
    const std::filesystem::path& RotatedPath() const { return _rotatedPath; }

    /// Closes the file; later lines are dropped.
    void Close();

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override;
    void flush_() override;

private:
    bool IsTimeToLook(spdlog::log_clock::time_point lineTime);
    bool FileIsStillOurs() const;
    void Open();
    void CloseFile();
    void Rotate();
    void Write(const spdlog::memory_buf_t& line);

    std::filesystem::path _path;
    std::filesystem::path _rotatedPath;
    Options _options;
    int _descriptor = -1;
    dev_t _device = 0;
    ino_t _inode = 0;
    std::size_t _size = 0;
    std::size_t _linesSinceLook = 0;
    spdlog::log_clock::time_point _lastLook;
    bool _closed = false;
    bool _openFailureReported = false;
};

}  // namespace quendle::logger::sinks
