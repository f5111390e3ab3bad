#include "engine/device/DesktopDeviceInfo.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "engine/device/DesktopAppearance.h"
#include "engine/device/ProgramSearch.h"
#include "engine/device/SystemLanguage.h"
#include "engine/device/detail/Lowercase.h"
#include "engine/files/AtomicFileWriter.h"

namespace quendle::engine::device {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t DeviceIdLength = 32;

// Uppercase digits or a trailing carriage return make a stored identifier invalid, and it is then
// replaced.
bool IsDeviceId(std::string_view text) {
    return text.size() == DeviceIdLength && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string NewDeviceId() {
    std::random_device random;  // getrandom(2) on Linux
    static constexpr char Hex[] = "0123456789abcdef";
    std::string id;
    while (id.size() < DeviceIdLength) {
        // Each draw yields eight digits, lowest four bits first, so four draws fill the
        // identifier. A draw of 0x1A2B, for example, appends "b2a10000".
        unsigned int bits = random();
        for (int i = 0; i < 8 && id.size() < DeviceIdLength; ++i, bits >>= 4) {
            id.push_back(Hex[bits & 0xF]);
        }
    }
    return id;
}

// Only web addresses are handed to the opener: "file:", "javascript:" or a desktop-file path
// would make it run or open something local.
bool IsWebAddress(std::string_view url) {
    const std::string lower = detail::Lowercase(url.substr(0, 8));
    const std::size_t schemeLength = lower.starts_with("https://")  ? 8
                                     : lower.starts_with("http://") ? 7
                                                                    : 0;
    if (schemeLength == 0 || url.size() == schemeLength) {
        return false;
    }
    // Whitespace and control characters are not part of a valid address.
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
    });
}

// Starts `program url` detached from this process (double fork, so no zombie is left and the
// browser outlives us), with the address as one argument and no shell. Returns 0, or the errno
// of the failed step (exec failures are reported back through a close-on-exec pipe).
int Launch(const std::string& program, const std::string& url) {
    std::vector<std::string> arguments{program, url};
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        return errno;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return error;
    }
    if (child == 0) {
        // Only async-signal-safe calls from here on: the parent may have other threads.
        ::close(pipeFds[0]);
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::setsid();
            ::execv(argv[0], argv.data());
            const int error = errno;
            [[maybe_unused]] ssize_t ignored = ::write(pipeFds[1], &error, sizeof error);
            ::_exit(127);
        }
        if (grandchild < 0) {
            const int error = errno;
            [[maybe_unused]] ssize_t ignored = ::write(pipeFds[1], &error, sizeof error);
        }
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t n;
    while ((n = ::read(pipeFds[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    ::close(pipeFds[0]);
    return n == static_cast<ssize_t>(sizeof error) ? error : 0;
}

// True when a routing table of /proc/net lists a usable default route off the loopback.
bool HasDefaultRoute(const fs::path& procNet) {
    constexpr unsigned long RouteUp = 0x0001;
    constexpr unsigned long RouteReject = 0x0200;
    {
        // Iface Destination Gateway Flags RefCnt Use Metric Mask ...  (hex fields)
        std::ifstream routes(procNet / "route");
        std::string line;
        std::getline(routes, line);  // column titles
        while (std::getline(routes, line)) {
            std::istringstream fields(line);
            std::string iface, destination, gateway, flags, refCount, use, metric, mask;
            // Destination and mask must both be zero: a zero destination with another mask covers
            // only part of the address space.
            if (fields >> iface >> destination >> gateway >> flags >> refCount >> use >> metric >>
                    mask &&
                iface != "lo" && destination == "00000000" && mask == "00000000") {
                // The field is hexadecimal: "0003" has the up bit without the reject bit and
                // counts, whereas "0201" has both and does not.
                const unsigned long bits = std::strtoul(flags.c_str(), nullptr, 16);
                if ((bits & RouteUp) && !(bits & RouteReject)) {
                    return true;
                }
            }
        }
    }
    // destination prefix-length source prefix-length next-hop metric refcnt use flags iface
    std::ifstream routes(procNet / "ipv6_route");
    // Unlike the IPv4 table, this one has no title line to skip. If the file cannot be opened, the
    // loop does not run and the answer is false.
    for (std::string line; std::getline(routes, line);) {
        std::istringstream fields(line);
        std::string destination, prefix, source, sourcePrefix, nextHop, metric, refCount, use,
            flags, iface;
        if (fields >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >>
                refCount >> use >> flags >> iface &&
            iface != "lo" && prefix == "00" && destination == std::string(32, '0')) {
            const unsigned long bits = std::strtoul(flags.c_str(), nullptr, 16);
            if ((bits & RouteUp) && !(bits & RouteReject)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

DesktopDeviceInfo::DesktopDeviceInfo(DesktopDeviceOptions options) : _options(std::move(options)) {
    if (_options.applicationName.empty()) {
        _options.applicationName = QUENDLE_APPLICATION_NAME;
    }
    if (_options.packageIdentifier.empty()) {
        _options.packageIdentifier = QUENDLE_PACKAGE_IDENTIFIER;
    }
    if (_options.version.empty()) {
        _options.version = QUENDLE_PROJECT_VERSION;
    }
    SetScreen(_options.screenSize);
    if (_options.askAppearanceAhead) {
        AskAppearanceAhead();
    }
    PrepareDataFolder();
    LoadOrCreateDeviceId();
}

const char* DesktopDeviceInfo::GetEnv(const char* name) const {
    return _options.getEnvironment ? _options.getEnvironment(name) : std::getenv(name);
}

// Tries `XDG_DATA_HOME`, then `HOME`, then the user's entry in the password database. With only
// `HOME=/home/user` set, the application "Demo" gets "/home/user/.local/share/Demo".
fs::path DesktopDeviceInfo::DefaultDataFolder(
    const std::string& applicationName,
    const std::function<const char*(const char*)>& getEnvironment) {
    auto get = [&](const char* name) -> std::string {
        const char* value = getEnvironment ? getEnvironment(name) : std::getenv(name);
        return value ? value : "";
    };
    // A relative XDG_DATA_HOME is invalid and is ignored, as the XDG base directory rules say.
    if (const fs::path xdg = get("XDG_DATA_HOME"); xdg.is_absolute()) {
        return xdg / applicationName;
    }
    fs::path home = get("HOME");
    if (!home.is_absolute()) {
        // Backs the strings that `entry` points to, so it must live until `pw_dir` has been copied
        // into `home`.
        std::vector<char> buffer(16384);
        passwd entry{};
        passwd* found = nullptr;
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
            found->pw_dir) {
            home = found->pw_dir;
        }
    }
    if (!home.is_absolute()) {
        throw std::runtime_error(
            "cannot find the data folder: neither XDG_DATA_HOME nor HOME is an absolute path; "
            "pass a data folder");
    }
    return home / ".local" / "share" / applicationName;
}

fs::path DesktopDeviceInfo::DataFolderOf(const DesktopDeviceOptions& options) {
    if (options.dataFolder) {
        return fs::absolute(*options.dataFolder);
    }
    return DefaultDataFolder(
        options.applicationName.empty() ? QUENDLE_APPLICATION_NAME : options.applicationName,
        options.getEnvironment);
}

void DesktopDeviceInfo::PrepareDataFolder() {
    _dataFolder = DataFolderOf(_options);
    std::error_code error;
    const bool existed = fs::exists(_dataFolder, error);
    if (!existed) {
        fs::create_directories(_dataFolder, error);
        if (error) {
            throw std::runtime_error("cannot create the data folder " + _dataFolder.string() +
                                     ": " + error.message());
        }
    } else if (!fs::is_directory(_dataFolder, error)) {
        throw std::runtime_error("the data folder " + _dataFolder.string() +
                                 " exists and is not a folder");
    }
    // A folder we just made, or an empty one, holds nothing of anyone else: mark it as ours.
    if (!existed || fs::is_empty(_dataFolder, error)) {
        const files::FileWriteResult written = files::AtomicFileWriter().Write(
            _dataFolder / OwnershipMarkerFileName(),
            "This folder holds the data of " + _options.applicationName +
                ". The application deletes files here only while this file is present.\n");
        if (!written) {
            _options.warnings.Warn("device: " + written.message +
                                   "; the data folder will not be treated as the application's");
        }
    }
}

// Looks at the disk on every call, so removing the marker withdraws ownership at once. An error
// while looking counts as not owned.
bool DesktopDeviceInfo::IsOwnedDataFolder() const {
    std::error_code error;
    return fs::is_regular_file(_dataFolder / OwnershipMarkerFileName(), error);
}

std::string DesktopDeviceInfo::OwnershipMarkerFileName() const {
    return "." + _options.applicationName + "-data";
}

void DesktopDeviceInfo::LoadOrCreateDeviceId() {
    const fs::path file = _dataFolder / "device" / "id";
    {
        // The enclosing scope closes this stream before the file is written again below.
        std::ifstream in(file, std::ios::binary);
        std::string text;
        std::getline(in, text);
        if (IsDeviceId(text)) {
            _deviceId = text;
            return;
        }
        // A file that cannot be opened is the normal case on a first run and gives no warning; one
        // that opens but holds something else does.
        if (in.is_open()) {
            _options.warnings.Warn("device: " + file.string() +
                                   " does not hold a device identifier; writing a new one");
        }
    }
    // Set before saving, so the identifier is usable even if the write fails; the next run would
    // then create a different one.
    _deviceId = NewDeviceId();
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    // The folder error above is not examined; this result alone decides whether to warn.
    const files::FileWriteResult written = files::AtomicFileWriter().Write(file, _deviceId + "\n");
    if (!written) {
        _options.warnings.Warn("device: " + written.message +
                               "; the device identifier holds for this run only");
    }
}

std::string DesktopDeviceInfo::SystemLanguage() const {
    return LanguageNameFromEnvironment([this](const char* name) { return GetEnv(name); });
}

DesktopAppearance::Query DesktopDeviceInfo::AppearanceQuery() const {
    return DesktopAppearance::Query{[this](const char* name) { return GetEnv(name); },
                                    _options.settingsReader, _options.settingsReadTimeLimit};
}

bool DesktopDeviceInfo::PrefersDarkAppearance() const {
    if (_appearanceAhead.valid()) {
        return _appearanceAhead.get();
    }
    return DesktopAppearance::PrefersDark(AppearanceQuery());
}

void DesktopDeviceInfo::AskAppearanceAhead() {
    if (!_appearanceAhead.valid()) {
        _appearanceAhead = DesktopAppearance::PrefersDarkAhead(AppearanceQuery());
    }
}

bool DesktopDeviceInfo::IsDebugBuild() const {
#ifdef QUENDLE_DEBUG_BUILD
    return true;
#else
    return false;
#endif
}

// Without a safe area the whole screen is used: 1920 by 1080 gives {0, 0, 1920, 1080}. A later
// call that omits it therefore drops the area set earlier.
void DesktopDeviceInfo::SetScreen(ScreenSize size, std::optional<ScreenRect> safeArea) {
    _screenSize = size;
    _safeArea = safeArea.value_or(
        ScreenRect{0, 0, static_cast<float>(size.width), static_cast<float>(size.height)});
}

bool DesktopDeviceInfo::OpenUrl(std::string_view url) {
    if (!IsWebAddress(url)) {
        _options.warnings.Warn("device: refused to open an address that is not http or https");
        return false;
    }
    const auto program = ProgramSearch::Find(_options.urlOpener, GetEnv("PATH"));
    if (!program) {
        _options.warnings.Warn("device: cannot open an address: " + _options.urlOpener +
                               " was not found");
        return false;
    }
    if (const int error = Launch(*program, std::string(url)); error != 0) {
        _options.warnings.Warn("device: cannot start " + *program + ": " + std::strerror(error));
        return false;
    }
    return true;
}

// An empty value removes the override and returns to detection from the routing tables.
void DesktopDeviceInfo::SetInternetReachability(std::optional<InternetReachability> reachability) {
    _reachabilityOverride = reachability;
}

InternetReachability DesktopDeviceInfo::GetInternetReachability() const {
    if (_reachabilityOverride) {
        return *_reachabilityOverride;
    }
    // Read afresh on each call. Any default route off the loopback is reported as a local network,
    // whatever kind of link it uses, and no connection is attempted.
    return HasDefaultRoute(_options.procNetFolder) ? InternetReachability::ViaLocalAreaNetwork
                                                   : InternetReachability::NotReachable;
}

}  // namespace quendle::engine::device
