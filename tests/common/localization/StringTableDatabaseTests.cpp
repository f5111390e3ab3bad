#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "common/asset_provider/IAssetProvider.h"
#include "common/localization/LocalizationEntry.h"
#include "common/localization/LocalizationEntryExtensions.h"
#include "common/localization/StringTableDatabase.h"
#include "engine/assets/AssetLoadError.h"
#include "engine/assets/TextAsset.h"
#include "engine/async/NextFrame.h"
#include "engine/device/DesktopDeviceInfo.h"
#include "support/AsyncTestFixture.h"
#include "support/RecordingLogger.h"
#include "support/TempFolder.h"

namespace quendle::common::localization {
namespace {

using engine::async::CancellationToken;
using engine::async::Task;

/// Text assets from a map, each load completing on the next frame as the catalogue's do.
class MapAssetProvider final : public asset_provider::IAssetProvider {
public:
    std::map<std::string, std::string> texts;
    std::map<std::string, int> loads;

    Task<std::shared_ptr<const void>> LoadUntyped(std::string address, engine::assets::AssetType,
                                                  CancellationToken token) override {
        // Counted before the wait, so loads that later fail or are still pending are included.
        ++loads[address];
        // The address is a by-value parameter, so the coroutine keeps its own copy across this
        // suspension. The map is read only after resuming.
        co_await engine::async::NextFrame(token);
        const auto it = texts.find(address);
        if (it == texts.end()) {
            throw engine::assets::AssetLoadError(address, "asset \"" + address + "\": unknown key");
        }
        co_return std::make_shared<const engine::assets::TextAsset>(it->second);
    }
    void Dispose() override {}
};

class StringTableDatabaseTest : public engine::async::testing::AsyncTest {
protected:
    tests::TempFolder folder;
    std::shared_ptr<MapAssetProvider> assets = std::make_shared<MapAssetProvider>();
    std::shared_ptr<tests::RecordingLogger> logger = std::make_shared<tests::RecordingLogger>();

    std::shared_ptr<StringTableDatabase> DatabaseIn(const char* lang) {
        engine::device::DesktopDeviceOptions options;
        options.applicationName = "l10n-test";
        options.dataFolder = folder.Path() / "data";
        std::string language = lang;
        options.getEnvironment = [language](const char* name) -> const char* {
            return std::string(name) == "LANG" ? language.c_str() : nullptr;
        };
        // The options (and the language text the lambda holds) live in the device.
        device = std::make_shared<engine::device::DesktopDeviceInfo>(std::move(options));
        return std::make_shared<StringTableDatabase>(assets, device, logger);
    }

    // Gives the task at most ten frames, so a lookup that never finishes fails the test instead of
    // hanging it. The result is read only from a completed task.
    std::string Lookup(Task<std::string> lookup) {
        for (int frame = 0; frame < 10 && !lookup.IsCompleted(); ++frame) {
            clock->Frame();
        }
        EXPECT_TRUE(lookup.IsCompleted());
        return lookup.IsCompleted() ? lookup.GetResult() : std::string("<pending>");
    }

    std::shared_ptr<engine::device::DesktopDeviceInfo> device;
};

TEST_F(StringTableDatabaseTest, FindsTheSystemLanguageFirstThenEnglishThenTheKey) {
    assets->texts["Strings.English"] = R"({"StartLevel": "START", "ContinueLevel": "CONTINUE"})";
    assets->texts["Strings.German"] = R"({"StartLevel": "STARTEN"})";
    // German has "StartLevel" but lacks "ContinueLevel", which therefore comes from English.
    // "Nowhere" is in neither table and comes back as the key.
    auto database = DatabaseIn("de_DE.UTF-8");

    EXPECT_EQ(Lookup(LocalizationEntryExtensions::GetLocalizedString(*database, "StartLevel")),
              "STARTEN");
    EXPECT_EQ(Lookup(LocalizationEntryExtensions::GetLocalizedString(*database, "ContinueLevel")),
              "CONTINUE");
    EXPECT_EQ(Lookup(LocalizationEntryExtensions::GetLocalizedString(*database, "Nowhere")),
              "Nowhere");
    EXPECT_EQ(assets->loads["Strings.German"], 1) << "a table is loaded once";
}

TEST_F(StringTableDatabaseTest, ALanguageWithoutATableOrAMalformedTableFallsBack) {
    assets->texts["Strings.English"] = R"({"StartLevel": "START"})";
    assets->texts["Strings.French"] = "not json";
    // No Japanese table is in the map, so that load throws AssetLoadError, while the French one
    // loads but does not parse. Both lookups must still reach the English text.
    EXPECT_EQ(Lookup(DatabaseIn("ja_JP")->GetLocalizedString("StartLevel", {})), "START");
    EXPECT_EQ(Lookup(DatabaseIn("fr_FR")->GetLocalizedString("StartLevel", {})), "START");
}

TEST_F(StringTableDatabaseTest, AnEntryNamesItsOwnTable) {
    assets->texts["Menu.English"] = R"({"StartLevel": "PLAY"})";
    assets->texts["Strings.English"] = R"({"StartLevel": "START"})";
    const LocalizationEntry entry("Menu", "StartLevel");
    // Both tables hold the key, so "PLAY" proves that the entry's table was used. The temporary
    // database lives until the end of the full expression, which is after Lookup has finished the
    // task.
    EXPECT_EQ(Lookup(LocalizationEntryExtensions::GetLocalizedString(*DatabaseIn("en_GB"), entry)),
              "PLAY");
}

}  // namespace
}  // namespace quendle::common::localization
