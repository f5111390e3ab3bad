// A small program that deletes the player's data as the game's "delete my data" does, for the
// crash-safety tests to kill at every file-system call:
//
//     crash_safety_deleter <data folder>
//
// Opens the folder as the game's data folder (it must carry the ownership marker), opens its
// preference store and runs the deletion. Exit status 0 when everything was deleted, 3 when the
// deletion failed, 2 for bad arguments. Log lines go to stderr.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "common/data_cleanup/LocalDataManger.h"
#include "engine/device/DesktopDeviceInfo.h"
#include "engine/prefs/PreferenceStore.h"
#include "logger/ILogger.h"

namespace {

class StderrLogger final : public quendle::logger::ILogger {
public:
    void Log(quendle::logger::LogLevel, std::string_view message) override {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    }
    void Log(quendle::logger::LogLevel level, const std::exception&,
             std::string_view message) override {
        Log(level, message);
    }
    bool IsEnabled(quendle::logger::LogLevel) const override { return true; }
    quendle::logger::LogScope BeginScope(std::string_view) override { return {}; }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <data folder>\n", argv[0]);
        return 2;
    }
    quendle::engine::device::DesktopDeviceOptions options;
    options.applicationName = "magic-squares";
    options.dataFolder = std::filesystem::path(argv[1]);
    quendle::engine::device::DesktopDeviceInfo device(options);
    quendle::engine::prefs::PreferenceStore store(device.PersistentDataPath() / "preferences.dat");
    StderrLogger logger;
    try {
        quendle::common::data_cleanup::LocalDataManger::DeleteAll(store, device, logger);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "deletion failed: %s\n", failure.what());
        return 3;
    }
    return 0;
}
