/*
 * Stands in for the attribution SDK with local files and a delayed answer to the listener. The
 * constructor settles the attribution id, Init stores the key and listener, and Start posts one
 * task that reports success or failure depending on the key. Events and notes are appended to
 * files in the same folder. The posted task reaches the object through a weak reference to _alive,
 * so it does nothing once the object is destroyed.
 */
#include "sdk/attribution/DesktopAttributionSdk.h"

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <utility>

#include "engine/async/Scheduler.h"
#include "engine/files/AtomicFileWriter.h"
#include "sdk/desktop/SdkFolder.h"
#include "sdk/desktop/StoredString.h"
#include "sdk/desktop/UtcTimestamp.h"

namespace quendle::sdk::attribution {

namespace {

constexpr const char* kIdMember = "attributionId";

// The real SDK's ids read "<milliseconds since 1970>-<19 digits>"; the simulator's look alike.
std::string MakeAttributionId() {
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    std::random_device device;
    std::mt19937_64 random((static_cast<std::uint64_t>(device()) << 32) ^ device());
    std::uniform_int_distribution<int> digit(0, 9);
    std::string id = std::to_string(millis) + "-";
    // The first digit is drawn from 1 to 9 so that the number has no leading zero: a draw of 0 or
    // 9 gives '1', a draw of 8 gives '9'.
    id.push_back(static_cast<char>('1' + digit(random) % 9));
    for (int i = 1; i < 19; ++i) {
        id.push_back(static_cast<char>('0' + digit(random)));
    }
    return id;
}

nlohmann::ordered_json ToJson(const IAttributionConversionListener::Data& data) {
    auto object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : data) {
        // A repeated key keeps its first position but takes the last value, since a JSON object
        // holds one entry per key.
        object[key] = value;
    }
    return object;
}

}  // namespace

DesktopAttributionSdk::DesktopAttributionSdk(std::filesystem::path dataFolder)
    : _folder(desktop::SdkFolder(dataFolder, "attribution")),
      _events(_folder / "events.jsonl"),
      _alive(std::make_shared<DesktopAttributionSdk*>(this)) {
    // Done in the body, not the initialiser list: the call sets _firstLaunch, which is declared
    // after _attributionId, so its default initialiser would otherwise run later and reset it to
    // false.
    _attributionId = LoadOrCreateAttributionId();
}

DesktopAttributionSdk::~DesktopAttributionSdk() = default;

std::string DesktopAttributionSdk::LoadOrCreateAttributionId() {
    const auto file = _folder / "install.json";
    if (auto stored = desktop::StoredString(file, kIdMember)) {
        return *stored;
    }
    // Also reached when the file exists but yields no id, so such a run counts as a first launch
    // as well.
    _firstLaunch = true;
    std::string id = MakeAttributionId();
    std::error_code error;
    std::filesystem::create_directories(_folder, error);
    nlohmann::ordered_json json;
    json[kIdMember] = id;
    json["createdAt"] = desktop::UtcTimestamp();
    const engine::files::AtomicFileWriter writer;
    writer.RemoveStrayTemporaries(file);
    if (!writer.Write(file, json.dump(2) + "\n").ok) {
        // The id still holds for this launch; the next one makes a new id, as a phone whose
        // storage failed would.
        Log("DesktopAttributionSdk", "could not store the attribution id in " + file.string());
    }
    return id;
}

// Only stores its arguments; a later call replaces them, and Start reads the key as it is then.
void DesktopAttributionSdk::Init(const std::optional<std::string>& developerKey,
                                 const std::optional<std::string>& applicationId,
                                 IAttributionConversionListener* listener) {
    _developerKey = developerKey;
    _applicationId = applicationId;
    _listener = listener;
    // The key itself is a secret of the studio's account and stays out of the log.
    Log("DesktopAttributionSdk", std::string("init: developer key ") +
                                     (developerKey ? "given" : "absent") + ", application id " +
                                     applicationId.value_or("absent"));
}

void DesktopAttributionSdk::Start() {
    if (_started) {
        return;
    }
    const bool hasKey = _developerKey && !_developerKey->empty();
    // Without a key this stays false, so Start can be tried again after an Init with a key. Each
    // refused call posts its own failure answer, while calls after a successful start return at
    // once.
    _started = hasKey;
    Log("DesktopAttributionSdk", hasKey ? "start" : "start refused: no developer key");
    if (_listener == nullptr) {
        return;
    }
    auto* scheduler = engine::async::Scheduler::TryCurrent();
    if (scheduler == nullptr) {
        return;  // no main loop (a tool run): nobody would receive the answer
    }
    std::weak_ptr<DesktopAttributionSdk*> alive = _alive;
    // hasKey is fixed when Start runs, but the listener is read when the task runs: one replaced
    // by Init in between receives the answer, and one set to null gets none.
    scheduler->Post([alive, hasKey] {
        // Locking keeps only the shared pointer cell alive, not the SDK object; this suffices
        // because the task and the destructor both belong to the main thread.
        const auto self = alive.lock();
        if (!self || (*self)->_listener == nullptr) {
            return;
        }
        DesktopAttributionSdk& sdk = **self;
        if (!hasKey) {
            sdk._listener->OnConversionDataFail("Developer key is missing");
            return;
        }
        sdk._listener->OnConversionDataSuccess(
            {{"af_status", "Organic"}, {"is_first_launch", sdk._firstLaunch ? "true" : "false"}});
    });
}

void DesktopAttributionSdk::SendEvent(std::string_view eventName,
                                      const std::optional<AttributionEventValues>& values) {
    nlohmann::ordered_json line;
    line["time"] = desktop::UtcTimestamp();
    line["event"] = eventName;
    // Absent values are written as null and an empty list as {}, so the two stay distinguishable
    // in the file.
    line["values"] = values ? ToJson(*values) : nlohmann::ordered_json(nullptr);
    _events.Append(line);
}

std::string DesktopAttributionSdk::GetAttributionId() {
    // The constructor has filled the optional, so it holds a value here.
    return *_attributionId;
}

void DesktopAttributionSdk::SetIsDebug(bool isDebug) {
    _isDebug = isDebug;
    Log("DesktopAttributionSdk", isDebug ? "debug mode on" : "debug mode off");
}

// Opens and closes the file on each call, so a line is handed over before the call returns.
// Failures are silent, so logging cannot stop the caller. Needs only _folder, which lets the
// constructor log while it loads the id.
void DesktopAttributionSdk::Log(std::string_view tag, std::string_view message) {
    std::error_code error;
    std::filesystem::create_directories(_folder, error);
    std::ofstream out(_folder / "sdk.log", std::ios::app | std::ios::binary);
    out << desktop::UtcTimestamp() << " [" << tag << "] " << message << '\n';
}

}  // namespace quendle::sdk::attribution
