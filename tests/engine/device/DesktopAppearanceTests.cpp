/*
 * Checks how the desktop's dark preference is worked out: from GTK_THEME when that holds a value,
 * otherwise from what a settings program prints. The fixture writes a shell script as that program
 * into a temporary folder and makes the folder the whole PATH of an environment kept in a map,
 * which a query reads through a lookup function. A test sets up the script and the map first and
 * asks second, either waiting for the answer or asking ahead and collecting it later. Because the
 * script runs as a separate process, it reports back through its output, its exit status and a
 * file beside it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/device/DesktopAppearance.h"
#include "engine/device/DesktopDeviceInfo.h"
#include "engine/device/ProgramOutput.h"
#include "support/TempFolder.h"

namespace quendle::engine::device {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(DesktopAppearance, GtkThemeDecidesWhenSet) {
    const struct {
        const char* value;
        // Empty means the theme variable decides nothing, which differs from false, a decision for
        // light.
        std::optional<bool> dark;
    } cases[] = {
        {nullptr, std::nullopt},   {"", std::nullopt},      {"Adwaita:dark", true},
        {"Adwaita", false},        {"HighContrast", false}, {"Yaru-dark", false},
        {"Adwaita:darker", false}, {"Arc:dark", true},
    };
    for (const auto& c : cases) {
        // The fallback text is needed because a null C string must not be streamed.
        EXPECT_EQ(DesktopAppearance::DarkFromGtkTheme(c.value), c.dark)
            << (c.value ? c.value : "(unset)");
    }
}

TEST(DesktopAppearance, OnlyPreferDarkIsDark) {
    // The single quotes belong to the answer, as gsettings prints strings quoted. Space around the
    // answer is tolerated, but the same word without quotes, or with more text after it, does not
    // count.
    EXPECT_TRUE(DesktopAppearance::IsPreferDark("'prefer-dark'\n"));
    EXPECT_TRUE(DesktopAppearance::IsPreferDark("  'prefer-dark'"));
    for (const char* answer : {"'default'\n", "'prefer-light'\n", "", "prefer-dark",
                               "'prefer-dark' extra", "No such key \"color-scheme\"\n"}) {
        EXPECT_FALSE(DesktopAppearance::IsPreferDark(answer)) << answer;
    }
}

// A settings program of the test's own, in a folder of its own that stands for PATH.
class DesktopAppearanceProgramTest : public ::testing::Test {
protected:
    // PATH holds the test's folder alone, so a gsettings installed on the machine is not found
    // through it.
    void SetUp() override { _environment["PATH"] = _root.string(); }

    // A `gsettings` that records its arguments, one a line, and runs `body`.
    void WriteSettingsProgram(const std::string& body) {
        const fs::path program = _root / "gsettings";
        // The stream is a temporary, so the file is closed when this statement ends. That matters,
        // because Linux refuses to execute a file that is still open for writing. In the script,
        // $0 is its own path, which puts the record in gsettings.args beside it, and printf
        // repeats its format for each argument.
        std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n"
                               << body << "\n";
        fs::permissions(program, fs::perms::owner_all);
    }

    std::string RecordedArguments() const {
        // If the program has not run there is no file, and the result is an empty string.
        std::ifstream in(_root / "gsettings.args");
        return {std::istreambuf_iterator<char>(in), {}};
    }

    DesktopAppearance::Query Query(std::chrono::milliseconds limit) {
        // Answers as getenv does, with null for a name that is not there. The pointer leads into
        // the map, so it holds only until that entry is changed or erased.
        return DesktopAppearance::Query{[this](const char* name) -> const char* {
                                            const auto it = _environment.find(name);
                                            return it == _environment.end() ? nullptr
                                                                            : it->second.c_str();
                                        },
                                        "gsettings", limit};
    }

    // Five seconds leaves room for a slow machine; the tests of a hanging program pass a short
    // limit instead.
    bool PrefersDark(std::chrono::milliseconds limit = 5s) {
        return DesktopAppearance::PrefersDark(Query(limit));
    }

    tests::TempFolder _folder;
    // Must stay below _folder, since members are initialised in the order they are declared.
    fs::path _root = _folder.Path();
    std::map<std::string, std::string> _environment;
};

TEST_F(DesktopAppearanceProgramTest, TheColourSchemeIsAskedWithFixedArguments) {
    WriteSettingsProgram("echo \"'prefer-dark'\"");
    EXPECT_TRUE(PrefersDark());
    EXPECT_EQ(RecordedArguments(), "get\norg.gnome.desktop.interface\ncolor-scheme\n");

    WriteSettingsProgram("echo \"'default'\"");
    EXPECT_FALSE(PrefersDark());
}

TEST_F(DesktopAppearanceProgramTest, GtkThemeWinsWithoutAskingTheDesktop) {
    WriteSettingsProgram("echo \"'prefer-dark'\"");
    // The script would answer dark, so light here can come only from the theme.
    _environment["GTK_THEME"] = "Adwaita";
    EXPECT_FALSE(PrefersDark());
    _environment["GTK_THEME"] = "Adwaita:dark";
    EXPECT_TRUE(PrefersDark());
    // The script's first act is to write this file, so its absence shows that neither question
    // started it.
    EXPECT_FALSE(fs::exists(_root / "gsettings.args"));
}

TEST_F(DesktopAppearanceProgramTest, AProgramThatIsMissingFailsOrHangsMeansLight) {
    // This has to come before the first script is written, while the folder is still empty.
    EXPECT_FALSE(PrefersDark()) << "no gsettings in PATH";

    // The right answer is printed, so what makes it light is the exit status alone.
    WriteSettingsProgram("echo \"'prefer-dark'\"; exit 1");
    EXPECT_FALSE(PrefersDark()) << "a failing exit status";

    // Standard output is closed and the answer goes to standard error, so the run succeeds with
    // nothing to read.
    WriteSettingsProgram("exec 1>&-; echo \"'prefer-dark'\" >&2");
    EXPECT_FALSE(PrefersDark()) << "nothing on its output";

    // Prints its answer, then never ends: the limit stops it, and the answer does not count.
    WriteSettingsProgram("echo \"'prefer-dark'\"; exec sleep 60");
    // With exec, sleep takes over the shell's own process, so stopping that process leaves no
    // child holding the output open.
    EXPECT_FALSE(PrefersDark(200ms));

    // The file exists and is executable, yet starting it fails because its interpreter does not
    // exist.
    std::ofstream(_root / "gsettings", std::ios::trunc) << "#!/no/such/interpreter\n";
    fs::permissions(_root / "gsettings", fs::perms::owner_all);
    EXPECT_FALSE(PrefersDark()) << "a program the kernel cannot run";
}

TEST_F(DesktopAppearanceProgramTest, TheDeviceAsksWithItsOwnEnvironmentAndReader) {
    WriteSettingsProgram("echo \"'prefer-dark'\"");
    DesktopDeviceOptions options;
    options.dataFolder = _root / "data";
    options.getEnvironment = [this](const char* name) -> const char* {
        const auto it = _environment.find(name);
        return it == _environment.end() ? nullptr : it->second.c_str();
    };
    // GTK_THEME is not in the map, so dark can come only from the script, found through the map's
    // PATH.
    EXPECT_TRUE(DesktopDeviceInfo(options).PrefersDarkAppearance());
    options.settingsReader = "";
    EXPECT_FALSE(DesktopDeviceInfo(options).PrefersDarkAppearance());
}

TEST_F(DesktopAppearanceProgramTest, AnAnswerAskedAheadIsTheAnswerAskedAtOnce) {
    const struct {
        const char* program;
        const char* gtkTheme;
        bool dark;
    } cases[] = {
        {"echo \"'prefer-dark'\"", nullptr, true},
        {"echo \"'default'\"", nullptr, false},
        {"echo \"'prefer-dark'\"; exit 1", nullptr, false},
        {"echo \"'prefer-dark'\"", "Adwaita", false},
        {"echo \"'default'\"", "Adwaita:dark", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program + std::string(" / ") + (c.gtkTheme ? c.gtkTheme : "(unset)"));
        WriteSettingsProgram(c.program);
        // The map lasts from row to row, so a row without a theme has to remove what an earlier
        // one may have set.
        if (c.gtkTheme != nullptr) {
            _environment["GTK_THEME"] = c.gtkTheme;
        } else {
            _environment.erase("GTK_THEME");
        }
        EXPECT_EQ(DesktopAppearance::PrefersDarkAhead(Query(5s)).get(), c.dark);
        EXPECT_EQ(PrefersDark(), c.dark);
    }
    // The last row left "Adwaita:dark" behind, which would answer dark without running the slow
    // script.
    _environment.erase("GTK_THEME");
    WriteSettingsProgram("echo \"'prefer-dark'\"; exec sleep 60");
    EXPECT_FALSE(DesktopAppearance::PrefersDarkAhead(Query(200ms)).get()) << "over the limit";
}

TEST_F(DesktopAppearanceProgramTest, AskingAheadReadsTheEnvironmentOnTheCallersThreadAlone) {
    // The program sees the process's environment as it was when asked.
    WriteSettingsProgram("test \"$QUENDLE_APPEARANCE_AHEAD\" = asked && echo \"'prefer-dark'\"");
    std::vector<std::thread::id> readers;
    DesktopAppearance::Query query = Query(5s);
    query.getEnvironment = [this, &readers](const char* name) -> const char* {
        readers.push_back(std::this_thread::get_id());
        const auto it = _environment.find(name);
        return it == _environment.end() ? nullptr : it->second.c_str();
    };
    ::setenv("QUENDLE_APPEARANCE_AHEAD", "asked", 1);
    // The variable exists just around this call. The script prints its answer only if it finds the
    // variable, so a dark answer shows that the environment was captured during the call and not
    // when the program got to run.
    std::future<bool> answer = DesktopAppearance::PrefersDarkAhead(query);
    ::unsetenv("QUENDLE_APPEARANCE_AHEAD");
    EXPECT_TRUE(answer.get());
    // Without this check an empty list would let the loop below pass with nothing compared.
    ASSERT_FALSE(readers.empty());
    for (const std::thread::id reader : readers) {
        EXPECT_EQ(reader, std::this_thread::get_id());
    }
    EXPECT_FALSE(PrefersDark()) << "asked now, the variable is gone";
}

TEST_F(DesktopAppearanceProgramTest, TheDeviceTakesTheAnswerAskedAheadOnceThenAsksAgain) {
    // Asked ahead by the option, as the device is made, or by the call.
    for (const bool byOption : {true, false}) {
        SCOPED_TRACE(byOption ? "askAppearanceAhead" : "AskAppearanceAhead()");
        // The file is the sign that the program has started, so one left by the previous round
        // would end the wait too early.
        fs::remove(_root / "gsettings.args");
        WriteSettingsProgram("echo \"'prefer-dark'\"");
        DesktopDeviceOptions options;
        options.dataFolder = _root / "data";
        options.getEnvironment = Query(5s).getEnvironment;
        options.askAppearanceAhead = byOption;
        DesktopDeviceInfo device(options);
        if (!byOption) {
            device.AskAppearanceAhead();
        }
        // Once the program asked ahead has started, a new one (a new file: the running one
        // keeps reading its own) answers otherwise.
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!fs::exists(_root / "gsettings.args") &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_TRUE(fs::exists(_root / "gsettings.args")) << "nothing was asked ahead";
        // Written under another name and then renamed over the old one, so the path leads to a new
        // file. Writing into the old file would change the script under the shell that is still
        // reading it.
        std::ofstream(_root / "gsettings.next") << "#!/bin/sh\necho \"'default'\"\n";
        fs::permissions(_root / "gsettings.next", fs::perms::owner_all);
        fs::rename(_root / "gsettings.next", _root / "gsettings");
        device.AskAppearanceAhead();  // the answer asked for is not taken yet: nothing new

        // The path already leads to the script that says default, so dark can only be the earlier
        // answer.
        EXPECT_TRUE(device.PrefersDarkAppearance()) << "the answer asked ahead";
        EXPECT_FALSE(device.PrefersDarkAppearance()) << "asked again";
    }
}

TEST(ProgramOutput, TheAnswerIsTheOutputOfASuccessfulRunCapped) {
    // The program prints more than the cap and still counts as successful; the rest of its output
    // is dropped.
    const auto out = ProgramOutput::Read("/bin/sh", {"-c", "head -c 100000 /dev/zero"}, 5s);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->size(), ProgramOutput::MaxBytes);
    EXPECT_EQ(ProgramOutput::Read("/bin/sh", {"-c", "printf 'a b'"}, 5s), "a b");
    // A program that cannot be started gives no value, which a caller can tell from a run that
    // printed nothing.
    EXPECT_EQ(ProgramOutput::Read("/no/such/program", {}, 5s), std::nullopt);
}

}  // namespace
}  // namespace quendle::engine::device
