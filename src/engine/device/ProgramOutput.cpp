#include "engine/device/ProgramOutput.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

namespace quendle::engine::device {

namespace {

// Closes a descriptor once, whichever way the call ends.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : _fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { Close(); }

    int Get() const { return _fd; }
    void Close() {
        if (_fd >= 0) {
            ::close(_fd);
            _fd = -1;
        }
    }

private:
    int _fd;
};

void Stop(pid_t child) {
    ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

// The child's exit status once it has ended, or nullopt when the deadline passes first (it is
// then stopped and reaped). A child that has closed its output is usually ending already, so the
// first looks come soon after one another and the pause grows to a millisecond.
std::optional<int> ExitStatus(pid_t child, std::chrono::steady_clock::time_point deadline) {
    useconds_t pause = 50;
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) {
            return status;
        }
        if (done < 0 && errno != EINTR) {
            return std::nullopt;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            Stop(child);
            return std::nullopt;
        }
        ::usleep(pause);
        pause = std::min<useconds_t>(pause * 2, 1000);
    }
}

// Reads the pipe until the writer closes it; false when the deadline passes first or the pipe
// fails.
bool ReadUntilClosed(int fd, std::chrono::steady_clock::time_point deadline, std::string& out) {
    char buffer[512];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd wanted{fd, POLLIN, 0};
        const int ready = ::poll(&wanted, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return false;
        }
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            return true;
        }
        if (out.size() < ProgramOutput::MaxBytes) {
            out.append(buffer, std::min<std::size_t>(static_cast<std::size_t>(n),
                                                     ProgramOutput::MaxBytes - out.size()));
        }
    }
}

// Runs `program` with `arguments` in `environment` (a null-ended array) and reads its answer.
std::optional<std::string> Run(const std::string& program,
                               const std::vector<std::string>& arguments,
                               std::chrono::milliseconds timeLimit, char* const* environment) {
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    Descriptor readEnd(fds[0]);
    Descriptor writeEnd(fds[1]);

    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0) {
        return std::nullopt;
    }
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, writeEnd.Get(), STDOUT_FILENO);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    const int started = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environment);
    ::posix_spawn_file_actions_destroy(&actions);
    writeEnd.Close();
    if (started != 0) {
        return std::nullopt;
    }

    std::string out;
    if (!ReadUntilClosed(readEnd.Get(), deadline, out)) {
        Stop(child);
        return std::nullopt;
    }
    const std::optional<int> status = ExitStatus(child, deadline);
    if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
        return std::nullopt;
    }
    return out;
}

}  // namespace

std::optional<std::string> ProgramOutput::Read(const std::string& program,
                                               const std::vector<std::string>& arguments,
                                               std::chrono::milliseconds timeLimit) {
    return Run(program, arguments, timeLimit, environ);
}

std::optional<std::string> ProgramOutput::Read(const std::string& program,
                                               const std::vector<std::string>& arguments,
                                               std::chrono::milliseconds timeLimit,
                                               const std::vector<std::string>& environment) {
    std::vector<char*> variables;
    variables.reserve(environment.size() + 1);
    for (const std::string& variable : environment) {
        variables.push_back(const_cast<char*>(variable.c_str()));
    }
    variables.push_back(nullptr);
    return Run(program, arguments, timeLimit, variables.data());
}

}  // namespace quendle::engine::device
