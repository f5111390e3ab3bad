#pragma once

// The device login tests run on: fixed answers, the device id given.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/device/IDeviceInfo.h"

namespace quendle::modules::login_service::testing {

class FakeDevice final : public engine::device::IDeviceInfo {
public:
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
    std::filesystem::path _folder = std::filesystem::temp_directory_path();
};

}  // namespace quendle::modules::login_service::testing
