/*
 * Appends formatted log lines to a file through an open descriptor. For each line the sink first
 * checks, at intervals, that the path still leads to the open file, then rotates if the line would
 * pass the size limit, then writes. A negative descriptor means that no file is open, and lines
 * are dropped until a look opens one. The spdlog base class holds its mutex while it calls
 * sink_it_, so the private methods take no lock.
 */
#include "logger/sinks/LogFileSink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

namespace quendle::logger::sinks {

namespace {

// Removes the extension, adds ".1" and puts the extension back: "Current.log" becomes "Current",
// "Current.1", then "Current.1.log".
std::filesystem::path RotatedPathOf(const std::filesystem::path& path) {
    std::filesystem::path rotated = path;
    rotated.replace_extension();
    rotated += ".1";
    rotated += path.extension();
    return rotated;
}

}  // namespace

LogFileSink::LogFileSink(std::filesystem::path path, Options options)
    : _path(std::move(path)),
      _rotatedPath(RotatedPathOf(_path)),
      _options(options),
      _lastLook(spdlog::log_clock::now()) {
    Open();
}

LogFileSink::~LogFileSink() {
    CloseFile();
}

void LogFileSink::Close() {
    std::lock_guard lock(mutex_);
    _closed = true;
    CloseFile();
}

void LogFileSink::sink_it_(const spdlog::details::log_msg& msg) {
    if (_closed) {
        return;
    }
    spdlog::memory_buf_t line;
    formatter_->format(msg, line);

    // IsTimeToLook stands first because it counts the line, and because a false result skips the
    // stat call.
    if (IsTimeToLook(msg.time) && (_descriptor < 0 || !FileIsStillOurs())) {
        CloseFile();
        Open();
    }
    if (_descriptor < 0) {
        return;
    }
    // An empty file is not rotated, so a line longer than the limit still goes into one file. With
    // a limit of 5242880, a size of 5242800 and a 100-byte line give 5242900, so the file is
    // rotated first.
    if (_size > 0 && _size + line.size() > _options.maxFileSize) {
        Rotate();
        if (_descriptor < 0) {
            return;
        }
    }
    Write(line);
}

void LogFileSink::flush_() {
    // Every line is already written through to the file.
}

bool LogFileSink::IsTimeToLook(spdlog::log_clock::time_point lineTime) {
    ++_linesSinceLook;
    // With the default options the 64th line since the last look returns true, or an earlier one
    // stamped at least a second after that look.
    if (_linesSinceLook < _options.checkEveryLines &&
        lineTime - _lastLook < _options.checkInterval) {
        return false;
    }
    _linesSinceLook = 0;
    _lastLook = lineTime;
    return true;
}

bool LogFileSink::FileIsStillOurs() const {
    struct stat status {};
    if (::stat(_path.c_str(), &status) != 0) {
        return false;
    }
    // While the descriptor is open its inode cannot be reused, so a new file at this path shows a
    // different pair.
    return status.st_dev == _device && status.st_ino == _inode;
}

void LogFileSink::Open() {
    _descriptor = ::open(_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (_descriptor < 0 && errno == ENOENT) {
        // The folder itself may have gone with the user's data.
        std::error_code ignored;
        std::filesystem::create_directories(_path.parent_path(), ignored);
        _descriptor = ::open(_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
    if (_descriptor < 0) {
        if (!_openFailureReported) {
            _openFailureReported = true;
            std::fprintf(stderr, "log file %s cannot be opened: %s\n", _path.c_str(),
                         std::strerror(errno));
        }
        return;
    }
    _openFailureReported = false;
    struct stat status {};
    if (::fstat(_descriptor, &status) == 0) {
        _device = status.st_dev;
        _inode = status.st_ino;
        // A file kept from an earlier launch counts towards the limit with its full size.
        _size = static_cast<std::size_t>(status.st_size);
    } else {
        _device = 0;
        _inode = 0;
        _size = 0;
    }
}

void LogFileSink::CloseFile() {
    if (_descriptor >= 0) {
        ::close(_descriptor);
        _descriptor = -1;
    }
}

void LogFileSink::Rotate() {
    CloseFile();
    // rename(2) replaces the older file in one step; if the current file has gone meanwhile
    // there is nothing to keep and a fresh one is opened all the same.
    std::error_code ignored;
    std::filesystem::rename(_path, _rotatedPath, ignored);
    Open();
}

void LogFileSink::Write(const spdlog::memory_buf_t& line) {
    const char* data = line.data();
    std::size_t left = line.size();
    // write may take only part of the line: if 60 of 100 bytes go out, the loop continues with the
    // remaining 40.
    while (left > 0) {
        const ssize_t written = ::write(_descriptor, data, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            // A full disk or a revoked file: this line is lost, later ones are tried again.
            return;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
        _size += static_cast<std::size_t>(written);
    }
}

}  // namespace quendle::logger::sinks
