/*
 * Checks, with real files in a temporary folder, how files become keys, how loads by key are
 * shared, failed and released, and where the assets folder is looked for. The catalogue lists the
 * folder when it is built, so a test adds its files before its first use of Catalog(). Loads move
 * on when the fixture's manual clock runs a frame: a test starts a load, looks at the waiting
 * handle, runs a frame and then reads the result or the error. A held handle goes back through
 * Release to the catalogue that gave it out.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/AssetIndex.h"
#include "engine/assets/AssetLoadError.h"
#include "engine/assets/AssetTraits.h"
#include "engine/assets/AssetsDirectory.h"
#include "engine/assets/TextAsset.h"
#include "engine/async/OperationCanceledException.h"
#include "support/AsyncTestFixture.h"
#include "support/TempFolder.h"

namespace quendle::engine::assets {
namespace {

using async::testing::MessageOf;

struct Difficulty {
    int level = 0;
};

// The parser reports a fault by throwing, and the catalogue puts that text into the load's error;
// the test of failed loads looks for the "$.level" part.
AssetType DifficultyType() {
    return ConfigAssetType<Difficulty>(
        [](const nlohmann::ordered_json& json) {
            // contains has to come before the lookup, because operator[] on a const json object
            // must not be given a missing key. A string such as "three" and a fraction such as 3.5
            // are both turned down by the integer check.
            if (!json.is_object() || !json.contains("level") ||
                !json["level"].is_number_integer()) {
                throw std::runtime_error("$.level: an integer is required");
            }
            return Difficulty{json["level"].get<int>()};
        },
        "Difficulty");
}

// Gives each test a fresh folder with one or more assets of several kinds, on top of the clock
// that the async fixture provides.
class AssetCatalogTest : public async::testing::AsyncTest {
protected:
    void SetUp() override {
        AsyncTest::SetUp();
        folder.Write("Levels.json", R"({"levels": ["1,2,3"]})");
        folder.Write("Notes.txt", "plain words");
        folder.Write("layouts/MainMenu.json", R"({"name": "MainMenu"})");
        folder.Write("configs/Hard.json", R"({"level": 3})");
        // Valid JSON of the wrong shape, so it gets as far as the Difficulty parser; NotJson.json
        // is cut short and fails before that.
        folder.Write("configs/Broken.json", R"({"level": "three"})");
        folder.Write("configs/NotJson.json", R"({"level": )");
    }

    // Builds the catalogue on the first call and returns the same one afterwards, until
    // DestroyCatalog drops it. Files written later than that first call are not in its listing,
    // though the content of a listed file may still change before it is read.
    AssetCatalog& Catalog() {
        if (!_catalog) {
            _catalog = std::make_unique<AssetCatalog>(folder.Path());
        }
        return *_catalog;
    }
    void DestroyCatalog() { _catalog.reset(); }

    tests::TempFolder folder;

private:
    // Declared after folder, so it is destroyed first, while the files still exist.
    std::unique_ptr<AssetCatalog> _catalog;
};

// A key is the file name without its folder and extension, and the folder decides the kind: the
// top level gives Text, layouts/ gives Layout, configs/ gives Config and themes/ gives Theme.
TEST_F(AssetCatalogTest, TheFolderLayoutDecidesTheKeysAndTheirKinds) {
    folder.Write("README.md", "not an asset");
    folder.Write(".hidden.json", "{}");
    folder.Write("fonts/Inter.json", "{}");  // other folders hold no assets
    folder.Write("themes/Light.json", "{}");
    const AssetIndex index = AssetIndex::Scan(folder.Path());
    // Keys come back sorted by character code, which puts "NotJson" before "Notes" because 'J' is
    // less than 'e'. The .md file, the dot file and the one under fonts/ are left out.
    EXPECT_EQ(index.Keys(), (std::vector<std::string>{"Broken", "Hard", "Levels", "Light",
                                                      "MainMenu", "NotJson", "Notes"}));
    struct Case {
        const char* key;
        AssetKind kind;
        const char* relative;
    };
    for (const Case& c : {Case{"Levels", AssetKind::Text, "Levels.json"},
                          Case{"Notes", AssetKind::Text, "Notes.txt"},
                          Case{"MainMenu", AssetKind::Layout, "layouts/MainMenu.json"},
                          Case{"Hard", AssetKind::Config, "configs/Hard.json"},
                          Case{"Light", AssetKind::Theme, "themes/Light.json"}}) {
        const AssetIndex::Entry* entry = index.Find(c.key);
        // Stops the test here, as the lines below read through the pointer.
        ASSERT_NE(entry, nullptr) << c.key;
        EXPECT_EQ(entry->kind, c.kind) << c.key;
        EXPECT_EQ(entry->relativePath, c.relative);
        EXPECT_TRUE(std::filesystem::exists(entry->path));
    }
    EXPECT_EQ(index.Find("README"), nullptr);
    EXPECT_EQ(index.Find("Inter"), nullptr);
}

// Scan throws when two files share a key, so getting past this call already shows that the keys
// are unique; the lookups then show that the real folder was read. QUENDLE_SOURCE_DIR is a macro
// set at build time here, not the environment variable of the same name.
TEST(ShippedAssetsTest, TheGamesAssetsFolderUsesEachKeyOnce) {
    const AssetIndex index = AssetIndex::Scan(std::filesystem::path(QUENDLE_SOURCE_DIR) / "assets");
    ASSERT_NE(index.Find("Levels"), nullptr);
    EXPECT_EQ(index.Find("Levels")->kind, AssetKind::Text);
    ASSERT_NE(index.Find("Gallery"), nullptr);
    EXPECT_EQ(index.Find("Gallery")->kind, AssetKind::Layout);
}

TEST_F(AssetCatalogTest, AFolderThatIsMissingOrUsesAKeyTwiceIsAConfigurationFault) {
    EXPECT_THROW(AssetIndex::Scan(folder.Path() / "nowhere"), std::invalid_argument);
    // Clashes with the Levels.json at the top level: keys are unique across folders, not just
    // within one.
    folder.Write("layouts/Levels.json", "{}");
    try {
        AssetIndex::Scan(folder.Path());
        FAIL() << "a key used twice was accepted";
    } catch (const std::invalid_argument& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("\"Levels\""), std::string::npos) << message;
        EXPECT_NE(message.find("layouts/Levels.json"), std::string::npos) << message;
        // The leading space matters: "layouts/Levels.json" also contains "Levels.json", but after
        // a slash, so this matches the top-level file alone.
        EXPECT_NE(message.find(" Levels.json"), std::string::npos) << message;
    }
}

TEST_F(AssetCatalogTest, ALoadEndsOnALaterFrameNeverInsideTheCall) {
    AssetHandle handle = Catalog().Load("Levels", AssetTypeOf<TextAsset>());
    EXPECT_EQ(handle.Status(), AssetLoadStatus::Loading);
    EXPECT_EQ(handle.Result<TextAsset>(), nullptr);
    // Taken while the load is still running, to show that a waiter is completed by the frame
    // itself.
    async::Task<void> waited = handle.Wait();
    EXPECT_FALSE(waited.IsCompleted());

    clock->Frame();
    EXPECT_TRUE(waited.IsCompletedSuccessfully());
    ASSERT_EQ(handle.Status(), AssetLoadStatus::Succeeded);
    ASSERT_NE(handle.Result<TextAsset>(), nullptr);
    EXPECT_EQ(handle.Result<TextAsset>()->Text(), R"({"levels": ["1,2,3"]})");
    EXPECT_EQ(handle.Result<Difficulty>(), nullptr) << "a result is handed out only as its type";
    Catalog().Release(handle);

    // Failures are asynchronous too.
    AssetHandle unknown = Catalog().Load("Nope", AssetTypeOf<TextAsset>());
    // Even an unknown key starts as Loading, so callers have one path for failure: wait, then look
    // at the status.
    EXPECT_EQ(unknown.Status(), AssetLoadStatus::Loading);
    clock->Frame();
    EXPECT_EQ(unknown.Status(), AssetLoadStatus::Failed);
    Catalog().Release(unknown);
}

TEST_F(AssetCatalogTest, LoadsOfAHeldKeyShareOneReadAndTheLastReleaseFreesTheAsset) {
    AssetHandle first = Catalog().Load("Hard", DifficultyType());
    // Joins the load that is still under way; the third one below joins it after it has ended.
    AssetHandle second = Catalog().Load("Hard", DifficultyType());
    clock->Frame();
    AssetHandle third = Catalog().Load("Hard", DifficultyType());  // loaded already: joins
    EXPECT_TRUE(third.IsDone()) << "joining a finished load needs no frame";
    EXPECT_EQ(Catalog().FileReads(), 1U);
    ASSERT_NE(first.Result<Difficulty>(), nullptr);
    EXPECT_EQ(first.Result<Difficulty>()->level, 3);
    // Equal pointers mean one shared object, not equal copies.
    EXPECT_EQ(first.UntypedResult(), second.UntypedResult());
    EXPECT_EQ(first.UntypedResult(), third.UntypedResult());

    // Watches the asset without keeping it alive. A shared_ptr held here would stop expired() from
    // ever becoming true.
    std::weak_ptr<const void> asset = first.UntypedResult();
    Catalog().Release(first);
    Catalog().Release(second);
    EXPECT_FALSE(first.IsValid());
    EXPECT_EQ(first.Result<Difficulty>(), nullptr) << "a released handle reads as empty";
    EXPECT_FALSE(asset.expired()) << "still held by the third load";
    EXPECT_EQ(Catalog().HeldCount(), 1U);
    Catalog().Release(third);
    EXPECT_TRUE(asset.expired()) << "the last release frees the parsed asset";
    EXPECT_EQ(Catalog().HeldCount(), 0U);

    AssetHandle again = Catalog().Load("Hard", DifficultyType());
    clock->Frame();
    // The count runs on over the catalogue's life: one read for the three joined loads and one for
    // this.
    EXPECT_EQ(Catalog().FileReads(), 2U) << "a freed asset is read anew";
    Catalog().Release(again);
}

TEST_F(AssetCatalogTest, AFailedLoadNamesTheKeyAndTheFault) {
    folder.Write("configs/Gone.json", R"({"level": 1})");
    // Builds the catalogue now, while Gone.json exists. Without this call the folder would first
    // be listed inside the loop, after the removal, and "Gone" would fail as an unknown key
    // instead of an unreadable file.
    Catalog();
    folder.Remove("configs/Gone.json");  // listed, then deleted
    struct Case {
        const char* key;
        AssetType type;
        std::vector<std::string> expected;
    };
    // One row for each stage that can fail: finding the key, matching its kind, checking the
    // shape, parsing the JSON and reading the file. Where a file is known, the message gives its
    // relative path after the key.
    const std::vector<Case> cases = {
        {"Nope", AssetTypeOf<TextAsset>(), {"asset \"Nope\"", "no such key"}},
        {"MainMenu",
         AssetTypeOf<TextAsset>(),
         {"asset \"MainMenu\" (layouts/MainMenu.json)", "is a screen layout, not a text asset"}},
        {"Broken", DifficultyType(), {"asset \"Broken\" (configs/Broken.json)", "$.level"}},
        {"NotJson", DifficultyType(), {"asset \"NotJson\"", "not valid JSON"}},
        {"Gone", DifficultyType(), {"asset \"Gone\" (configs/Gone.json)", "cannot read"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        AssetHandle handle = Catalog().Load(c.key, c.type);
        clock->Frame();
        // Guards the rethrow below, which needs a non-null exception pointer.
        ASSERT_EQ(handle.Status(), AssetLoadStatus::Failed);
        try {
            // An exception of another type is not caught here and fails the test.
            std::rethrow_exception(handle.Error());
        } catch (const AssetLoadError& e) {
            EXPECT_EQ(e.Key(), c.key);
            for (const auto& part : c.expected) {
                EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
            }
        }
        EXPECT_EQ(handle.UntypedResult(), nullptr);
        Catalog().Release(handle);
    }
    EXPECT_EQ(Catalog().HeldCount(), 0U);
}

TEST_F(AssetCatalogTest, AFailedLoadIsNotJoinedSoTheNextLoadTriesAgain) {
    // This handle is kept until the end, so the retry is made while the failed load has not been
    // released.
    AssetHandle failed = Catalog().Load("Broken", DifficultyType());
    clock->Frame();
    ASSERT_EQ(failed.Status(), AssetLoadStatus::Failed);
    folder.Write("configs/Broken.json", R"({"level": 5})");  // mended
    AssetHandle retried = Catalog().Load("Broken", DifficultyType());
    // Joining a finished load would be done at once, as the test of shared loads shows; Loading
    // means that a new read has begun.
    EXPECT_EQ(retried.Status(), AssetLoadStatus::Loading);
    clock->Frame();
    ASSERT_NE(retried.Result<Difficulty>(), nullptr);
    EXPECT_EQ(retried.Result<Difficulty>()->level, 5);
    Catalog().Release(failed);  // releases nothing of the new load
    EXPECT_EQ(Catalog().HeldCount(), 1U);
    Catalog().Release(retried);
    EXPECT_EQ(Catalog().HeldCount(), 0U);
}

TEST_F(AssetCatalogTest, ReleasingWrongIsAProgrammingFault) {
    AssetHandle empty;
    EXPECT_THROW(Catalog().Release(empty), std::logic_error);
    AssetHandle handle = Catalog().Load("Levels", AssetTypeOf<TextAsset>());
    // Copied before the release, because Release empties the handle it is given and so the copy is
    // needed to try a second time.
    AssetHandle copy = handle;
    Catalog().Release(handle);
    EXPECT_THROW(Catalog().Release(copy), std::logic_error) << "copies share one release";

    AssetCatalog other(folder.Path());
    // Same folder and same key, so what makes Catalog() refuse this handle is the catalogue it
    // came from. The refusal leaves it usable: its owner still takes it back below.
    AssetHandle foreign = other.Load("Levels", AssetTypeOf<TextAsset>());
    EXPECT_THROW(Catalog().Release(foreign), std::logic_error);
    other.Release(foreign);
}

TEST_F(AssetCatalogTest, ALoadReleasedBeforeItEndsKeepsNothing) {
    AssetHandle handle = Catalog().Load("Levels", AssetTypeOf<TextAsset>());
    // Keeps a view of the load after Release has emptied the other handle.
    AssetHandle copy = handle;
    Catalog().Release(handle);
    EXPECT_EQ(Catalog().HeldCount(), 0U);
    // Gives the abandoned load its chance to finish; it must not deliver a result now.
    clock->Frame();
    EXPECT_EQ(copy.UntypedResult(), nullptr);
}

TEST_F(AssetCatalogTest, DestroyingTheCatalogueFailsTheLoadsStillWaiting) {
    AssetHandle handle = Catalog().Load("Levels", AssetTypeOf<TextAsset>());
    async::Task<void> waited = handle.Wait();
    DestroyCatalog();
    // Wait tells that the load has ended, not that it went well, so it completes without an error
    // here; the cancellation is found in the handle's Status and Error.
    EXPECT_TRUE(waited.IsCompletedSuccessfully());
    EXPECT_EQ(handle.Status(), AssetLoadStatus::Failed);
    EXPECT_THROW(std::rethrow_exception(handle.Error()), async::OperationCanceledException);
    // Runs a frame after the catalogue is gone, so that work left in the scheduler would show up
    // if it still reached for it.
    clock->Frame();
}

// Candidates are added from step to step while the earlier ones stay in place, so each check also
// proves precedence: the folder given, then assets/ beside the program, then share/ under its
// prefix, then the environment variable, then the source tree known at build time.
TEST_F(AssetCatalogTest,
       TheAssetsFolderIsTheOneGivenOrFoundBesideTheProgramUnderItsPrefixOrInTheSourceTree) {
    // Given explicitly: it must exist.
    EXPECT_EQ(AssetsDirectory::Locate(folder.Path()), folder.Path());
    EXPECT_THROW(AssetsDirectory::Locate(folder.Path() / "missing"), std::invalid_argument);

    const char* saved = std::getenv("QUENDLE_SOURCE_DIR");
    // Copied at once, since setenv may invalidate the text that getenv returned; later on saved is
    // just compared with null.
    const std::string previous = saved != nullptr ? saved : "";
    folder.Write("source/assets/Levels.json", "{}");
    ::setenv("QUENDLE_SOURCE_DIR", (folder.Path() / "source").c_str(), 1);

    // Installed under a prefix: PREFIX/share/magic-squares for PREFIX/bin/magic-squares, ahead of
    // the source tree; a folder given on the command line still wins.
    folder.Write("usr/share/magic-squares/Levels.json", "{}");
    // No such file is written: the search works from the path alone. Its prefix is usr, the parent
    // of bin.
    const auto installed = folder.Path() / "usr" / "bin" / "magic-squares";
    EXPECT_EQ(AssetsDirectory::Locate(std::nullopt, installed),
              folder.Path() / "usr" / "share" / "magic-squares");
    EXPECT_EQ(AssetsDirectory::Locate(folder.Path() / "source" / "assets", installed),
              folder.Path() / "source" / "assets");
    // Only the program's own prefix counts, not a share/ folder beside the program.
    folder.Write("usr/bin/share/magic-squares/Levels.json", "{}");
    EXPECT_EQ(AssetsDirectory::Locate(std::nullopt, installed),
              folder.Path() / "usr" / "share" / "magic-squares");

    // Unpacked into one folder: assets/ beside the executable comes first.
    folder.Write("usr/bin/assets/Levels.json", "{}");
    // The share/ folder from above still exists, so this shows which of the two wins.
    EXPECT_EQ(AssetsDirectory::Locate(std::nullopt, installed),
              folder.Path() / "usr" / "bin" / "assets");

    // Build tree: $QUENDLE_SOURCE_DIR/assets (ctest sets it), else the source tree built from.
    EXPECT_EQ(AssetsDirectory::Locate(std::nullopt, folder.Path() / "elsewhere" / "game"),
              folder.Path() / "source" / "assets");
    ::unsetenv("QUENDLE_SOURCE_DIR");
    // With the variable gone, the build-time macro is what remains.
    EXPECT_EQ(AssetsDirectory::Locate(std::nullopt, folder.Path() / "elsewhere" / "game"),
              std::filesystem::path(QUENDLE_SOURCE_DIR) / "assets");
    // Puts back the caller's value for later tests; if there was none, the variable stays unset.
    if (saved != nullptr) {
        ::setenv("QUENDLE_SOURCE_DIR", previous.c_str(), 1);
    }
}

}  // namespace
}  // namespace quendle::engine::assets
