// The legal addresses that the level's settings popup and the about page open: read from their
// configuration asset, or none (and an error in the log) when it cannot be loaded.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "common/asset_provider/CatalogAssetProvider.h"
#include "core_game/screen/LoadLegalLinks.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/async/CancellationSource.h"
#include "support/AsyncTestFixture.h"
#include "support/RecordingLogger.h"
#include "support/TempFolder.h"

namespace quendle::core_game::screen {
namespace {

using engine::async::CancellationToken;
using engine::async::Task;

class LoadLegalLinksTest : public engine::async::testing::AsyncTest {
protected:
    /// The load over an assets folder holding `links` as "configs/LegalLinks.json" (none when
    /// empty), run to its end.
    Task<LegalLinks> Load(const std::optional<std::string>& links,
                          CancellationToken token = CancellationToken::None()) {
        // Without links no file is written, which is how a test gets the case of a missing asset.
        if (links) {
            assets.Write("configs/LegalLinks.json", *links);
        }
        auto provider = std::make_shared<common::asset_provider::CatalogAssetProvider>(
            std::make_shared<engine::assets::AssetCatalog>(assets.Path()));
        auto load = LoadLegalLinks(provider, logger, "the page", std::move(token));
        // The load makes progress only as the test clock runs, so frames are stepped before its
        // state is read.
        clock->Frames(3);
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
        EXPECT_TRUE(load.IsCompleted());
        // Disposed only after the load has ended, so that the load never loses its provider
        // halfway.
        provider->Dispose();
        clock->Frame();
        return load;
    }

    // One folder serves a whole test, so a file written for one case is still there for the next
    // unless it is removed.
    tests::TempFolder assets;
    std::shared_ptr<tests::RecordingLogger> logger = std::make_shared<tests::RecordingLogger>();
};

// A failed load still completes successfully and gives empty addresses; the failure shows only in
// the log. One member of the wrong type is enough to fail the whole asset.
TEST_F(LoadLegalLinksTest, GivesTheAssetsAddressesOrNoneWithAnErrorWhenItCannotBeLoaded) {
    struct Case {
        const char* name;
        std::optional<std::string> asset;
        const char* privacy;
        const char* terms;
        bool logged;
    };
    const Case cases[] = {
        {"both addresses",
         R"({"PrivacyPolicyUrl": "https://example.test/privacy",
             "TermsOfServiceURL": "https://example.test/terms"})",
         "https://example.test/privacy", "https://example.test/terms", false},
        {"a member left out keeps its empty default",
         R"({"TermsOfServiceURL": "https://example.test/terms"})", "", "https://example.test/terms",
         false},
        {"no such asset", std::nullopt, "", "", true},
        {"a member of the wrong type", R"({"PrivacyPolicyUrl": 5})", "", "", true},
        {"not JSON", "{", "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed for the missing asset case, which writes nothing and would otherwise read the
        // file of the case before it.
        assets.Remove("configs/LegalLinks.json");
        logger->Clear();
        auto load = Load(c.asset);
        ASSERT_TRUE(load.IsCompletedSuccessfully());
        EXPECT_EQ(load.GetResult().PrivacyPolicyUrl, c.privacy);
        EXPECT_EQ(load.GetResult().TermsOfServiceURL, c.terms);
        const auto errors = logger->TextsAt(logger::LogLevel::Error);
        if (c.logged) {
            ASSERT_EQ(errors.size(), 1u);
            // rfind from position 0 can match only at the start, so this tests the prefix and
            // leaves the rest of the message free. "the page" in it is the text Load passes in.
            EXPECT_EQ(errors[0].rfind("The legal links are not loaded; the page opens no pages", 0),
                      0u)
                << errors[0];
        } else {
            // The streamed text is evaluated only when the check fails, so front() is not called
            // on an empty list.
            EXPECT_TRUE(errors.empty()) << errors.front();
        }
    }
}

TEST_F(LoadLegalLinksTest, ACancelledLoadIsPassedOnAndNotLogged) {
    engine::async::CancellationSource cancelled;
    // Cancelled before the load starts and with a valid asset in place, so cancellation alone can
    // explain the outcome. It must reach the caller as a cancelled task, unlike a failed load,
    // which turns into empty links and an error.
    cancelled.Cancel();
    auto load = Load(R"({"PrivacyPolicyUrl": "https://example.test/privacy"})", cancelled.Token());
    EXPECT_TRUE(load.IsCanceled());
    EXPECT_TRUE(logger->Lines().empty());
}

}  // namespace
}  // namespace quendle::core_game::screen
