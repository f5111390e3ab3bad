// The whole start-up of the real game binary, headless on a fixed step, against the development
// backend started in this process on 127.0.0.1, with the desktop SDK simulators set up through
// a copy of the assets folder: each start reaches a playable first level, and its log says how
// it got there.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "dev_backend/DevBackendServer.h"
#include "support/Files.h"
#include "support/GameRun.h"
#include "support/RemoteSegmentationTestSupport.h"
#include "support/TempFolder.h"

namespace quendle::main::testing {
namespace {

namespace fs = std::filesystem;
using tests::ReadFile;
using tests::TempFolder;
using tests::WriteFile;

constexpr const char* Secret = "startup-end-to-end-secret";

/// Sets environment variables for the games started meanwhile, and restores them.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(const std::map<std::string, std::string>& values) {
        for (const auto& [name, value] : values) {
            const char* before = std::getenv(name.c_str());
            _saved.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
            ::setenv(name.c_str(), value.c_str(), 1);
        }
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : _saved) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

/// The backend's record of a device.
struct DeviceRow {
    std::string appsflyerId;
    std::int64_t installDate = 0;
    std::string lastLoginAt;
};

std::vector<DeviceRow> Devices(const fs::path& database) {
    std::vector<DeviceRow> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << database;
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT appsflyer_id, install_date, last_login_at FROM devices", -1,
                       &statement, nullptr);
    while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
        rows.push_back({reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                        sqlite3_column_int64(statement, 1),
                        reinterpret_cast<const char*>(sqlite3_column_text(statement, 2))});
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

/// Waits for level 1 on screen with its cover gone, then takes the tutorial away with a tap:
/// the level takes input.
std::string FirstLevelTakesInput(double seconds = 10) {
    return std::string() + "wait-until-text " + Screen + "/Title \"LEVEL 1\" " +
           std::to_string(seconds) + "\n" + "wait-until-inactive " + Cover + "\n" +
           "wait-until-active " + Screen + "/TutorialPopup/Card/GotIt\n" + "tap " + Screen +
           "/TutorialPopup/Card/GotIt\n" + "wait-until-inactive " + Screen +
           "/TutorialPopup/Card\n";
}

class StartupEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        MakeAssetsWithLevels(assets, ShippedLevels());
        fs::create_directories(backendFolder);
        // Every value differs from the built-in defaults, so the log and the cache show whose
        // they are.
        WriteFile(backendFolder / "configs.json", R"({
            "application": {"livesPerLevel": 9, "boosterCount": 8, "boostersPerAds": 7,
                            "infinityBoosters": 6},
            "appsflyer": {"android_package_name": "com.example.backend", "app_store_app_id": ""}
        })");
    }

    void StartBackend() {
        dev_backend::BackendSettings settings;
        settings.secret = Secret;
        settings.databasePath = Database();
        settings.configsPath = backendFolder / "configs.json";
        backend = std::make_unique<dev_backend::DevBackendServer>(settings);
        backend->Start();
        port = backend->Port();
    }

    /// A port on 127.0.0.1 where nothing listens: the backend's, once it has stopped.
    void BackendDown() {
        StartBackend();
        backend->Stop();
        backend.reset();
    }

    RunResult Run(const std::string& script) {
        const ScopedEnvironment environment(
            {{"QUENDLE_BACKEND_SECRET", Secret}, {"QUENDLE_BACKEND_PORT", std::to_string(port)}});
        return RunGame(data, script, assets);
    }

    void SetSdk(const std::string& section, const std::string& member, nlohmann::json value) {
        const auto file = assets / "configs" / "DesktopSdkSettings.json";
        auto settings = nlohmann::json::parse(ReadFile(file));
        settings[section][member] = std::move(value);
        WriteFile(file, settings.dump(2));
    }

    std::string Log() const { return ReadFile(data / "Current.log"); }
    fs::path Database() const { return backendFolder / "accounts.sqlite3"; }

    TempFolder folder;
    fs::path assets = folder.Path() / "assets";
    fs::path data = folder.Path() / "data";
    fs::path backendFolder = folder.Path() / "backend";
    std::unique_ptr<dev_backend::DevBackendServer> backend;
    int port = 0;
};

bool Has(const std::string& log, const std::string& line) {
    return log.find(line) != std::string::npos;
}

TEST_F(StartupEndToEnd, FirstStartLogsInAsAFirstSessionAndCachesTheBackendsConfiguration) {
    StartBackend();
    const auto levels = ShippedLevels();

    // Closed as a player closes the window: the session count is kept.
    const RunResult first = Run(AnswerConsent() + PlayLevel(levels[0], 0, 1, true) + "close\n");
    ASSERT_EQ(first.exitCode, 0) << first.output;

    std::string log = Log();
    EXPECT_TRUE(Has(log, "Logging in to the backend (first session: true)")) << log;
    EXPECT_TRUE(Has(log, "Logged in to the backend")) << log;
    EXPECT_TRUE(Has(log, "The remote configuration was fetched from the backend")) << log;
    EXPECT_FALSE(Has(log, "[Error]")) << log;
    EXPECT_FALSE(Has(log, "the game plays offline")) << log;
    // The progress bootstrap logs under its namespace-qualified class name; nothing under the
    // global category.
    EXPECT_TRUE(Has(log, "[quendle::core_game::user::UserDataBootstrap] User Data is empty"))
        << log;
    EXPECT_FALSE(Has(log, "[Global]")) << log;
    EXPECT_FALSE(Has(log, Secret)) << "the secret is never logged";
    const std::string cached =
        modules::remote_segmentation::testing::ReadGzipFile(data / "remote_config_data.config");
    EXPECT_TRUE(Has(cached, "com.example.backend")) << cached;
    EXPECT_TRUE(Has(cached, "\"livesPerLevel\":9")) << cached;
    // The ads step started the mediation SDK, which then began loading its ads.
    const std::string adCalls = ReadFile(data / "sdk" / "ad_mediation" / "calls.jsonl");
    EXPECT_TRUE(Has(adCalls, "\"call\":\"InitializeSdk\"")) << adCalls;
    EXPECT_TRUE(Has(adCalls, "\"call\":\"LoadInterstitial\"")) << adCalls;
    EXPECT_TRUE(Has(adCalls, "\"call\":\"LoadRewardedAd\"")) << adCalls;
    const auto devices = Devices(Database());
    ASSERT_EQ(devices.size(), 1U);
    EXPECT_GT(devices[0].installDate, 0);
    EXPECT_FALSE(devices[0].appsflyerId.empty()) << "the attribution id goes with the login";

    // The next start: not a first session, the same device and install date.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // a later login time
    const RunResult second =
        Run("wait-until-text " + Screen + "/Title \"LEVEL 2\"\n" + "wait-until-inactive " + Cover +
            "\n" + "expect-inactive " + ConsentButton + "\n");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    log = Log();
    EXPECT_EQ(Count(log, "Logging in to the backend (first session: true)"), 1) << log;
    EXPECT_TRUE(Has(log, "Logging in to the backend (first session: false)")) << log;
    EXPECT_EQ(Count(log, "Logged in to the backend"), 2) << log;
    const auto again = Devices(Database());
    ASSERT_EQ(again.size(), 1U) << "one device, one account";
    EXPECT_EQ(again[0].installDate, devices[0].installDate);
    EXPECT_EQ(again[0].appsflyerId, devices[0].appsflyerId);
    EXPECT_NE(again[0].lastLoginAt, devices[0].lastLoginAt);
}

TEST_F(StartupEndToEnd, ADamagedCacheAndARefusedAnswerAreResetAndThePlayersLogSaysWhy) {
    // The backend's configuration does not fit the game's records: its answer is refused.
    WriteFile(backendFolder / "configs.json", R"({"application": {"livesPerLevel": "nine"}})");
    StartBackend();
    fs::create_directories(data);
    WriteFile(data / "remote_config_data.config", "not a gzip file");

    const RunResult run = Run(AnswerConsent() + FirstLevelTakesInput());
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const std::string log = Log();
    EXPECT_TRUE(Has(log,
                    "[Warning] [RemoteSegmentationLogger] [LocalFileStorageService] Can't "
                    "read file with name "))
        << log;
    EXPECT_TRUE(Has(log,
                    "[Warning] [RemoteSegmentationLogger] [RemoteSegmentationService] "
                    "Config from server refused: "))
        << log;
    EXPECT_FALSE(Has(log, "[RemoteSegmentationService] Fetch")) << "the gate still holds the rest";
    EXPECT_EQ(
        modules::remote_segmentation::testing::ReadGzipFile(data / "remote_config_data.config")
            .find("nine"),
        std::string::npos)
        << "the refused answer is not cached";
}

TEST_F(StartupEndToEnd, WithTheBackendDownTheGameStartsOnItsDefaultsAndSaysSo) {
    BackendDown();

    const RunResult run = Run(AnswerConsent() + FirstLevelTakesInput());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Has(ReadFile(data / "sdk" / "ad_mediation" / "calls.jsonl"), "InitializeSdk"))
        << "the ads start on the built-in configuration";

    const std::string log = Log();
    EXPECT_TRUE(Has(log, "Logging in to the backend (first session: true)")) << log;
    EXPECT_TRUE(Has(log, "The backend login did not succeed")) << log;
    EXPECT_TRUE(Has(log,
                    "The remote configuration could not be fetched; the game uses the "
                    "cached or built-in one"))
        << log;
    EXPECT_FALSE(
        fs::exists(data / "remote_config_data.config") &&
        Has(modules::remote_segmentation::testing::ReadGzipFile(data / "remote_config_data.config"),
            "com.example.backend"));
}

TEST_F(StartupEndToEnd, WithoutTheBackendsSecretTheGamePlaysOfflineAndSendsNothing) {
    StartBackend();

    // No secret set.
    const RunResult run = RunGame(data, AnswerConsent() + FirstLevelTakesInput(), assets);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const std::string log = Log();
    EXPECT_TRUE(Has(log,
                    "[Warning] [quendle::main::app::GameApplication] The backend cannot be "
                    "used, the game plays offline: The Production "
                    "backend has no signing secret: set the environment variable "
                    "QUENDLE_BACKEND_SECRET"))
        << log;
    EXPECT_TRUE(Has(log, "The backend login did not succeed")) << log;
    EXPECT_TRUE(Devices(Database()).empty()) << "nothing reached the backend";
}

TEST_F(StartupEndToEnd, ConsentThatIsNeverAnsweredHoldsTheStartUpOnlyForItsTimeout) {
    StartBackend();
    SetSdk("consent", "informationUpdate", "none");

    // No form to answer: the information it depends on never came. The time-out is game time:
    // the first level comes within 6 s of it, the 4 s time-out included, and on the wall clock
    // the time-out takes no longer than its frames.
    const RunResult run = Run(FirstLevelTakesInput(6));
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const std::string log = Log();
    EXPECT_TRUE(Has(log, "The consent information did not arrive within 4 s; going on without it"))
        << log;
    EXPECT_TRUE(Has(ReadFile(data / "sdk" / "ad_mediation" / "calls.jsonl"), "InitializeSdk"));
    EXPECT_TRUE(Has(log, "Logged in to the backend")) << "the sequence went on: " << log;
    EXPECT_TRUE(Has(log, "The remote configuration was fetched from the backend")) << log;
}

TEST_F(StartupEndToEnd, AFailingSdkIsLoggedAndTheStartUpGoesOn) {
    struct Case {
        std::string section;
        std::string member;
        std::string value;
        std::string logged;
    };
    for (const Case& sdk :
         {Case{"firebase", "dependencyStatus", "missing",
               "Could not resolve all Firebase dependencies: UnavailableMissing"},
          Case{"social", "initialization", "failure", "Failed to initialize the Facebook SDK"}}) {
        SCOPED_TRACE(sdk.section);
        StartBackend();
        SetSdk(sdk.section, sdk.member, sdk.value);

        const RunResult run = Run(AnswerConsent() + FirstLevelTakesInput());
        ASSERT_EQ(run.exitCode, 0) << run.output;

        const std::string log = Log();
        EXPECT_TRUE(Has(log, sdk.logged)) << log;
        EXPECT_TRUE(Has(log, "Logged in to the backend")) << "the sequence went on: " << log;
        EXPECT_TRUE(Has(ReadFile(data / "sdk" / "ad_mediation" / "calls.jsonl"), "InitializeSdk"))
            << "the sequence reached its last step";
        EXPECT_TRUE(Has(log, "The remote configuration was fetched from the backend")) << log;

        // A fresh player and a fresh copy of the settings for the next case.
        backend.reset();
        fs::remove_all(data);
        fs::remove_all(assets);
        MakeAssetsWithLevels(assets, ShippedLevels());
    }
}

}  // namespace
}  // namespace quendle::main::testing
