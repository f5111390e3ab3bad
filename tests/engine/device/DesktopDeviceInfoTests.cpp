/*
 * Checks what the desktop device reports and does: its data folder and who owns it, its
 * identifier, the system language, the screen, opening web addresses and whether a network is
 * reachable. The fixture builds options whose environment is a map and whose warnings are
 * collected in a list, so a test prepares the map and files, makes a device and then looks at its
 * answers, the disk and the warnings. Making a device already creates its folder, so the order of
 * these steps matters. OpenUrlTest adds a script as the program that opens addresses; it runs as a
 * process of its own, and its result is awaited through a file.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/device/DesktopDeviceInfo.h"
#include "engine/device/SystemLanguage.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace quendle::engine::device {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using tests::ReadFile;
using tests::WriteFile;

class DesktopDeviceInfoTest : public ::testing::Test {
protected:
    // The data folder is left unset here, so a device made from these options works it out from
    // the environment map.
    DesktopDeviceOptions Options() {
        DesktopDeviceOptions options;
        options.applicationName = "magic-squares";
        // The lambda refers to the fixture's map rather than to a copy, so a change made after the
        // options are built is still seen by later lookups.
        options.getEnvironment = [this](const char* name) -> const char* {
            const auto it = _environment.find(name);
            return it == _environment.end() ? nullptr : it->second.c_str();
        };
        // The text is copied into a string, so the list does not depend on how long the view stays
        // valid.
        options.warnings = diagnostics::WarningSink(
            [this](std::string_view line) { _warnings.emplace_back(line); });
        return options;
    }

    // A given folder takes the place of the environment rules, which keeps tests of other things
    // independent of HOME.
    DesktopDeviceOptions OptionsWithFolder(const fs::path& folder) {
        DesktopDeviceOptions options = Options();
        options.dataFolder = folder;
        return options;
    }

    tests::TempFolder _temp;
    const fs::path _root = _temp.Path();
    std::map<std::string, std::string> _environment;
    // Shared by the devices a test makes from these options, so counts add up over the whole test.
    std::vector<std::string> _warnings;
};

TEST_F(DesktopDeviceInfoTest, TheDefaultDataFolderFollowsXdgRules) {
    _environment = {{"HOME", (_root / "home").string()}};
    DesktopDeviceInfo fromHome(Options());
    EXPECT_EQ(fromHome.PersistentDataPath(), _root / "home/.local/share/magic-squares");
    EXPECT_TRUE(fs::is_directory(fromHome.PersistentDataPath()));

    // HOME stays set, so this also shows that XDG_DATA_HOME goes before it.
    _environment["XDG_DATA_HOME"] = (_root / "xdg").string();
    DesktopDeviceInfo fromXdg(Options());
    EXPECT_EQ(fromXdg.PersistentDataPath(), _root / "xdg/magic-squares");

    // A relative XDG_DATA_HOME is not a valid setting and is ignored.
    _environment["XDG_DATA_HOME"] = "relative/data";
    DesktopDeviceInfo ignoringRelative(Options());
    // Back under HOME, and not in a folder relative to wherever the test happens to run.
    EXPECT_EQ(ignoringRelative.PersistentDataPath(), _root / "home/.local/share/magic-squares");
}

TEST_F(DesktopDeviceInfoTest, TheDataFolderIsKnownBeforeTheDeviceMakesIt) {
    const struct {
        std::string xdg;  // empty: unset
        std::optional<fs::path> given;
        std::string applicationName;
    } cases[] = {
        {"", std::nullopt, "magic-squares"},
        {(_root / "xdg").string(), std::nullopt, "magic-squares"},
        {"relative/data", std::nullopt, "magic-squares"},
        {(_root / "xdg2").string(), _root / "given", "magic-squares"},
        {"", std::nullopt, ""},  // the build's name
    };
    // Numbers the home folders: home1 for the first case, home2 for the second and so on.
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg + (c.given ? " / given" : "") + " / " + c.applicationName);
        // A home of each case's own, so that no case finds a folder made by another.
        _environment = {{"HOME", (_root / ("home" + std::to_string(++run))).string()}};
        if (!c.xdg.empty()) {
            _environment["XDG_DATA_HOME"] = c.xdg;
        }
        DesktopDeviceOptions options = Options();
        options.dataFolder = c.given;
        options.applicationName = c.applicationName;
        // Has to be asked before the device is made, since making the device creates the folder
        // and the check for its absence would then fail.
        const fs::path known = DesktopDeviceInfo::DataFolderOf(options);
        EXPECT_FALSE(fs::exists(known)) << "nothing is made";
        EXPECT_EQ(DesktopDeviceInfo(options).PersistentDataPath(), known);
    }
}

TEST_F(DesktopDeviceInfoTest, OnlyAFolderTheAppCreatedOrFoundEmptyIsOwned) {
    // Neither "new" nor "nested" exists yet, so the parent folder has to be made as well.
    DesktopDeviceInfo created(OptionsWithFolder(_root / "new/nested"));
    EXPECT_TRUE(fs::is_directory(_root / "new/nested"));
    EXPECT_TRUE(created.IsOwnedDataFolder());
    // The marker's name is built from the application name: "magic-squares" gives
    // ".magic-squares-data".
    EXPECT_TRUE(fs::exists(_root / "new/nested/.magic-squares-data"));
    EXPECT_EQ(created.OwnershipMarkerFileName(), ".magic-squares-data");
    // Opening it again keeps it owned.
    EXPECT_TRUE(DesktopDeviceInfo(OptionsWithFolder(_root / "new/nested")).IsOwnedDataFolder());

    // A folder that exists but holds nothing can be taken over without claiming someone's files.
    fs::create_directory(_root / "empty");
    EXPECT_TRUE(DesktopDeviceInfo(OptionsWithFolder(_root / "empty")).IsOwnedDataFolder());

    // Someone's existing folder with their files in it is never marked.
    fs::create_directory(_root / "documents");
    // The file must be there before the device is made, or the folder would be found empty and
    // become owned.
    WriteFile(_root / "documents/thesis.txt", "years of work");
    DesktopDeviceInfo foreign(OptionsWithFolder(_root / "documents"));
    EXPECT_FALSE(foreign.IsOwnedDataFolder());
    // Looks at the disk as well as at the device's answer: nothing may be left behind in a folder
    // that is not owned.
    EXPECT_FALSE(fs::exists(_root / "documents/.magic-squares-data"));
}

TEST_F(DesktopDeviceInfoTest, ADataFolderThatCannotBeMadeIsAConfigurationError) {
    WriteFile(_root / "file", "x");
    // The path is taken by a regular file. The check also accepts classes derived from
    // std::runtime_error, which std::filesystem::filesystem_error is.
    EXPECT_THROW(DesktopDeviceInfo(OptionsWithFolder(_root / "file")), std::runtime_error);
    // Here the parent is a regular file, so no folder can be created below it.
    EXPECT_THROW(DesktopDeviceInfo(OptionsWithFolder(_root / "file/below")), std::runtime_error);
}

TEST_F(DesktopDeviceInfoTest, TheDeviceIdentifierIsRandomAndStableAcrossLaunches) {
    // The device is a temporary, gone when the statement ends, so the next one made on the same
    // folder stands for a new launch.
    const std::string first =
        DesktopDeviceInfo(OptionsWithFolder(_root / "a")).DeviceUniqueIdentifier();
    EXPECT_THAT(first, ::testing::MatchesRegex("[0-9a-f]{32}"));
    EXPECT_EQ(DesktopDeviceInfo(OptionsWithFolder(_root / "a")).DeviceUniqueIdentifier(), first);
    // Another folder on the same machine gets another identifier, so the value does not come from
    // the machine itself.
    EXPECT_NE(DesktopDeviceInfo(OptionsWithFolder(_root / "b")).DeviceUniqueIdentifier(), first);

    // It lives in a sub-folder, which deleting the player's files leaves alone.
    EXPECT_EQ(ReadFile(_root / "a/device/id"), first + "\n");

    // Damages the stored identifier in a way that cannot pass for 32 hexadecimal digits.
    WriteFile(_root / "a/device/id", "garbage");
    const std::string replaced =
        DesktopDeviceInfo(OptionsWithFolder(_root / "a")).DeviceUniqueIdentifier();
    EXPECT_THAT(replaced, ::testing::MatchesRegex("[0-9a-f]{32}"));
    EXPECT_NE(replaced, first);
    // Three devices were made before the file was damaged and added no warning, so a missing
    // identifier file is normal and only the unreadable one is reported.
    ASSERT_EQ(_warnings.size(), 1u);
    EXPECT_THAT(_warnings[0], HasSubstr("does not hold a device identifier"));
}

TEST(SystemLanguage, LocalesMapToLanguageNames) {
    // The encoding after a dot and the modifier after an at sign do not matter, and neither does
    // letter case. Chinese is the one language here that is split, by region or script, with a
    // bare "zh" taken as simplified. An empty locale, C and POSIX mean English, while a language
    // that is not known gives "Unknown" and not English.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"en_US.UTF-8", "English"},
        {"ru_RU.UTF-8", "Russian"},
        {"de_DE@euro", "German"},
        {"pt_BR", "Portuguese"},
        {"nb_NO.UTF-8", "Norwegian"},
        {"sr_RS@latin", "SerboCroatian"},
        {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh_SG", "ChineseSimplified"},
        {"zh", "ChineseSimplified"},
        {"zh_TW.UTF-8", "ChineseTraditional"},
        {"zh_HK", "ChineseTraditional"},
        {"zh-Hant", "ChineseTraditional"},
        {"JA_JP", "Japanese"},
        {"C", "English"},
        {"C.UTF-8", "English"},
        {"POSIX", "English"},
        {"", "English"},
        {"tlh_QO", "Unknown"},
        {"xx", "Unknown"},
    };
    for (const auto& [locale, name] : cases) {
        EXPECT_EQ(LanguageNameFromLocale(locale), name) << locale;
    }
}

TEST(SystemLanguage, TheMessageLocaleIsChosenAsGettextDoes) {
    struct Case {
        std::map<std::string, std::string> environment;
        std::string expected;
    };
    // LC_ALL goes before LC_MESSAGES, and that before LANG. A variable set to nothing counts as
    // unset, so an empty LC_ALL lets LANG's uk_UA through. LANGUAGE is a list that overrides the
    // chosen locale: with LANG fr_FR and "ko:en", the first entry gives Korean.
    const std::vector<Case> cases = {
        {{}, "English"},
        {{{"LANG", "fr_FR.UTF-8"}}, "French"},
        {{{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "it_IT"}}, "Italian"},
        {{{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "it_IT"}, {"LC_ALL", "es_ES"}}, "Spanish"},
        {{{"LC_ALL", ""}, {"LANG", "uk_UA"}}, "Ukrainian"},
        {{{"LANG", "fr_FR"}, {"LANGUAGE", "ko:en"}}, "Korean"},
        // LANGUAGE is not used under the C locale.
        {{{"LANG", "C"}, {"LANGUAGE", "ko:en"}}, "English"},
    };
    for (const Case& c : cases) {
        // The lookup reads the case's own map, so the language settings of the machine that runs
        // the tests play no part.
        const std::string got = LanguageNameFromEnvironment([&](const char* name) -> const char* {
            const auto it = c.environment.find(name);
            return it == c.environment.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(DesktopDeviceInfoTest, ScreenAndSafeAreaFollowTheWindow) {
    DesktopDeviceOptions options = OptionsWithFolder(_root / "data");
    options.screenSize = {540, 960};
    DesktopDeviceInfo device(options);
    EXPECT_EQ(device.GetScreenSize(), (ScreenSize{540, 960}));
    // With no safe area given, the whole window is safe.
    EXPECT_EQ(device.GetSafeArea(), (ScreenRect{0, 0, 540, 960}));

    // 2190.5 has an exact float value, so the comparison below can be exact while still showing
    // that fractions are kept.
    device.SetScreen({1080, 2340}, ScreenRect{0, 60, 1080, 2190.5f});
    EXPECT_EQ(device.GetSafeArea(), (ScreenRect{0, 60, 1080, 2190.5f}));
    // Leaving out the rectangle brings back the whole new window; the offset of 60 from the
    // previous call must not linger.
    device.SetScreen({720, 1280});
    EXPECT_EQ(device.GetScreenSize(), (ScreenSize{720, 1280}));
    EXPECT_EQ(device.GetSafeArea(), (ScreenRect{0, 0, 720, 1280}));
}

class OpenUrlTest : public DesktopDeviceInfoTest {
protected:
    void SetUp() override {
        DesktopDeviceInfoTest::SetUp();
        // The script writes its record to opener.tmp and then renames it to opener.out. A rename
        // happens in one step, so once opener.out exists it is complete and a waiting test cannot
        // read half of it.
        _opener = _root / "opener";
        // Records its argument count and each argument on a line of its own.
        WriteFile(
            _opener,
            "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.tmp\"\nmv \"$0.tmp\" \"$0.out\"\n");
        fs::permissions(_opener, fs::perms::owner_all);
    }

    // What the opener was called with, once it has run.
    std::string WaitForOpener() {
        const fs::path out = _opener.string() + ".out";
        // Waits at most 1000 times 10 ms, about ten seconds, and leaves as soon as the file
        // appears.
        for (int i = 0; i < 1000 && !fs::exists(out); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return ReadFile(out);
    }

    // The opener may be a full path or a bare name to be looked up in the map's PATH.
    DesktopDeviceInfo Device(std::string opener) {
        DesktopDeviceOptions options = OptionsWithFolder(_root / "data");
        options.urlOpener = std::move(opener);
        return DesktopDeviceInfo(options);
    }

    fs::path _opener;
};

TEST_F(OpenUrlTest, TheAddressReachesTheOpenerAsOneArgumentWithoutAShell) {
    // A shell would run the touch command in this address and create the file "pwned". ${IFS}
    // takes the place of a space, because an address containing a real space is refused before any
    // program starts.
    const std::string url = "https://example.test/privacy?a=1&b=$(touch${IFS}" + _root.string() +
                            "/pwned);x=`id`|'q'\"";
    DesktopDeviceInfo device = Device(_opener.string());
    EXPECT_TRUE(device.OpenUrl(url));
    // The leading 1 is the argument count. It shows that the address was not split, and the text
    // after it that nothing in the address was expanded.
    EXPECT_EQ(WaitForOpener(), "1\n" + url + "\n");
    // Checked after the opener has finished, so a file created on the way would already be there.
    EXPECT_FALSE(fs::exists(_root / "pwned"));
}

TEST_F(OpenUrlTest, TheOpenerIsFoundThroughPath) {
    // The first folder does not exist, so the search has to carry on to the second entry.
    _environment["PATH"] = "/nonexistent:" + _root.string();
    DesktopDeviceInfo device = Device("opener");
    // The scheme is matched without regard to case, and the address is handed on as it was
    // written.
    EXPECT_TRUE(device.OpenUrl("HTTP://example.test/"));
    EXPECT_EQ(WaitForOpener(), "1\nHTTP://example.test/\n");
}

TEST_F(OpenUrlTest, AddressesThatAreNotWebPagesAreRefused) {
    DesktopDeviceInfo device = Device(_opener.string());
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.test/",
                            "/usr/share/applications/evil.desktop", "--help", "https://",
                            "https://example.test/a b", "https://example.test/\nline", "http:/x"}) {
        EXPECT_FALSE(device.OpenUrl(url)) << url;
    }
    // One warning for each of the nine refused addresses.
    EXPECT_EQ(_warnings.size(), 9u);
    // An opener started by mistake would run in the background, so it gets a moment to leave its
    // file before the check.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(fs::exists(_opener.string() + ".out"));
}

TEST_F(OpenUrlTest, AMissingOrBrokenOpenerIsReportedAsNotOpened) {
    _environment["PATH"] = _root.string();
    // PATH leads to the folder with the fixture's script, but nothing there has this name.
    EXPECT_FALSE(Device("no-such-opener").OpenUrl("https://example.test/"));
    // Executable, but the kernel cannot run it.
    WriteFile(_root / "broken", "#!/no/such/interpreter\n");
    fs::permissions(_root / "broken", fs::perms::owner_all);
    // A failure to start the program has to come back to the caller of OpenUrl, not get lost in
    // the new process.
    EXPECT_FALSE(Device((_root / "broken").string()).OpenUrl("https://example.test/"));
    ASSERT_EQ(_warnings.size(), 2u);
    // The second warning belongs to the broken program; the first came from the name that was not
    // found.
    EXPECT_THAT(_warnings[1], HasSubstr("cannot start"));
}

TEST_F(DesktopDeviceInfoTest, ReachabilityComesFromTheDefaultRoute) {
    const std::string ipv4Header =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    // Laid out like a line of /proc/net/route. A default route is the one whose destination and
    // mask are both zero.
    const std::string ipv4Default =
        "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
    // Destination and mask are not zero, so this route reaches the local subnet and nothing beyond
    // it.
    const std::string ipv4Local = "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
    // Differs from ipv4Default in the flags alone, 0002 instead of 0003: the bit that marks a
    // route as up is clear.
    const std::string ipv4DefaultDown =
        "eth0\t00000000\t0102A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n";
    // An IPv6 address is written as 32 hexadecimal digits without colons, so this is the all-zero
    // address.
    const std::string zeros(32, '0');
    const std::string ipv6Default =
        zeros + " 00 " + zeros +
        " 00 fe800000000000000000000000000001 00000400 00000001 00000000 00000003 wlan0\n";
    // This route also has an all-zero destination with prefix length 00, but it sits on the
    // loopback interface and rejects traffic. A zero destination alone is therefore not enough to
    // count as a default route.
    const std::string ipv6LoopbackReject =
        zeros + " 00 " + zeros + " 00 " + zeros + " ffffffff 00000001 00000000 00200200 lo\n";

    struct Case {
        const char* name;
        std::string route;
        std::string ipv6Route;
        InternetReachability expected;
    };
    const std::vector<Case> cases = {
        {"IPv4 default route", ipv4Header + ipv4Local + ipv4Default, "",
         InternetReachability::ViaLocalAreaNetwork},
        {"only the local subnet", ipv4Header + ipv4Local, ipv6LoopbackReject,
         InternetReachability::NotReachable},
        {"default route down", ipv4Header + ipv4DefaultDown, "",
         InternetReachability::NotReachable},
        {"IPv6 default route", ipv4Header, ipv6LoopbackReject + ipv6Default,
         InternetReachability::ViaLocalAreaNetwork},
        {"no routing tables", "", "", InternetReachability::NotReachable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path procNet = _root / "proc-net";
        // Starts from an empty folder, so that a table written for the previous case cannot answer
        // for this one.
        fs::remove_all(procNet);
        fs::create_directories(procNet);
        // A case without a table gets no file, which tests a missing file and not an empty one.
        if (!c.route.empty()) {
            WriteFile(procNet / "route", c.route);
        }
        if (!c.ipv6Route.empty()) {
            WriteFile(procNet / "ipv6_route", c.ipv6Route);
        }
        DesktopDeviceOptions options = OptionsWithFolder(_root / "data");
        options.procNetFolder = procNet;
        DesktopDeviceInfo device(options);
        EXPECT_EQ(device.GetInternetReachability(), c.expected);

        // A value set by hand goes before whatever the routing tables say.
        device.SetInternetReachability(InternetReachability::ViaCarrierDataNetwork);
        EXPECT_EQ(device.GetInternetReachability(), InternetReachability::ViaCarrierDataNetwork);
        // Clearing it brings back the answer from the tables, so the override does not replace
        // what the device can find out itself.
        device.SetInternetReachability(std::nullopt);
        EXPECT_EQ(device.GetInternetReachability(), c.expected);
    }
}

}  // namespace
}  // namespace quendle::engine::device
