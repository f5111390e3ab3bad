/*
 * Checks that a newly built bootstrap reports ads as present until Initialize has run, and that
 * the flag then follows the integer stored under "ads_removed". Every case gets its own temporary
 * preference folder, so no stored value reaches the next case.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/ads_facade/AdsEventProviderBootstrap.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/TempFolder.h"

namespace quendle::common::ads_facade {
namespace {

struct AdsRemovedCase {
    const char* name;
    std::optional<std::int64_t> stored;
    bool removed;
};

class AdsRemovedTest : public ::testing::TestWithParam<AdsRemovedCase> {};

TEST_P(AdsRemovedTest, TheStoredIntegerSetsTheFlag) {
    quendle::tests::TempFolder folder;
    auto store = std::make_shared<engine::prefs::PreferenceStore>(folder.Path() / "prefs");
    if (GetParam().stored) {
        store->SetInt("ads_removed", *GetParam().stored);
    }
    AdsEventProviderBootstrap bootstrap(store);
    // The store is already filled here, so false in the One case shows that construction does not
    // read it.
    EXPECT_FALSE(bootstrap.IsAdsRemoved());
    auto initialize = bootstrap.Initialize({});
    EXPECT_TRUE(initialize.IsCompletedSuccessfully());
    EXPECT_EQ(bootstrap.IsAdsRemoved(), GetParam().removed);
}

// Any stored value but 0 sets the flag: -3 gives true just as 1 does.
INSTANTIATE_TEST_SUITE_P(Values, AdsRemovedTest,
                         ::testing::Values(AdsRemovedCase{"NothingStored", std::nullopt, false},
                                           AdsRemovedCase{"Zero", 0, false},
                                           AdsRemovedCase{"One", 1, true},
                                           AdsRemovedCase{"Negative", -3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quendle::common::ads_facade
