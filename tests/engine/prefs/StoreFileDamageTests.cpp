#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"
#include "support/TempFolder.h"

// Every damage a store file can take on disk, over the real format: whatever is damaged, opening
// the store detects it (moves the file aside with a warning) and never reads the damaged bytes
// as values.

namespace quendle::engine::prefs {
namespace {

namespace fs = std::filesystem;

class StoreFileDamageTest : public ::testing::Test {
protected:
    void SetUp() override {
        PreferenceStore store(_file, Quiet());
        ASSERT_TRUE(store.SetString("UserData", R"({"NumberOfNextLevel":12})"));
        ASSERT_TRUE(store.SetInt("SessionCountKey", 7));
        std::ifstream in(_file, std::ios::binary);
        _good.assign(std::istreambuf_iterator<char>(in), {});
        ASSERT_FALSE(_good.empty());
    }
    static diagnostics::WarningSink Quiet() {
        return diagnostics::WarningSink([](std::string_view) {});
    }

    // Puts `bytes` in place of the store file and reports whether opening took it as damage:
    // the store starts empty and the bytes are moved aside with a warning.
    ::testing::AssertionResult DetectedAsDamage(const std::string& bytes) {
        fs::remove_all(_folder);
        fs::create_directory(_folder);
        std::ofstream(_file, std::ios::binary) << bytes;
        std::vector<std::string> warnings;
        PreferenceStore store(_file, diagnostics::WarningSink([&](std::string_view line) {
                                  warnings.emplace_back(line);
                              }));
        if (store.HasKey("UserData") || store.HasKey("SessionCountKey")) {
            return ::testing::AssertionFailure()
                   << "read as data: UserData = \"" << store.GetString("UserData") << "\"";
        }
        if (warnings.size() != 1 || warnings[0].find("moved it to") == std::string::npos) {
            return ::testing::AssertionFailure() << "not reported as damage";
        }
        if (fs::exists(_file)) {
            return ::testing::AssertionFailure() << "the damaged file was left in place";
        }
        return ::testing::AssertionSuccess();
    }

    tests::TempFolder _temp;
    const fs::path _folder = _temp.Path();
    const fs::path _file = _folder / "preferences.dat";
    std::string _good;
};

TEST_F(StoreFileDamageTest, EveryTruncationIsDetected) {
    for (std::size_t length = 0; length < _good.size(); ++length) {
        EXPECT_TRUE(DetectedAsDamage(_good.substr(0, length))) << "truncated to " << length;
    }
}

TEST_F(StoreFileDamageTest, FilesOfZerosAreDetected) {
    for (const std::size_t length : {std::size_t{1}, std::size_t{512}, _good.size()}) {
        EXPECT_TRUE(DetectedAsDamage(std::string(length, '\0'))) << length << " NUL bytes";
    }
    // A zeroed block in the middle (a page that never reached the disk).
    std::string holed = _good;
    std::fill(holed.begin() + static_cast<long>(holed.size() / 3),
              holed.begin() + static_cast<long>(holed.size() / 3 * 2), '\0');
    EXPECT_TRUE(DetectedAsDamage(holed));
}

TEST_F(StoreFileDamageTest, EveryFlippedBitIsDetected) {
    for (std::size_t at = 0; at < _good.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string flipped = _good;
            flipped[at] = static_cast<char>(flipped[at] ^ (1 << bit));
            EXPECT_TRUE(DetectedAsDamage(flipped))
                << "bit " << bit << " of byte " << at << " ('" << _good[at] << "')";
        }
    }
}

}  // namespace
}  // namespace quendle::engine::prefs
