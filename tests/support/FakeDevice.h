#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device/IDeviceInfo.h"

namespace quendle::tests {

/// The device double: fixed answers a test may change, an owned data folder it names, and the
/// addresses it was asked to open (none is opened; each is reported as opened).
class FakeDevice final : public engine::device::IDeviceInfo {
public:
    /// A device whose data folder is `dataFolder` (by default the system's temporary folder,
    /// for code that never writes there).
    explicit FakeDevice(std::filesystem::path dataFolder = std::filesystem::temp_directory_path());

    const std::filesystem::path& PersistentDataPath() const override { return _dataFolder; }
    bool IsOwnedDataFolder() const override { return true; }
    std::string OwnershipMarkerFileName() const override { return ".test-data"; }
    std::string DeviceUniqueIdentifier() const override { return deviceId; }
    std::string PackageIdentifier() const override { return "com.quendle.magicsquares"; }
    std::string Version() const override { return "0.1.0"; }
    std::string SystemLanguage() const override { return language; }
    std::string PlatformName() const override { return platformName; }
    bool IsDebugBuild() const override { return true; }
    engine::device::ScreenSize GetScreenSize() const override { return {1080, 1920}; }
    engine::device::ScreenRect GetSafeArea() const override { return {0, 0, 1080, 1920}; }
    bool OpenUrl(std::string_view url) override;
    engine::device::InternetReachability GetInternetReachability() const override;

    std::string deviceId = "device-0001";
    std::string language = "English";
    std::string platformName = "Linux";
    bool online = true;
    std::vector<std::string> opened;

private:
    std::filesystem::path _dataFolder;
};

}  // namespace quendle::tests
