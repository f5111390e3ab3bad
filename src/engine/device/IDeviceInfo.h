#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/device/InternetReachability.h"
#include "engine/device/ScreenRect.h"
#include "engine/device/ScreenSize.h"

namespace quendle::engine::device {

/// The device and the installed application, as the game and its services see them. One
/// implementation per platform (`DesktopDeviceInfo` here); tests substitute their own.
/// Main thread only.
class IDeviceInfo {
public:
    virtual ~IDeviceInfo() = default;

    /// The folder where the application keeps its files (preference store, log, caches). It
    /// exists for the lifetime of this object.
    virtual const std::filesystem::path& PersistentDataPath() const = 0;
    /// True when the folder carries the marker the application writes into a folder it created
    /// itself. Deleting the player's data refuses to empty a folder that is not owned.
    virtual bool IsOwnedDataFolder() const = 0;
    /// The name of the ownership marker file directly inside the data folder; deleting the
    /// player's data must leave it in place.
    virtual std::string OwnershipMarkerFileName() const = 0;

    /// A random identifier of this installation, the same at every launch.
    virtual std::string DeviceUniqueIdentifier() const = 0;
    /// The application's package identifier ("com.example.game").
    virtual std::string PackageIdentifier() const = 0;
    /// The application's version text ("0.1.0").
    virtual std::string Version() const = 0;
    /// The system language as a language name: "English", "Russian", "ChineseSimplified", ...;
    /// "Unknown" when it is not one the table knows.
    virtual std::string SystemLanguage() const = 0;
    /// True when the system asks applications for a dark appearance (a dark mode set in the
    /// desktop's or the phone's settings); false where it says nothing or the platform cannot
    /// tell.
    virtual bool PrefersDarkAppearance() const { return false; }
    /// The running platform's name ("Linux" on the desktop).
    virtual std::string PlatformName() const = 0;
    /// True in a debug build.
    virtual bool IsDebugBuild() const = 0;

    virtual ScreenSize GetScreenSize() const = 0;
    /// The part of the screen not covered by notches and rounded corners; the whole screen on
    /// the desktop.
    virtual ScreenRect GetSafeArea() const = 0;

    /// Opens `url` in the user's browser. Only http and https addresses are opened; returns
    /// false (and logs why) for any other address or when the browser cannot be started.
    virtual bool OpenUrl(std::string_view url) = 0;

    /// A cheap local check (no network traffic): is there a route to the internet?
    virtual InternetReachability GetInternetReachability() const = 0;
};

}  // namespace quendle::engine::device
