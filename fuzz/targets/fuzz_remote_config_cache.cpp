// The remote configuration cache file ("<data folder>/<name>.config", gzip) as found on disk,
// loaded as the game loads it and applied onto the default configuration. A file that is not
// complete gzip data, or is too large, is refused and deleted; nothing may crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "DroppingLogger.h"
#include "FuzzCheck.h"
#include "common/config_service/RemoteConfigs.h"
#include "engine/device/IDeviceInfo.h"
#include "logger/ILogger.h"
#include "modules/remote_segmentation/ConfigOverlay.h"
#include "modules/remote_segmentation/LocalFileStorageService.h"
#include "modules/remote_segmentation/RemoteData.h"
#include "modules/remote_segmentation/RemoteSegmentationLogger.h"
#include "modules/remote_segmentation/RemoteSegmentationSettings.h"
#include "utils/field_json/FieldJson.h"

namespace {

namespace fs = std::filesystem;
using namespace quendle;
using modules::remote_segmentation::LocalFileStorageService;

/// A device whose persistent data folder is a private scratch folder (removed at exit).
class ScratchDevice final : public engine::device::IDeviceInfo {
public:
    ScratchDevice() {
        std::string pattern = (fs::temp_directory_path() / "quendle-fuzz-cache-XXXXXX").string();
        FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr);
        _folder = pattern;
    }
    ~ScratchDevice() override {
        std::error_code error;
        fs::remove_all(_folder, error);
    }
    const fs::path& PersistentDataPath() const override { return _folder; }
    bool IsOwnedDataFolder() const override { return true; }
    std::string OwnershipMarkerFileName() const override { return ".owned"; }
    std::string DeviceUniqueIdentifier() const override { return "fuzz"; }
    std::string PackageIdentifier() const override { return "fuzz"; }
    std::string Version() const override { return "0"; }
    std::string SystemLanguage() const override { return "English"; }
    std::string PlatformName() const override { return "Linux"; }
    bool IsDebugBuild() const override { return true; }
    engine::device::ScreenSize GetScreenSize() const override { return {1080, 1920}; }
    engine::device::ScreenRect GetSafeArea() const override { return {0, 0, 1080, 1920}; }
    bool OpenUrl(std::string_view) override { return false; }
    engine::device::InternetReachability GetInternetReachability() const override {
        return engine::device::InternetReachability::NotReachable;
    }

private:
    fs::path _folder;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto device = std::make_shared<ScratchDevice>();
    static LocalFileStorageService storage(
        std::make_shared<modules::remote_segmentation::RemoteSegmentationLogger>(
            std::make_shared<DroppingLogger>(),
            std::make_shared<modules::remote_segmentation::RemoteSegmentationSettings>()),
        device);
    const fs::path file = storage.GetFileFullName("RemoteConfig");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::string text;
    if (storage.TryLoad("RemoteConfig", text)) {
        FUZZ_CHECK(text.size() <= LocalFileStorageService::MaxDataBytes);
        modules::remote_segmentation::RemoteData<common::config_service::RemoteConfigs> config;
        (void)modules::remote_segmentation::ConfigOverlay::Apply(text, config);
    } else {
        FUZZ_CHECK(text.empty());
        // A refused file is deleted, so the next start fetches afresh.
        FUZZ_CHECK(!fs::exists(file));
    }
    return 0;
}
