#pragma once

#include <filesystem>
#include <future>
#include <optional>
#include <string>

#include "engine/device/DesktopAppearance.h"
#include "engine/device/DesktopDeviceOptions.h"
#include "engine/device/IDeviceInfo.h"

namespace quendle::engine::device {

/// The desktop (Linux) device.
///
/// Data folder: `options.dataFolder` when given, else $XDG_DATA_HOME/<app> (when that is an
/// absolute path), else ~/.local/share/<app>. It is created when missing; when this object
/// creates it, or finds it empty, it writes the ownership marker ".<app>-data" into it.
///
/// Device identifier: 32 random hex digits, kept in "device/id" inside the data folder (a
/// sub-folder, so deleting the player's data, which removes only the files directly in the data
/// folder, keeps the identity of the installation). A missing or damaged file gets a new one.
///
/// Screen: the app loop reports the window's size through `SetScreen`; the safe area is the
/// whole window unless given.
///
/// Reachability: reachable over the local network when the kernel has a default route
/// (IPv4 or IPv6) through an interface other than loopback; `SetInternetReachability` replaces
/// the check (tests, a simulated offline mode).
///
/// Appearance: dark as DesktopAppearance says, from GTK_THEME or the desktop's colour scheme
/// (`options.settingsReader`).
class DesktopDeviceInfo final : public IDeviceInfo {
public:
    /// Throws std::runtime_error when the data folder cannot be found or created (a
    /// configuration fault: the program cannot keep any data).
    explicit DesktopDeviceInfo(DesktopDeviceOptions options = {});

    const std::filesystem::path& PersistentDataPath() const override { return _dataFolder; }
    bool IsOwnedDataFolder() const override;
    std::string OwnershipMarkerFileName() const override;
    std::string DeviceUniqueIdentifier() const override { return _deviceId; }
    std::string PackageIdentifier() const override { return _options.packageIdentifier; }
    std::string Version() const override { return _options.version; }
    std::string SystemLanguage() const override;
    /// DesktopAppearance::PrefersDark with this device's environment and settings reader; asks
    /// the desktop on every call, but the first call after `AskAppearanceAhead` takes the answer
    /// asked for there.
    bool PrefersDarkAppearance() const override;
    /// Starts asking the desktop now (DesktopAppearance::PrefersDarkAhead), for a start that
    /// will need the answer: the settings program runs while the caller goes on. Asking again
    /// before the answer was taken changes nothing.
    void AskAppearanceAhead();
    std::string PlatformName() const override { return "Linux"; }
    bool IsDebugBuild() const override;
    ScreenSize GetScreenSize() const override { return _screenSize; }
    ScreenRect GetSafeArea() const override { return _safeArea; }
    bool OpenUrl(std::string_view url) override;
    InternetReachability GetInternetReachability() const override;

    /// Called by the app loop when the window's drawable size changes. Without `safeArea` the
    /// safe area is the whole screen.
    void SetScreen(ScreenSize size, std::optional<ScreenRect> safeArea = std::nullopt);
    /// Replaces the reachability check with a fixed answer; `std::nullopt` restores the check.
    void SetInternetReachability(std::optional<InternetReachability> reachability);

    /// The data folder a device made with `options` keeps its files in (nothing is created).
    /// Throws std::runtime_error when there is none, as the constructor does.
    static std::filesystem::path DataFolderOf(const DesktopDeviceOptions& options);
    /// The default data folder of `applicationName` for the given environment.
    static std::filesystem::path DefaultDataFolder(
        const std::string& applicationName,
        const std::function<const char*(const char*)>& getEnvironment);

private:
    const char* GetEnv(const char* name) const;
    DesktopAppearance::Query AppearanceQuery() const;
    void PrepareDataFolder();
    void LoadOrCreateDeviceId();

    DesktopDeviceOptions _options;
    std::filesystem::path _dataFolder;
    std::string _deviceId;
    ScreenSize _screenSize;
    ScreenRect _safeArea;
    std::optional<InternetReachability> _reachabilityOverride;
    mutable std::future<bool> _appearanceAhead;
};

}  // namespace quendle::engine::device
