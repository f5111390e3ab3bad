/*
 * Simulates a Firebase SDK: calls are logged to calls.jsonl, the dependency check answers from a
 * thread of its own, and a token kept in install.json is handed to subscribed handlers. Two
 * mechanisms guard lifetime. Work waiting in the scheduler holds a weak reference to _alive and
 * does nothing after destruction, while check threads use the object directly and are therefore
 * joined in the destructor. The token exists from construction on, so a delivery has one to send.
 */
#include "sdk/firebase/DesktopFirebaseSdk.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>
#include <utility>

#include "engine/async/Delay.h"
#include "engine/async/Forget.h"
#include "engine/async/Scheduler.h"
#include "engine/files/AtomicFileWriter.h"
#include "sdk/desktop/SdkFolder.h"
#include "sdk/desktop/StoredString.h"
#include "sdk/desktop/UtcTimestamp.h"

namespace quendle::sdk::firebase {

namespace {

// Two draws from the random device are combined into one 64-bit seed. The result is the
// 8-character prefix plus 64 hex digits, 72 characters in all.
std::string NewToken() {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device device;
    std::mt19937_64 random((static_cast<std::uint64_t>(device()) << 32) ^ device());
    // Both bounds are inclusive, so the index stays within the 16 digits and cannot reach the
    // array's terminating zero.
    std::uniform_int_distribution<int> digit(0, 15);
    std::string token = "desktop:";
    for (int i = 0; i < 64; ++i) {
        token.push_back(kDigits[digit(random)]);
    }
    return token;
}

engine::async::Task<void> DeliverLater(double delaySeconds, std::function<void()> deliver) {
    co_await engine::async::DelayRealtime(delaySeconds);
    deliver();
}

}  // namespace

DesktopFirebaseSdk::DesktopFirebaseSdk(DesktopFirebaseSettings settings,
                                       const std::filesystem::path& dataFolder)
    : _settings(std::move(settings)),
      _folder(desktop::SdkFolder(dataFolder, "firebase")),
      _calls(_folder / "calls.jsonl"),
      _alive(std::make_shared<DesktopFirebaseSdk*>(this)) {
    LoadOrCreateToken();
}

// The lock is released before joining because each check thread takes the same mutex; joining
// while holding it would deadlock. A thread already past its stop test still runs its callback,
// and the destructor waits for that to finish.
DesktopFirebaseSdk::~DesktopFirebaseSdk() {
    {
        std::lock_guard lock(_stopMutex);
        _stopping = true;
    }
    for (auto& check : _checks) {
        check.join();
    }
}

// The delay runs on the scheduler and the thread starts only afterwards. If the object is
// destroyed during the delay, no thread starts and the callback is not called.
void DesktopFirebaseSdk::CheckAndFixDependencies(DependenciesChecked onChecked) {
    if (engine::async::Scheduler::TryCurrent() == nullptr) {
        throw std::logic_error(
            "DesktopFirebaseSdk::CheckAndFixDependencies: no scheduler is current");
    }
    nlohmann::ordered_json line;
    line["call"] = "checkAndFixDependencies";
    Record(std::move(line));
    const auto status = _settings.dependencyStatus;
    std::weak_ptr<DesktopFirebaseSdk*> alive = _alive;
    std::function<void()> start = [alive, status, callback = std::move(onChecked)]() mutable {
        if (const auto self = alive.lock()) {
            (*self)->StartCheckThread(status, std::move(callback));
        }
    };
    engine::async::Forget(DeliverLater(_settings.dependencyDelaySeconds, std::move(start)),
                          "DesktopFirebaseSdk dependency check");
}

void DesktopFirebaseSdk::StartCheckThread(DependencyStatus status, DependenciesChecked onChecked) {
    // Held until the answer has been given: the caller hands it to its main thread before.
    engine::async::BusyResources::Hold busy =
        engine::async::HoldBusy("the Firebase dependency check's answer");
    _checks.emplace_back(
        [this, status, callback = std::move(onChecked), busy = std::move(busy)]() mutable {
            {
                // The mutex covers only the flag test, so the callback runs without the lock held.
                std::lock_guard lock(_stopMutex);
                if (_stopping) {
                    return;
                }
            }
            // Like the real SDK, the answer comes on this thread, not the main one.
            if (callback) {
                callback(status);
            }
            busy.Release();
        });
}

// The failure test comes first, so a call that throws neither changes the level nor leaves a
// record.
void DesktopFirebaseSdk::SetLogLevel(FirebaseLogLevel level) {
    ThrowIfAppFails("SetLogLevel");
    _logLevel = level;
    nlohmann::ordered_json line;
    line["call"] = "setLogLevel";
    line["level"] = static_cast<int>(level);
    Record(std::move(line));
}

void DesktopFirebaseSdk::SetCrashlyticsCollectionEnabled(bool enabled) {
    ThrowIfAppFails("SetCrashlyticsCollectionEnabled");
    _crashlyticsEnabled = enabled;
    nlohmann::ordered_json line;
    line["call"] = "setCrashlyticsCollectionEnabled";
    line["enabled"] = enabled;
    Record(std::move(line));
}

// The first handler schedules a single delivery that later ones share. With a tokenDelaySeconds of
// 2, handlers added at 0 and 1 seconds both get the token at about 2; one added at 3 hears nothing
// until RefreshToken.
std::uint64_t DesktopFirebaseSdk::AddTokenReceivedHandler(TokenReceived handler) {
    ThrowIfAppFails("AddTokenReceivedHandler");
    if (!handler) {
        throw std::invalid_argument("DesktopFirebaseSdk::AddTokenReceivedHandler: empty handler");
    }
    const auto id = _nextHandlerId++;
    _handlers.emplace_back(id, std::move(handler));
    nlohmann::ordered_json line;
    line["call"] = "addTokenReceivedHandler";
    Record(std::move(line));
    if (_settings.deliverToken && !_tokenScheduled) {
        if (engine::async::Scheduler::TryCurrent() == nullptr) {
            throw std::logic_error(
                "DesktopFirebaseSdk::AddTokenReceivedHandler: no scheduler is current");
        }
        _tokenScheduled = true;
        std::weak_ptr<DesktopFirebaseSdk*> alive = _alive;
        std::function<void()> deliver = [alive] {
            if (const auto self = alive.lock()) {
                (*self)->DeliverToken();
            }
        };
        engine::async::Forget(DeliverLater(_settings.tokenDelaySeconds, std::move(deliver)),
                              "DesktopFirebaseSdk token");
    }
    return id;
}

// An unknown id is ignored. A handler removed while a delivery is running may still be called,
// because that delivery works on a copy.
void DesktopFirebaseSdk::RemoveTokenReceivedHandler(std::uint64_t id) {
    std::erase_if(_handlers, [id](const auto& entry) { return entry.first == id; });
}

// Delivers whatever deliverToken says, and in a later scheduler step. The posted task reads _token
// when it runs, so two refreshes in a row give two deliveries of the second token.
void DesktopFirebaseSdk::RefreshToken() {
    _token = NewToken();
    nlohmann::ordered_json install;
    install["token"] = _token;
    std::error_code error;
    std::filesystem::create_directories(_folder, error);
    const engine::files::AtomicFileWriter writer;
    // A failed write only means the next launch makes a new token, as after a reinstall.
    (void)writer.Write(_folder / "install.json", install.dump(2) + "\n");
    std::weak_ptr<DesktopFirebaseSdk*> alive = _alive;
    engine::async::Post([alive] {
        if (const auto self = alive.lock()) {
            (*self)->DeliverToken();
        }
    });
}

void DesktopFirebaseSdk::DeliverToken() {
    nlohmann::ordered_json line;
    line["call"] = "tokenReceived";
    line["handlers"] = _handlers.size();
    Record(std::move(line));
    // A handler may subscribe or unsubscribe others; deliver to the list as it was.
    const auto handlers = _handlers;
    // Copied because a handler may call RefreshToken, which replaces _token; the remaining
    // handlers must still receive the same value as the first.
    const auto token = _token;
    for (const auto& [id, handler] : handlers) {
        handler(token);
    }
}

// A non-empty appErrorMessage makes the calls that start with this test fail, with the call's name
// put before the message. The dependency check and RefreshToken do not consult it.
void DesktopFirebaseSdk::ThrowIfAppFails(const char* call) const {
    if (!_settings.appErrorMessage.empty()) {
        throw std::runtime_error(std::string(call) + ": " + _settings.appErrorMessage);
    }
}

// The ordered object keeps insertion order, so the time comes first on each line, followed by the
// call and its details.
void DesktopFirebaseSdk::Record(nlohmann::ordered_json line) const {
    nlohmann::ordered_json stamped;
    stamped["time"] = desktop::UtcTimestamp();
    stamped.update(line);
    _calls.Append(stamped);
}

void DesktopFirebaseSdk::LoadOrCreateToken() {
    const auto file = _folder / "install.json";
    engine::files::AtomicFileWriter().RemoveStrayTemporaries(file);
    // An empty stored token counts as none, so it is replaced by a new one below.
    if (auto stored = desktop::StoredString(file, "token")) {
        _token = std::move(*stored);
        return;
    }
    _token = NewToken();
    nlohmann::ordered_json install;
    install["token"] = _token;
    std::error_code error;
    std::filesystem::create_directories(_folder, error);
    (void)engine::files::AtomicFileWriter().Write(file, install.dump(2) + "\n");
}

}  // namespace quendle::sdk::firebase
