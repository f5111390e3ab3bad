#include "modules/remote_segmentation/LocalFileStorageService.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/async/Scheduler.h"
#include "engine/async/WaitUntil.h"
#include "engine/files/AtomicFileWriter.h"
#include "utils/gzip/Gzip.h"

namespace quendle::modules::remote_segmentation {

namespace {

// One save handed to the background thread. The main thread reads the outcome only after it
// has seen `done`, which the thread sets last.
struct SaveJob {
    SaveJob(std::filesystem::path path, std::string text)
        : path(std::move(path)), text(std::move(text)) {}

    std::filesystem::path path;
    std::string text;
    std::string error;  // empty when the file was written
    std::atomic<bool> done{false};
};

}  // namespace

// The background thread of the saves: compresses and writes them one after the other, in the
// order they were asked for, so a later save of a name always wins over an earlier one.
class LocalFileStorageService::Writer {
public:
    ~Writer() {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _wake.notify_all();
        if (_thread.joinable()) {
            _thread.join();  // after the queued saves are written
        }
    }

    std::shared_ptr<SaveJob> Enqueue(std::filesystem::path path, std::string text) {
        auto job = std::make_shared<SaveJob>(std::move(path), std::move(text));
        {
            std::lock_guard lock(_mutex);
            if (!_thread.joinable()) {
                _thread = std::thread([this] { Run(); });
            }
            _queue.push_back(job);
        }
        _wake.notify_one();
        return job;
    }

    /// Blocks until every queued save has been written (or has failed).
    void WaitIdle() {
        std::unique_lock lock(_mutex);
        _idle.wait(lock, [this] { return _queue.empty() && !_busy; });
    }

private:
    void Run() {
        std::unique_lock lock(_mutex);
        for (;;) {
            _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
            if (_queue.empty()) {
                return;  // stopping, and nothing left to write
            }
            auto job = std::move(_queue.front());
            _queue.pop_front();
            _busy = true;
            lock.unlock();
            Write(*job);
            job->done.store(true, std::memory_order_release);
            job.reset();
            lock.lock();
            _busy = false;
            if (_queue.empty()) {
                _idle.notify_all();
            }
        }
    }

    void Write(SaveJob& job) const {
        try {
            const std::string compressed = utils::gzip::Gzip::Compress(job.text);
            const auto result = _fileWriter.Write(job.path, compressed);
            if (!result) {
                job.error = result.message;
            }
        } catch (const std::exception& error) {
            job.error = error.what();
        }
    }

    engine::files::AtomicFileWriter _fileWriter;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::shared_ptr<SaveJob>> _queue;
    bool _busy = false;
    bool _stopping = false;
    std::thread _thread;
};

LocalFileStorageService::LocalFileStorageService(
    std::shared_ptr<RemoteSegmentationLogger> logger,
    std::shared_ptr<engine::device::IDeviceInfo> deviceInfo)
    : _logger(std::move(logger)),
      _deviceInfo(std::move(deviceInfo)),
      _writer(std::make_unique<Writer>()) {
    if (!_logger || !_deviceInfo) {
        throw std::invalid_argument("LocalFileStorageService needs a logger and the device info");
    }
}

LocalFileStorageService::~LocalFileStorageService() = default;

std::filesystem::path LocalFileStorageService::GetFileFullName(std::string_view name) const {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos) {
        throw std::invalid_argument("LocalFileStorageService: \"" + std::string(name) +
                                    "\" is not a file name");
    }
    std::string fileName(name);
    fileName.append(FileFormat);
    return _deviceInfo->PersistentDataPath() / fileName;
}

bool LocalFileStorageService::IsDataExist(std::string_view name) const {
    const auto path = GetFileFullName(name);
    _writer->WaitIdle();
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

engine::async::Task<void> LocalFileStorageService::Save(std::string name, std::string data) {
    // Awaited work outside the loop until this coroutine has seen it written (on the main
    // thread, so the moment it resumes does not depend on how the threads are timed).
    engine::async::BusyResources::Hold busy =
        engine::async::HoldBusy("the remote configuration's file write");
    auto job = _writer->Enqueue(GetFileFullName(name), std::move(data));
    // Polled once a frame: the write usually takes less than one, and the coroutine must resume
    // on the main thread. Only `job` is touched after the wait. The wait is made outside the
    // co_await expression: g++ 12 destroys temporaries of that expression twice, which would
    // release the predicate's share of `job` once too often.
    auto written =
        engine::async::WaitUntil([job] { return job->done.load(std::memory_order_acquire); });
    co_await written;
    busy.Release();
    if (!job->error.empty()) {
        throw std::runtime_error("Cannot save " + job->path.string() + ": " + job->error);
    }
}

bool LocalFileStorageService::TryLoad(std::string_view name, std::string& data) {
    data.clear();
    const auto path = GetFileFullName(name);
    _writer->WaitIdle();
    engine::files::AtomicFileWriter().RemoveStrayTemporaries(path);

    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        _logger->Information("{0} Can't find file with name {1}", LogTag, path.string());
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    auto result = file ? utils::gzip::Gzip::Decompress(file, MaxDataBytes)
                       : utils::gzip::DecompressResult::Failure("the file cannot be opened");
    file.close();
    if (!result) {
        _logger->Ungated().Warning("{0} Can't read file with name {1}, deleting it: {2}", LogTag,
                                   path.string(), result.Error());
        std::filesystem::remove(path, error);
        return false;
    }
    data = std::move(result).Data();
    return true;
}

void LocalFileStorageService::DeleteData(std::string_view name) {
    const auto path = GetFileFullName(name);
    _writer->WaitIdle();
    std::error_code error;
    std::filesystem::remove(path, error);
}

}  // namespace quendle::modules::remote_segmentation
