/*
 * Tests an asset provider that keeps one catalogue handle per key and shares its load among all
 * requests for that key. A request goes through LoadAsset to the catalogue, here a wrapper that
 * counts loads and releases, and a new load ends on a later frame, which the tests trigger with
 * clock->Frame(). Dispose gives the handles back, but only on the next frame, so tests run one
 * more frame before they count releases. The fixture writes real files into a temporary folder for
 * the real catalogue to read.
 */
#include <gtest/gtest.h>

#include <boost/describe/class.hpp>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/asset_provider/CatalogAssetProvider.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/assets/AssetLoadError.h"
#include "engine/assets/TextAsset.h"
#include "engine/async/CancellationSource.h"
#include "engine/container/DiContainer.h"
#include "support/AsyncTestFixture.h"
#include "support/TempFolder.h"

namespace quendle::common::asset_provider {

/// A configuration record read by field JSON.
struct GeneralConfig {
    // Stays 30 when the JSON has no such member; the test file overrides it with 45.
    int interstitialCooldown = 30;
    std::string privacyPolicyUrl;
};
// Makes the member names known to code that reads the record field by field, so a new field has to
// be listed here as well.
BOOST_DESCRIBE_STRUCT(GeneralConfig, (), (interstitialCooldown, privacyPolicyUrl))

/// A stand-in for a screen: a layout file read as its raw text.
struct FakeScreen {
    std::string text;
};

}  // namespace quendle::common::asset_provider

namespace quendle::engine::assets {
// The specialisation has to be declared before the first LoadAsset<FakeScreen> below, which would
// otherwise use the general template.
template <>
struct AssetTraits<common::asset_provider::FakeScreen> {
    static AssetType Type() {
        return AssetType::Make<common::asset_provider::FakeScreen>(
            AssetKind::Layout, "FakeScreen", [](const AssetSource& source) {
                return common::asset_provider::FakeScreen{source.text};
            });
    }
};
}  // namespace quendle::engine::assets

namespace quendle::common::asset_provider {
namespace {

using engine::assets::AssetHandle;
using engine::assets::AssetLoadError;
using engine::assets::AssetType;
using engine::assets::TextAsset;
using engine::async::Task;
using engine::async::testing::MessageOf;

/// The real catalogue, counting what the providers ask of it.
class CountingCatalog final : public engine::assets::IAssetCatalog {
public:
    // Wraps a real catalogue instead of imitating it, so file reads and held assets can be checked
    // through Inner() next to the counts kept here.
    explicit CountingCatalog(const std::filesystem::path& folder) : _inner(folder) {}

    AssetHandle Load(const std::string& key, const AssetType& type) override {
        ++loads[key];
        return _inner.Load(key, type);
    }
    void Release(AssetHandle& handle) override {
        // Counted before the possible throw, so the map shows attempts; a failing release never
        // reaches the real catalogue.
        ++releases[handle.Key()];
        if (failReleases) {
            throw std::runtime_error("release of \"" + handle.Key() + "\" broke");
        }
        _inner.Release(handle);
    }

    engine::assets::AssetCatalog& Inner() { return _inner; }

    std::map<std::string, int> loads;
    std::map<std::string, int> releases;
    bool failReleases = false;

private:
    engine::assets::AssetCatalog _inner;
};

class CatalogAssetProviderTest : public engine::async::testing::AsyncTest {
protected:
    void SetUp() override {
        AsyncTest::SetUp();
        // Assets are asked for by file name without folder or extension: layouts/MainMenu.json has
        // the key "MainMenu". BrokenConfig holds text where GeneralConfig has an int, so that its
        // load fails.
        folder.Write("layouts/MainMenu.json", R"({"name": "MainMenu"})");
        folder.Write("layouts/CoreGameScreen.json", R"({"name": "CoreGameScreen"})");
        folder.Write("Levels.json", R"({"levels": []})");
        folder.Write("configs/DefaultGeneralConfig.json", R"({"interstitialCooldown": 45})");
        folder.Write("configs/BrokenConfig.json", R"({"interstitialCooldown": "soon"})");
        catalog = std::make_shared<CountingCatalog>(folder.Path());
    }

    void TearDown() override {
        // Drops the fixture's reference before the base class takes its own parts down.
        catalog.reset();
        AsyncTest::TearDown();
    }

    tests::TempFolder folder;
    std::shared_ptr<CountingCatalog> catalog;
};

TEST_F(CatalogAssetProviderTest, TwoRequestsOfOneKeyDuringItsLoadShareOneCatalogueLoad) {
    CatalogAssetProvider provider(catalog);
    Task<std::shared_ptr<const FakeScreen>> first = provider.LoadAsset<FakeScreen>("MainMenu");
    // Made before any frame has run, so it joins the load in progress and does not ask the
    // catalogue again.
    Task<std::shared_ptr<const FakeScreen>> second = provider.LoadAsset<FakeScreen>("MainMenu");
    EXPECT_FALSE(first.IsCompleted()) << "a load completes on a later frame";
    EXPECT_FALSE(second.IsCompleted());
    clock->Frame();
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    ASSERT_TRUE(second.IsCompletedSuccessfully());
    ASSERT_NE(first.GetResult(), nullptr);
    EXPECT_EQ(first.GetResult(), second.GetResult()) << "both receive the same object";
    EXPECT_EQ(first.GetResult()->text, R"({"name": "MainMenu"})");
    EXPECT_EQ(catalog->loads["MainMenu"], 1);

    // Also after the load has ended: the held handle answers, at once.
    Task<std::shared_ptr<const FakeScreen>> third = provider.LoadAsset<FakeScreen>("MainMenu");
    EXPECT_TRUE(third.IsCompletedSuccessfully());
    EXPECT_EQ(third.GetResult(), first.GetResult());
    EXPECT_EQ(catalog->loads["MainMenu"], 1);
    // The release is delayed by a frame, so the extra frame lets it run while the provider and the
    // catalogue still exist.
    provider.Dispose();
    clock->Frame();
}

// The first request fixes the type of a key within a provider. Asking for another type gives a
// null result, not an error, both while the load runs and after it. No second handle is taken, so
// one release is enough.
TEST_F(CatalogAssetProviderTest, AKeyHeldAsAnotherTypeCompletesWithNoneWithoutASecondLoad) {
    CatalogAssetProvider provider(catalog);
    auto screen = provider.LoadAsset<FakeScreen>("MainMenu");
    auto textDuringLoad = provider.LoadAsset<TextAsset>("MainMenu");
    clock->Frame();
    ASSERT_TRUE(textDuringLoad.IsCompletedSuccessfully());
    EXPECT_EQ(textDuringLoad.GetResult(), nullptr);
    EXPECT_NE(screen.GetResult(), nullptr);
    auto textAfterLoad = provider.LoadAsset<TextAsset>("MainMenu");
    ASSERT_TRUE(textAfterLoad.IsCompletedSuccessfully());
    EXPECT_EQ(textAfterLoad.GetResult(), nullptr);
    EXPECT_EQ(catalog->loads["MainMenu"], 1);
    provider.Dispose();
    clock->Frame();
    EXPECT_EQ(catalog->releases["MainMenu"], 1);
}

// Sharing happens on two levels. A provider takes one handle per key, so two providers make two
// loads, while the catalogue reads the file once and gives both the same object. HeldCount
// therefore stays at 1 when the first of the two handles is released and reaches 0 only with the
// second.
TEST_F(CatalogAssetProviderTest, EachProviderHoldsItsOwnHandleAndReleasesOnlyItsOwn) {
    CatalogAssetProvider mine(catalog);
    CatalogAssetProvider theirs(catalog);
    auto a = mine.LoadAsset<FakeScreen>("MainMenu");
    auto b = theirs.LoadAsset<FakeScreen>("MainMenu");
    clock->Frame();
    EXPECT_EQ(catalog->loads["MainMenu"], 2) << "one handle per provider";
    EXPECT_EQ(a.GetResult(), b.GetResult()) << "the catalogue still reads the file once";
    EXPECT_EQ(catalog->Inner().FileReads(), 1U);

    mine.Dispose();
    clock->Frame();
    EXPECT_EQ(catalog->releases["MainMenu"], 1);
    EXPECT_EQ(catalog->Inner().HeldCount(), 1U) << "the other provider's handle still holds it";
    auto again = theirs.LoadAsset<FakeScreen>("MainMenu");
    EXPECT_EQ(again.GetResult(), b.GetResult());
    theirs.Dispose();
    clock->Frame();
    EXPECT_EQ(catalog->releases["MainMenu"], 2);
    EXPECT_EQ(catalog->Inner().HeldCount(), 0U);
}

// Levels is requested twice but held by one handle, so it is released once, and the second Dispose
// adds nothing.
TEST_F(CatalogAssetProviderTest, DisposeReleasesEveryKeyOnceOnTheNextFrame) {
    CatalogAssetProvider provider(catalog);
    auto menu = provider.LoadAsset<FakeScreen>("MainMenu");
    auto levels = provider.LoadAsset<TextAsset>("Levels");
    auto levelsAgain = provider.LoadAsset<TextAsset>("Levels");
    clock->Frame();
    provider.Dispose();
    provider.Dispose();  // idempotent
    EXPECT_TRUE(catalog->releases.empty()) << "Dispose returns before anything is released";
    EXPECT_EQ(catalog->Inner().HeldCount(), 2U);
    clock->Frame();
    EXPECT_EQ(catalog->releases, (std::map<std::string, int>{{"Levels", 1}, {"MainMenu", 1}}));
    EXPECT_EQ(catalog->Inner().HeldCount(), 0U);
    // The caller's shared pointer keeps the object alive by itself, whatever the catalogue has let
    // go.
    EXPECT_NE(menu.GetResult(), nullptr) << "what a caller took stays valid";

    // After Dispose a new request fails with std::logic_error instead of taking a handle that
    // nobody would release.
    auto late = provider.LoadAsset<TextAsset>("Levels");
    EXPECT_THROW(late.GetResult(), std::logic_error);
}

// The request that started the load gets the exception, with the key and the bad member in its
// message. Later requests for that key find the failed handle still held and complete at once with
// null, so callers have to check for null even when a task succeeds.
TEST_F(CatalogAssetProviderTest, AFailedLoadFailsTheFirstRequestAndLaterOnesGetNone) {
    CatalogAssetProvider provider(catalog);
    auto first = provider.LoadAsset<GeneralConfig>("BrokenConfig");
    clock->Frame();
    ASSERT_TRUE(first.IsFaulted());
    const std::string message = MessageOf(first.Exception());
    EXPECT_NE(message.find("\"BrokenConfig\""), std::string::npos) << message;
    EXPECT_NE(message.find("interstitialCooldown"), std::string::npos) << message;
    EXPECT_THROW(first.GetResult(), AssetLoadError);

    auto later = provider.LoadAsset<GeneralConfig>("BrokenConfig");
    ASSERT_TRUE(later.IsCompletedSuccessfully());
    EXPECT_EQ(later.GetResult(), nullptr);
    EXPECT_EQ(catalog->loads["BrokenConfig"], 1) << "no new attempt on the same provider";

    auto unknown = provider.LoadAsset<FakeScreen>("NoSuchScreen");
    clock->Frame();
    EXPECT_NE(MessageOf(unknown.Exception()).find("\"NoSuchScreen\""), std::string::npos);
    provider.Dispose();
    clock->Frame();
    EXPECT_EQ(catalog->releases["BrokenConfig"], 1) << "a failed handle is released too";
}

TEST_F(CatalogAssetProviderTest, ConfigurationAssetsAreReadIntoTheirRecords) {
    CatalogAssetProvider provider(catalog);
    auto config = provider.LoadAsset<GeneralConfig>("DefaultGeneralConfig");
    clock->Frame();
    ASSERT_NE(config.GetResult(), nullptr);
    EXPECT_EQ(config.GetResult()->interstitialCooldown, 45);
    EXPECT_EQ(config.GetResult()->privacyPolicyUrl, "") << "missing members keep their defaults";

    // With a reader of one's own.
    auto custom = provider.LoadAsset<int>(
        "Levels", engine::assets::ConfigAssetType<int>(
                      [](const auto& json) { return static_cast<int>(json.size()); }));
    clock->Frame();
    EXPECT_NE(MessageOf(custom.Exception()).find("is a text asset, not a configuration asset"),
              std::string::npos)
        << "a text file is not a configuration asset";
    // The C++ type asked for and the asset type passed in must agree; long with the type of
    // TextAsset is refused as a bad argument and does not end in null.
    EXPECT_THROW(
        provider.LoadAsset<long>("Levels", engine::assets::AssetTypeOf<TextAsset>()).GetResult(),
        std::invalid_argument);
    provider.Dispose();
    clock->Frame();
}

// Cancelling ends a caller's wait, not the shared load. Were the load cancelled with the request
// that started it, the third request, which has no token, would fail through no act of its own.
TEST_F(CatalogAssetProviderTest, ACancelledTokenEndsItsRequestAtOnceWhileTheLoadGoesOn) {
    CatalogAssetProvider provider(catalog);
    engine::async::CancellationSource source;
    auto fresh = provider.LoadAsset<FakeScreen>("MainMenu", source.Token());
    auto joined = provider.LoadAsset<FakeScreen>("MainMenu", source.Token());
    auto untouched = provider.LoadAsset<FakeScreen>("MainMenu");
    source.Cancel();
    // Not held to the load's frame: a load may only end when the scheduler goes away.
    EXPECT_TRUE(fresh.IsCanceled()) << "the request that started the load";
    EXPECT_TRUE(joined.IsCanceled()) << "a request that joined it";
    EXPECT_FALSE(untouched.IsCompleted());
    clock->Frame();
    ASSERT_TRUE(untouched.IsCompletedSuccessfully()) << "the load was not abandoned";
    ASSERT_NE(untouched.GetResult(), nullptr);

    engine::async::CancellationSource cancelled;
    cancelled.Cancel();
    // An already cancelled token wins even over an asset that is held and could be returned at
    // once.
    EXPECT_TRUE(provider.LoadAsset<FakeScreen>("MainMenu", cancelled.Token()).IsCanceled());
    // Here the key is new, so the load starts and a handle is taken although the request is
    // cancelled; that is why a release of CoreGameScreen is expected at the end.
    EXPECT_TRUE(provider.LoadAsset<FakeScreen>("CoreGameScreen", cancelled.Token()).IsCanceled());
    auto later = provider.LoadAsset<FakeScreen>("MainMenu");
    ASSERT_TRUE(later.IsCompletedSuccessfully()) << "the asset stayed held";
    EXPECT_EQ(later.GetResult(), untouched.GetResult());
    EXPECT_EQ(catalog->loads["MainMenu"], 1);
    // Lets the CoreGameScreen load end before the provider is disposed.
    clock->Frame();
    provider.Dispose();
    clock->Frame();
    EXPECT_EQ(catalog->releases["MainMenu"], 1);
    EXPECT_EQ(catalog->releases["CoreGameScreen"], 1) << "a cancelled first request still holds";
}

// When the release runs, Dispose has long returned and there is no caller left to throw to, so the
// exception goes to the fixture's list of unobserved failures. The list is empty after Dispose and
// has one entry after the frame.
TEST_F(CatalogAssetProviderTest, FailuresOfTheDelayedReleaseGoToTheUnobservedReport) {
    CatalogAssetProvider provider(catalog);
    auto menu = provider.LoadAsset<FakeScreen>("MainMenu");
    clock->Frame();
    catalog->failReleases = true;
    provider.Dispose();
    EXPECT_TRUE(reported.empty());
    clock->Frame();
    ASSERT_EQ(reported.size(), 1U);
    EXPECT_EQ(reported[0], "release of \"MainMenu\" broke");
    catalog->failReleases = false;
}

// Dispose comes before the load's frame. One frame then does both: the load ends with its object,
// and only after that is the handle released, so the waiting caller is still served.
TEST_F(CatalogAssetProviderTest, ALoadRunningAtDisposeStillEndsBeforeItsHandleIsReleased) {
    CatalogAssetProvider provider(catalog);
    auto menu = provider.LoadAsset<FakeScreen>("MainMenu");
    provider.Dispose();
    clock->Frame();
    ASSERT_TRUE(menu.IsCompletedSuccessfully());
    EXPECT_NE(menu.GetResult(), nullptr);
    EXPECT_EQ(catalog->releases["MainMenu"], 1);
    EXPECT_EQ(catalog->Inner().HeldCount(), 0U);
}

// The binding has to be transient. With one shared provider, Levels would be loaded once, and the
// first service to call Dispose would end loading for the other.
TEST_F(CatalogAssetProviderTest, TheContainerGivesEveryServiceItsOwnProvider) {
    engine::container::DiContainer container;
    container.Bind<engine::assets::IAssetCatalog>().FromInstance(
        std::static_pointer_cast<engine::assets::IAssetCatalog>(catalog));
    container.Bind<IAssetProvider>().To<CatalogAssetProvider>().AsTransient();
    const auto first = container.Resolve<IAssetProvider>();
    const auto second = container.Resolve<IAssetProvider>();
    EXPECT_NE(first, second);
    auto a = first->LoadAsset<TextAsset>("Levels");
    auto b = second->LoadAsset<TextAsset>("Levels");
    clock->Frame();
    EXPECT_EQ(catalog->loads["Levels"], 2) << "each provider holds its own handle";
    first->Dispose();
    second->Dispose();
    clock->Frame();
    EXPECT_EQ(catalog->releases["Levels"], 2);
}

}  // namespace
}  // namespace quendle::common::asset_provider
