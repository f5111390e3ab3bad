// What a started game maps: the HTTP and TLS stack only once a request is made (a backend is
// configured), SDL_mixer and its codecs only once a sound plays with sound on, SDL_image and its
// formats only once an image file is read or written. The game runs in a child
// (game-libraries-probe) that lists its /proc/self/maps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/Files.h"
#include "support/GameRun.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"

namespace quendle::main::testing {
namespace {

using tests::TempFolder;

struct ProbeRun {
    int exitCode = -1;
    std::string output;
    std::vector<std::string> mapped;

    // The mapped libraries whose file name starts with one of `prefixes`.
    std::vector<std::string> Matching(const std::vector<std::string>& prefixes) const {
        std::vector<std::string> found;
        for (const std::string& path : mapped) {
            const std::string name = std::filesystem::path(path).filename().string();
            for (const std::string& prefix : prefixes) {
                if (name.starts_with(prefix)) {
                    found.push_back(name);
                }
            }
        }
        return found;
    }
};

ProbeRun RunProbe(const TempFolder& folder, const std::string& script, bool soundOff,
                  const std::string& environment) {
    const auto data = folder.Path() / "data";
    const auto scriptFile = folder.Path() / "probe.script";
    const auto outputFile = folder.Path() / "probe.out";
    tests::WriteFile(scriptFile, script + "quit\n");
    const std::string command =
        environment + " SDL_AUDIODRIVER=dummy '" QUENDLE_LIBRARIES_PROBE "' '" + data.string() +
        "' '" + SourceAssets().string() + "' '" + scriptFile.string() + "'" +
        (soundOff ? " sound-off" : "") + " > '" + outputFile.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    ProbeRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = tests::ReadFile(outputFile);
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("mapped: ")) {
            run.mapped.push_back(line.substr(8));
        }
    }
    return run;
}

// The backend's HTTP client and what it brings: libcurl, the TLS libraries, the protocols.
const std::vector<std::string> NetworkLibraries = {
    "libcurl", "libssl", "libcrypto", "libgnutls", "libnghttp2", "librtmp", "libssh2", "libldap"};
// What SDL_mixer brings beyond SDL itself (SDL2 already maps PulseAudio and, through its
// libsndfile, FLAC, MP3 and Vorbis).
const std::vector<std::string> MixerLibraries = {"libSDL2_mixer", "libmodplug",    "libfluidsynth",
                                                 "libopusfile",   "libvorbisfile", "libinstpatch",
                                                 "libjack",       "libreadline"};
// And what SDL_image brings (libpng already comes with SDL_ttf's FreeType).
const std::vector<std::string> ImageLibraries = {"libSDL2_image", "libjpeg", "libtiff", "libwebp"};

// Environment without the backend's signing secret: the game plays offline.
const std::string Offline = "env -u QUENDLE_BACKEND_SECRET";

std::string FirstLevelPlayed() {
    return AnswerConsent() + PlayLevel(ShippedLevels()[0], 0, 1, true);
}

TEST(MappedLibraries, OfflineWithSoundOffAWonLevelMapsNoNetworkNoMixerAndNoImageLibrary) {
    TempFolder folder;
    const ProbeRun run = RunProbe(folder, FirstLevelPlayed(), true, Offline);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_FALSE(run.Matching({"libSDL2-2.0"}).empty()) << "the listing is read\n" << run.output;

    EXPECT_EQ(run.Matching(NetworkLibraries), std::vector<std::string>{}) << run.output;
    EXPECT_EQ(run.Matching(MixerLibraries), std::vector<std::string>{}) << run.output;
    EXPECT_EQ(run.Matching(ImageLibraries), std::vector<std::string>{}) << run.output;
}

TEST(MappedLibraries, WithSoundOnTheFirstKeyPressOpensTheMixer) {
    TempFolder folder;
    const ProbeRun run = RunProbe(folder, FirstLevelPlayed(), false, Offline);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    EXPECT_FALSE(run.Matching({"libSDL2_mixer"}).empty()) << run.output;
    EXPECT_EQ(run.Matching(NetworkLibraries), std::vector<std::string>{}) << run.output;
}

TEST(MappedLibraries, WithTheBackendsSecretTheLoginOpensTheHttpStack) {
    TempFolder folder;
    // No backend listens on the backend's port: the login fails, and the game still plays.
    const ProbeRun run = RunProbe(folder, FirstLevelPlayed(), true,
                                  "QUENDLE_BACKEND_SECRET=probe QUENDLE_BACKEND_PORT=" +
                                      std::to_string(tests::ClosedLoopbackPort()));
    ASSERT_EQ(run.exitCode, 0) << run.output;

    EXPECT_FALSE(run.Matching({"libcurl"}).empty()) << run.output;
    EXPECT_EQ(run.Matching(MixerLibraries), std::vector<std::string>{}) << run.output;
}

TEST(MappedLibraries, AScreenshotOpensTheImageLibrary) {
    TempFolder folder;
    const auto shot = folder.Path() / "shot.png";
    // Taken on the level played, as a player takes one (the start-up has finished by then).
    const ProbeRun run =
        RunProbe(folder, FirstLevelPlayed() + "screenshot " + shot.string() + "\n", true, Offline);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_FALSE(run.Matching({"libSDL2_image"}).empty()) << run.output;
}

}  // namespace
}  // namespace quendle::main::testing
