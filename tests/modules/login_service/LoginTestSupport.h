/*
 * Implements the device and storage interfaces with constants and a plain map, so that a login
 * service can be constructed and run with no real device behind it. The two classes do not depend
 * on each other. Neither takes a lock, so an instance should be used from one thread at a time.
 */
#pragma once

// Stand-ins for the platform in login tests: a device with fixed answers and an in-memory
// storage.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "common/storage/IStorage.h"
#include "engine/device/IDeviceInfo.h"

namespace quendle::modules::login_service::testing {

class FakeDevice final : public engine::device::IDeviceInfo {
public:
    // The id is the one answer a test can choose; the others are fixed below.
    explicit FakeDevice(std::string deviceId = "device-0001") : _deviceId(std::move(deviceId)) {}

    const std::filesystem::path& PersistentDataPath() const override { return _folder; }
    bool IsOwnedDataFolder() const override { return true; }
    std::string OwnershipMarkerFileName() const override { return ".test-data"; }
    std::string DeviceUniqueIdentifier() const override { return _deviceId; }
    std::string PackageIdentifier() const override { return "com.quendle.magicsquares"; }
    std::string Version() const override { return "0.1.0"; }
    std::string SystemLanguage() const override { return "Russian"; }
    std::string PlatformName() const override { return "Linux"; }
    bool IsDebugBuild() const override { return true; }
    engine::device::ScreenSize GetScreenSize() const override { return {1080, 1920}; }
    engine::device::ScreenRect GetSafeArea() const override { return {0, 0, 1080, 1920}; }
    bool OpenUrl(std::string_view) override { return false; }
    engine::device::InternetReachability GetInternetReachability() const override {
        return engine::device::InternetReachability::ViaLocalAreaNetwork;
    }

private:
    std::string _deviceId;
    // The system's temporary folder, looked up when the device is built. PersistentDataPath()
    // returns a reference to this member, valid only while the device lives.
    std::filesystem::path _folder = std::filesystem::temp_directory_path();
};

class MemoryStorage final : public common::storage::IStorage {
public:
    // A missing key reads as an empty string, the same as a key stored with empty text. Using find
    // rather than operator[] keeps a read from adding an entry to values.
    std::string Read(const std::string& key) override {
        const auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    }
    void Write(const std::string& key, const std::string& newValue) override {
        values[key] = newValue;
        ++writes;
    }

    std::map<std::string, std::string> values;
    // Counts calls, including those that store the value already held.
    int writes = 0;
};

}  // namespace quendle::modules::login_service::testing
