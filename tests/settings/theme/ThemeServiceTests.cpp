/*
 * Checks how the theme in effect is chosen, stored, applied and announced. The fixture's Start()
 * builds a new service over the same data and assets folders, so calling it again stands for a
 * restart of the game, and what one start picked reaches the next through the preference file.
 * Tests steer it through gtkTheme and the theme files, then read the outcome from the store, the
 * applier and the logger that the fixture holds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetFiles.h"
#include "engine/assets/AssetIndex.h"
#include "engine/device/DesktopDeviceInfo.h"
#include "engine/layout/ComponentRegistry.h"
#include "engine/layout/ScreenLayout.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Color.h"
#include "engine/theme/ThemeApplier.h"
#include "engine/ui/Label.h"
#include "settings/theme/FolderThemeSource.h"
#include "settings/theme/ThemeChoice.h"
#include "settings/theme/ThemeService.h"
#include "support/RecordingLogger.h"
#include "support/TempFolder.h"

namespace quendle::settings::theme {
namespace {

namespace fs = std::filesystem;
using engine::render::Color;

TEST(ThemeChoice, KeysNameTheThemesAndTheSettingCyclesThroughAll) {
    EXPECT_EQ(ThemeKey(ThemeChoice::Light), "Light");
    EXPECT_EQ(ThemeKey(ThemeChoice::Dark), "Dark");
    EXPECT_EQ(ThemeKey(ThemeChoice::HighContrast), "HighContrast");
    ThemeChoice choice = ThemeChoice::Light;
    std::vector<ThemeChoice> seen;
    // Stepping once per theme from Light must visit the themes in the order of ThemeChoices and
    // end on Light again, so a theme that is skipped or repeated shows up in seen.
    for (std::size_t i = 0; i < ThemeChoices.size(); ++i) {
        EXPECT_EQ(ThemeChoiceOfKey(ThemeKey(choice)), choice);
        seen.push_back(choice);
        choice = NextThemeChoice(choice);
    }
    EXPECT_EQ(choice, ThemeChoice::Light);
    EXPECT_EQ(seen, std::vector<ThemeChoice>(ThemeChoices.begin(), ThemeChoices.end()));
    // Keys match exactly, including case and spacing: "light" is refused although "Light" is a
    // key.
    for (const char* key : {"", "light", "High contrast", "Gallery"}) {
        EXPECT_EQ(ThemeChoiceOfKey(key), std::nullopt) << key;
    }
}

// A data folder, an assets folder with three small themes, and a desktop whose appearance the
// test sets through GTK_THEME.
class ThemeServiceTest : public ::testing::Test {
protected:
    // Each theme has its own ink, so the colour of a single label is enough to tell which theme is
    // applied. Dark and HighContrast name Light as their base and set nothing but ink.
    void SetUp() override {
        fs::create_directories(_root / "assets" / "themes");
        WriteTheme("Light", R"({"tokens": {"ink": "#111111", "surface": "#FFFFFF"}})");
        WriteTheme("Dark", R"({"base": "Light", "tokens": {"ink": "#EEEEEE"}})");
        WriteTheme("HighContrast", R"({"base": "Light", "tokens": {"ink": "#000000"}})");
    }

    void WriteTheme(const std::string& key, const std::string& text) {
        // Truncating lets a test replace a theme file written earlier, and the temporary stream
        // closes at the end of the statement, so the whole text is on disk before a service reads
        // it.
        std::ofstream(_root / "assets" / "themes" / (key + ".json"), std::ios::trunc) << text;
    }

    // A start of the game: a store over the data folder's file and a new service.
    std::unique_ptr<ThemeService> Start() {
        engine::device::DesktopDeviceOptions options;
        options.dataFolder = _root / "data";
        options.settingsReader = "";
        // Reads gtkTheme at the time of the call; an empty one is reported as an unset variable.
        // The pointer returned is into gtkTheme itself, so it holds only until that string
        // changes.
        options.getEnvironment = [this](const char* name) -> const char* {
            return name == std::string("GTK_THEME") && !gtkTheme.empty() ? gtkTheme.c_str()
                                                                         : nullptr;
        };
        auto device = std::make_shared<engine::device::DesktopDeviceInfo>(options);
        // Replaces the fixture's store, so after several starts the tests look at the newest one,
        // opened afresh from prefs.dat.
        store = std::make_shared<engine::prefs::PreferenceStore>(_root / "data" / "prefs.dat");
        auto folder = std::make_shared<engine::assets::AssetFiles>(
            engine::assets::AssetIndex::Scan(_root / "assets"));
        return std::make_unique<ThemeService>(
            store, device, std::make_shared<FolderThemeSource>(folder), applier, logger);
    }

    // Key of the theme the applier holds, or an empty string before the first theme is applied.
    std::string Applied() const { return applier->Current() ? applier->Current()->Key() : ""; }

    // Must be declared before _root, which is initialized from its path.
    tests::TempFolder _folder;
    fs::path _root = _folder.Path();
    std::string gtkTheme;
    std::shared_ptr<engine::prefs::PreferenceStore> store;
    std::shared_ptr<engine::theme::ThemeApplier> applier =
        std::make_shared<engine::theme::ThemeApplier>();
    std::shared_ptr<tests::RecordingLogger> logger = std::make_shared<tests::RecordingLogger>();
};

TEST_F(ThemeServiceTest, AFirstStartFollowsTheDesktopWithoutStoringIt) {
    for (const auto& [desktop, expected] :
         {std::pair{"", ThemeChoice::Light}, std::pair{"Adwaita", ThemeChoice::Light},
          std::pair{"Adwaita:dark", ThemeChoice::Dark}}) {
        SCOPED_TRACE(desktop);
        gtkTheme = desktop;
        auto service = Start();
        EXPECT_EQ(service->Current(), expected);
        // Applying the theme that follows the desktop must leave the preference unset; otherwise
        // the first start would fix the choice and later desktop changes would be ignored.
        service->ApplyCurrent();
        EXPECT_EQ(Applied(), ThemeKey(expected));
        EXPECT_FALSE(store->HasKey(ThemeService::ThemePreferenceKey));
        EXPECT_EQ(ThemeService::StoredChoice(*store), std::nullopt);
    }
}

TEST_F(ThemeServiceTest, AStoredPickWinsOverTheDesktopAtEveryStart) {
    gtkTheme = "Adwaita:dark";
    Start()->Set(ThemeChoice::Light);  // picked while the desktop is dark: kept as picked
    gtkTheme = "Adwaita";
    Start()->Set(ThemeChoice::HighContrast);
    for (const char* desktop : {"Adwaita:dark", "Adwaita"}) {
        gtkTheme = desktop;
        auto service = Start();
        EXPECT_EQ(service->Current(), ThemeChoice::HighContrast) << desktop;
    }
    // Light is picked against a dark desktop, so the Light read at the next start can only come
    // from the store.
    gtkTheme = "Adwaita:dark";
    Start()->Set(ThemeChoice::Light);
    EXPECT_EQ(Start()->Current(), ThemeChoice::Light);
    EXPECT_EQ(store->GetString(ThemeService::ThemePreferenceKey), "Light");
    EXPECT_EQ(ThemeService::StoredChoice(*store), ThemeChoice::Light);
}

TEST_F(ThemeServiceTest, AStoredTextThatNamesNoThemeLeavesItToTheDesktop) {
    gtkTheme = "Adwaita:dark";
    // Called for the store it leaves in the fixture; the service itself is dropped at once.
    Start();
    (void)store->SetString(ThemeService::ThemePreferenceKey, "Sepia");
    EXPECT_EQ(ThemeService::StoredChoice(*store), std::nullopt);
    // Dark, not Light, shows that the unknown text was passed over in favour of the desktop.
    EXPECT_EQ(Start()->Current(), ThemeChoice::Dark);
}

TEST_F(ThemeServiceTest, SetRecoloursLiveNodesAtOnceAndTellsOnlyOfChanges) {
    auto service = Start();
    // A theme has to be in the applier before the row is parsed and built, so that $ink has a
    // colour to resolve to.
    service->ApplyCurrent();
    engine::layout::LayoutContext context;
    context.theme = applier.get();
    const auto layout = engine::layout::ScreenLayout::Parse(
        "Row", R"({"components": [{"type": "Label", "text": "Theme", "color": "$ink"}]})",
        engine::layout::ComponentRegistry::Global(), context);
    const auto tree = layout->Build();
    auto* label = tree->GetComponent<engine::ui::Label>();
    ASSERT_NE(label, nullptr);
    // The theme file gives ink as RGB, while FromHex takes RGBA: #111111 is compared as
    // 0x111111FF, fully opaque.
    EXPECT_EQ(label->GetColor(), Color::FromHex(0x111111FF));

    std::vector<ThemeChoice> told;
    // The handler checks the order from inside the event: the applier must already hold the new
    // theme when subscribers are told.
    const auto subscription = service->ThemeChanged().SubscribeScoped([&](ThemeChoice choice) {
        told.push_back(choice);
        EXPECT_EQ(Applied(), ThemeKey(choice)) << "screens first, then the event";
    });
    service->Set(ThemeChoice::Dark);
    EXPECT_EQ(label->GetColor(), Color::FromHex(0xEEEEEEFF));
    // Picking the theme already in effect is not announced, so three calls to Set leave two
    // entries in told.
    service->Set(ThemeChoice::Dark);
    service->Set(ThemeChoice::HighContrast);
    EXPECT_EQ(label->GetColor(), Color::FromHex(0x000000FF));
    EXPECT_EQ(told, (std::vector{ThemeChoice::Dark, ThemeChoice::HighContrast}));
    EXPECT_EQ(service->Current(), ThemeChoice::HighContrast);
}

TEST_F(ThemeServiceTest, AThemeThatCannotBeReadChangesNothing) {
    auto service = Start();
    service->ApplyCurrent();
    // "black" is not a hex colour, so loading this theme fails. Set must then leave the choice,
    // the applied theme and the store as they were, raise no event, and log one line that names
    // the theme.
    WriteTheme("HighContrast", R"({"base": "Light", "tokens": {"ink": "black"}})");
    bool told = false;
    const auto subscription =
        service->ThemeChanged().SubscribeScoped([&](ThemeChoice) { told = true; });
    service->Set(ThemeChoice::HighContrast);
    EXPECT_EQ(service->Current(), ThemeChoice::Light);
    EXPECT_EQ(Applied(), "Light");
    EXPECT_FALSE(store->HasKey(ThemeService::ThemePreferenceKey));
    EXPECT_FALSE(told);
    const auto lines = logger->Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].Text().find("HighContrast"), std::string::npos) << lines[0].Text();

    // Stored, then damaged: the next start shows the default theme and says so.
    WriteTheme("HighContrast", R"({"base": "Light", "tokens": {"ink": "#000000"}})");
    // The repaired file is read again at this pick: the earlier failure is not remembered.
    service->Set(ThemeChoice::HighContrast);
    fs::remove(_root / "assets" / "themes" / "HighContrast.json");
    // Replaced before Start(), which hands the applier to the new service, so that service begins
    // with no theme applied.
    applier = std::make_shared<engine::theme::ThemeApplier>();  // a new process
    auto restarted = Start();
    // The stored choice is reported before its file is needed; only ApplyCurrent finds the file
    // gone and falls back to Light. The logger is kept across the restart, so its two lines are
    // the earlier failure and this one.
    EXPECT_EQ(restarted->Current(), ThemeChoice::HighContrast);
    restarted->ApplyCurrent();
    EXPECT_EQ(restarted->Current(), ThemeChoice::Light);
    EXPECT_EQ(logger->Lines().size(), 2u);
}

}  // namespace
}  // namespace quendle::settings::theme
