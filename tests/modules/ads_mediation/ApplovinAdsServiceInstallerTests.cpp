// The module's settings asset as the game reads it.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

#include "modules/ads_mediation/installers/ApplovinAdsServiceInstaller.h"
#include "support/Files.h"

namespace quendle::modules::ads_mediation::installers {
namespace {

// Builds the file name from the installer's own asset key, so a key that no longer matches the
// file in assets/configs shows up in this test.
std::string ShippedSettings() {
    return quendle::tests::ReadFile(std::filesystem::path(QUENDLE_SOURCE_DIR) / "assets" /
                                    "configs" /
                                    (std::string(ApplovinAdsServiceInstaller::AssetKey) + ".json"));
}

TEST(ApplovinAdsServiceInstallerAsset, TheShippedAssetGivesAKeyAndOneUnitPerElementOnEachPlatform) {
    const auto installer = ApplovinAdsServiceInstaller::FromSettingsJson(ShippedSettings());
    EXPECT_FALSE(installer.settings->SDKKey().empty());
    // One name that is not the iOS one and the iOS name itself, so both units of each element are
    // read.
    for (const auto platform : {"Linux", PlatformID::IosPlatformName.data()}) {
        SCOPED_TRACE(platform);
        // The SDK keeps its ads by unit: two elements on one unit would take each other's ads.
        const std::set<std::string> units = {
            installer.interstitialSettings->ElementId().GetId(platform),
            installer.rewardedSettings->ElementId().GetId(platform),
            installer.bannerSettings->ElementId().GetId(platform)};
        // A set drops duplicates: if two elements shared a unit, the size would be 2.
        EXPECT_EQ(units.size(), 3U);
        // An empty id would still count as one of the three distinct entries, so it is ruled out
        // separately.
        EXPECT_EQ(units.count(""), 0U);
    }
}

TEST(ApplovinAdsServiceInstallerAsset, LeftOutMembersKeepTheirDefaultsAndAWrongTypeNamesTheAsset) {
    // Only the banner position is given, with 0 read as Top; the other two checks look at members
    // the text leaves out.
    const auto partial = ApplovinAdsServiceInstaller::FromSettingsJson(
        R"({"bannerSettings": {"bannerPosition": 0}})");
    EXPECT_EQ(partial.bannerSettings->BannerPosition(), BannerPosition::Top);
    EXPECT_FALSE(partial.adsSettings->SelectActiveAds());
    EXPECT_TRUE(partial.settings->SDKKey().empty());

    // Caught by hand because the message is checked as well as the type. An exception of another
    // type escapes the handler and fails the test.
    try {
        (void)ApplovinAdsServiceInstaller::FromSettingsJson(R"({"settings": {"sdkKey": 5}})");
        ADD_FAILURE() << "a number is no SDK key";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("ApplovinAdsServiceInstaller"), std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace quendle::modules::ads_mediation::installers
