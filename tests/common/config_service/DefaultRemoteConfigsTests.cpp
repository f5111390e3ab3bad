#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/asset_provider/ConfigAssetTraits.h"
#include "common/config_service/ConfigKey.h"
#include "common/config_service/DefaultRemoteConfigs.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/assets/AssetTraits.h"
#include "support/AsyncTestFixture.h"
#include "support/Files.h"
#include "utils/field_json/FieldJson.h"

namespace quendle::common::config_service {
namespace {

namespace field_json = utils::field_json;

class DefaultRemoteConfigsTest : public engine::async::testing::AsyncTest {};

using tests::ReadFile;

TEST_F(DefaultRemoteConfigsTest, TheShippedAssetLoadsByItsKeyAndSetsEveryFieldAndNothingElse) {
    const std::filesystem::path assets = std::filesystem::path(QUENDLE_SOURCE_DIR) / "assets";
    engine::assets::AssetCatalog catalog(assets);

    auto handle = catalog.Load(std::string(ConfigKey::DefaultConfigAssetKey),
                               engine::assets::AssetTypeOf<DefaultRemoteConfigs>());
    // The limit of 100 frames ends the loop if the load does not finish, so the test cannot hang.
    for (int frame = 0; frame < 100 && !handle.IsDone(); ++frame) {
        clock->Frame();
    }

    ASSERT_EQ(ConfigKey::DefaultConfigAssetKey, "DefaultRemoteConfigs");
    const auto asset = handle.Result<DefaultRemoteConfigs>();
    ASSERT_NE(asset, nullptr);
    // Writing what was read gives the file back member for member: a misspelled member (which
    // the reading would silently skip) or a missing one shows up here.
    auto file = field_json::Parse(ReadFile(assets / "configs" / "DefaultRemoteConfigs.json"));
    ASSERT_TRUE(file) << file.Error();
    // Compares parsed values, so whitespace in the file makes no difference.
    EXPECT_EQ(field_json::ToJson(*asset), file.Value());
    EXPECT_EQ(asset->RemoteConfigs().applovinAds._inter_ads_timeout.key, "inter_ads_timeout");
    EXPECT_GT(asset->RemoteConfigs().applovinAds._inter_ads_timeout.default_value, 0);
    catalog.Release(handle);
}

}  // namespace
}  // namespace quendle::common::config_service
