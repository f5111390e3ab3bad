#include "dev_backend/BoundedServer.h"

#include <netdb.h>
#include <poll.h>
#include <spdlog/spdlog.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>

namespace quendle::dev_backend {

namespace {

using Clock = std::chrono::steady_clock;

// The slot of the connection the calling worker serves, for the handlers it runs.
thread_local ClientConnections::Slot* CurrentSlot = nullptr;

void AddressOf(const sockaddr_storage& address, socklen_t length, std::string& host, int& port) {
    std::array<char, NI_MAXHOST> hostText{};
    std::array<char, NI_MAXSERV> portText{};
    if (::getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, hostText.data(),
                      hostText.size(), portText.data(), portText.size(),
                      NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
        host = hostText.data();
        port = std::atoi(portText.data());
    }
}

/// One accepted connection as httplib reads requests from it and writes answers to it: reads
/// are buffered and end at the current request's deadline, writes at the write timeout, and
/// every wait for the client also ends when the server stops. Closes the socket when destroyed.
class BoundedConnection final : public httplib::Stream {
public:
    BoundedConnection(int fd, const ConnectionSettings& settings, int stopSignal)
        : _fd(fd), _settings(settings), _stopSignal(stopSignal) {
        sockaddr_storage address{};
        socklen_t length = sizeof(address);
        if (::getpeername(_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            AddressOf(address, length, _peerHost, _peerPort);
        }
        length = sizeof(address);
        if (::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            AddressOf(address, length, _localHost, _localPort);
        }
    }

    ~BoundedConnection() override {
        ::shutdown(_fd, SHUT_RDWR);
        ::close(_fd);
    }

    BoundedConnection(const BoundedConnection&) = delete;
    BoundedConnection& operator=(const BoundedConnection&) = delete;

    const std::string& PeerHost() const { return _peerHost; }

    /// Waits up to the idle timeout for the next request to begin, then gives it the request
    /// read timeout to arrive whole. False when nothing came, or the server stops.
    bool AwaitRequest() {
        if (_broken) {
            return false;
        }
        if (_begin == _end &&
            Wait(POLLIN, Clock::now() + _settings.idleTimeout, true) != Outcome::Ready) {
            return false;
        }
        _readDeadline = Clock::now() + _settings.requestReadTimeout;
        _answerStarted.reset();
        return true;
    }

    /// When the answer to the last request began to go out, or now when none did: from then
    /// on the client has its turn. Taken before the client can have seen the answer, so
    /// connections answered one after the other wait in that order.
    Clock::time_point AnswerStarted() const { return _answerStarted.value_or(Clock::now()); }

    /// Whether a read or a write ran out of time or failed: nothing more is to be exchanged.
    bool Broken() const { return _broken; }

    bool Stopping() const {
        pollfd signal{_stopSignal, POLLIN, 0};
        return ::poll(&signal, 1, 0) > 0;
    }

    bool is_readable() const override {
        return _begin < _end || (!_broken && Wait(POLLIN, _readDeadline, true) == Outcome::Ready);
    }

    bool is_writable() const override {
        return !_broken &&
               Wait(POLLOUT, Clock::now() + _settings.writeTimeout, false) == Outcome::Ready;
    }

    ssize_t read(char* ptr, size_t size) override {
        if (_begin < _end) {
            const std::size_t n = std::min(size, _end - _begin);
            std::memcpy(ptr, _buffer.data() + _begin, n);
            _begin += n;
            return static_cast<ssize_t>(n);
        }
        // httplib reads the head a byte at a time: those reads are served from the buffer.
        const bool direct = size >= _buffer.size();
        while (!_broken) {
            if (Wait(POLLIN, _readDeadline, true) != Outcome::Ready) {
                _broken = true;
                break;
            }
            const ssize_t n = ::recv(_fd, direct ? ptr : _buffer.data(),
                                     direct ? size : _buffer.size(), MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
                continue;
            }
            if (n < 0) {
                _broken = true;
                break;
            }
            if (direct || n == 0) {
                return n;
            }
            _begin = 0;
            _end = static_cast<std::size_t>(n);
            return read(ptr, size);
        }
        return -1;
    }

    ssize_t write(const char* ptr, size_t size) override {
        const auto now = Clock::now();
        if (!_answerStarted) {
            _answerStarted = now;
        }
        const auto deadline = now + _settings.writeTimeout;
        while (!_broken) {
            const ssize_t n = ::send(_fd, ptr, size, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n >= 0) {
                return n;
            }
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                break;
            }
            if (errno != EINTR && Wait(POLLOUT, deadline, false) != Outcome::Ready) {
                break;
            }
        }
        _broken = true;
        return -1;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = _peerHost;
        port = _peerPort;
    }

    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = _localHost;
        port = _localPort;
    }

    socket_t socket() const override { return _fd; }

private:
    enum class Outcome { Ready, TimedOut, Stopping, Failed };

    // Waits for `events` on the socket until `deadline`; with `stoppable`, also for the stop
    // signal. Readiness includes the client closing or a socket error: the next read or write
    // reports it.
    Outcome Wait(short events, Clock::time_point deadline, bool stoppable) const {
        while (true) {
            const auto remaining =
                std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (remaining <= 0) {
                return Outcome::TimedOut;
            }
            std::array<pollfd, 2> fds{pollfd{_fd, events, 0}, pollfd{_stopSignal, POLLIN, 0}};
            const int ready = ::poll(fds.data(), stoppable ? 2 : 1,
                                     static_cast<int>(std::min<long long>(remaining, INT_MAX)));
            if (ready < 0 && errno != EINTR) {
                return Outcome::Failed;
            }
            if (ready > 0 && stoppable && fds[1].revents != 0) {
                return Outcome::Stopping;
            }
            if (ready > 0 && fds[0].revents != 0) {
                return Outcome::Ready;
            }
        }
    }

    int _fd;
    const ConnectionSettings& _settings;
    int _stopSignal;
    std::string _peerHost;
    int _peerPort = -1;
    std::string _localHost;
    int _localPort = -1;
    std::array<char, 4096> _buffer{};
    std::size_t _begin = 0;
    std::size_t _end = 0;
    Clock::time_point _readDeadline{};
    std::optional<Clock::time_point> _answerStarted;
    bool _broken = false;
};

ConnectionSettings Resolved(ConnectionSettings settings) {
    if (settings.workerThreads == 0) {
        settings.workerThreads = BoundedServer::WorkerThreadsForThisMachine();
    }
    if (settings.connectionsPerClient == 0) {
        settings.connectionsPerClient = std::max<std::size_t>(1, settings.workerThreads / 2);
    }
    if (settings.idleTimeout.count() <= 0 || settings.requestReadTimeout.count() <= 0 ||
        settings.writeTimeout.count() <= 0 || settings.requestsPerConnection == 0) {
        throw std::invalid_argument(
            "The timeouts and the requests per connection must be positive");
    }
    return settings;
}

}  // namespace

std::size_t BoundedServer::WorkerThreadsForThisMachine() {
    const std::size_t hardware = std::max(1u, std::thread::hardware_concurrency());
    return std::max<std::size_t>(8, 4 * hardware);
}

BoundedServer::BoundedServer(ConnectionSettings settings)
    : _settings(Resolved(settings)), _clients(_settings.connectionsPerClient) {
    _stopSignal = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (_stopSignal < 0) {
        throw std::runtime_error(std::string("Cannot make the server's stop signal: ") +
                                 std::strerror(errno));
    }
    const std::size_t threads = _settings.workerThreads;
    new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
}

BoundedServer::~BoundedServer() {
    ::close(_stopSignal);
}

int BoundedServer::Bind(const std::string& host, int port) {
    const int bound = port == 0 ? bind_to_any_port(host) : (bind_to_port(host, port) ? port : -1);
    // httplib listens with a queue of 5; listening again on the socket only deepens it.
    if (bound > 0 && ::listen(svr_sock_, SOMAXCONN) != 0) {
        return -1;
    }
    return bound;
}

void BoundedServer::Shutdown() {
    const std::uint64_t one = 1;
    // The signal stays readable: it is never read.
    [[maybe_unused]] const ssize_t written = ::write(_stopSignal, &one, sizeof(one));
    stop();
}

BoundedServer& BoundedServer::Post(const std::string& pattern, Handler handler) {
    httplib::Server::Post(pattern, [handler = std::move(handler)](const httplib::Request& request,
                                                                  httplib::Response& response) {
        if (CurrentSlot != nullptr) {
            CurrentSlot->Answering();
        }
        handler(request, response);
    });
    return *this;
}

bool BoundedServer::process_and_close_socket(socket_t sock) {
    // Declared before the slot, so that the socket stays open until the slot is gone.
    BoundedConnection connection(sock, _settings, _stopSignal);
    auto slot = _clients.Open(connection.PeerHost(), sock, Clock::now());
    if (!slot) {
        spdlog::warn("Closed a connection from {}: its {} open connections are all being answered",
                     connection.PeerHost(), _settings.connectionsPerClient);
        return false;
    }
    CurrentSlot = &*slot;
    struct ForgetSlot {
        ~ForgetSlot() { CurrentSlot = nullptr; }
    } forgetSlot;
    bool served = false;
    for (std::size_t count = 1; count <= _settings.requestsPerConnection; ++count) {
        if (count > 1) {
            slot->Waiting(connection.AnswerStarted());
        }
        if (!connection.AwaitRequest()) {
            break;
        }
        const bool last = count == _settings.requestsPerConnection || connection.Stopping();
        bool closedByClient = false;
        served = process_request(connection, last, closedByClient, nullptr);
        if (!served || closedByClient || last || connection.Broken()) {
            break;
        }
    }
    return served;
}

}  // namespace quendle::dev_backend
