#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/device/ScreenSize.h"
#include "engine/diagnostics/WarningSink.h"

namespace quendle::engine::device {

/// How a `DesktopDeviceInfo` is set up. Empty texts take the build's values (CMake cache
/// variables QUENDLE_APPLICATION_NAME, QUENDLE_PACKAGE_IDENTIFIER and the project version).
struct DesktopDeviceOptions {
    /// Names the data folder ($XDG_DATA_HOME/<name>) and its ownership marker (".<name>-data").
    std::string applicationName{};
    std::string packageIdentifier{};
    std::string version{};
    /// Replaces the default data folder (the game's `--data-dir DIR`); relative to the current
    /// folder when relative.
    std::optional<std::filesystem::path> dataFolder{};
    /// The size reported until the app loop calls `SetScreen` with the window's real size.
    ScreenSize screenSize{1080, 1920};
    /// The program that opens an address in the browser; a bare name is looked up in PATH. It is
    /// run with the address as its only argument, never through a shell.
    std::string urlOpener = "xdg-open";
    /// The program that reads the desktop's settings (its colour scheme: DesktopAppearance.h),
    /// looked up like the opener; empty: the desktop's appearance is not asked.
    std::string settingsReader = "gsettings";
    /// How long the settings program may take before its answer counts as no preference.
    std::chrono::milliseconds settingsReadTimeLimit{1000};
    /// Starts asking the desktop's appearance as the device is made, before its data folder is
    /// prepared (`DesktopDeviceInfo::AskAppearanceAhead`): for a start that will need the answer.
    bool askAppearanceAhead = false;
    /// Reads an environment variable (null when unset); empty means std::getenv. Tests pass
    /// their own to control HOME, XDG_DATA_HOME, LANG and PATH.
    std::function<const char*(const char*)> getEnvironment{};
    /// Where the kernel's routing tables are read for the reachability check.
    std::filesystem::path procNetFolder = "/proc/net";
    diagnostics::WarningSink warnings{};
};

}  // namespace quendle::engine::device
