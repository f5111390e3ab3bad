/*
 * Checks how a JSON text is laid over a configuration that already has values. Each table row
 * pairs a text with its expected outcome, and the loops apply it to a fresh set of defaults and
 * compare whole objects through their written JSON. Accepted texts change only what they hold,
 * while refused ones must give an error and leave the object as it was. Field JSON's general
 * overlay is run on the same texts for comparison, and a row states where the two disagree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/config_service/RemoteConfigs.h"
#include "modules/remote_segmentation/ConfigOverlay.h"
#include "modules/remote_segmentation/RemoteData.h"
#include "utils/field_json/FieldJson.h"

namespace quendle::modules::remote_segmentation {
namespace {

namespace field_json = utils::field_json;
using common::config_service::RemoteConfigs;
using Config = RemoteData<RemoteConfigs>;

// The three ids let a row tell replacing from merging: laying [9] over {1, 2, 3} must give {9},
// not {9, 2, 3} or {1, 2, 3, 9}.
Config Defaults() {
    Config config;
    auto& configs = config.data.configs;
    configs.application = {3, 3, 1, 0};
    configs.applovinAds._inter_ads_timeout = {"inter_ads_timeout", 30};
    configs.applovinAds._ad_minimum_level = {"ad_minimum_level", 4};
    configs.appsflyer = {"com.quendle.magicsquares", ""};
    config.data.abTests.id = {1, 2, 3};
    return config;
}

// Nested(2) gives "[[0]]". Only the arrays are counted in depth; objects that a row puts around
// them add levels of their own.
std::string Nested(int depth, const std::string& inner = "0") {
    return std::string(static_cast<std::size_t>(depth), '[') + inner +
           std::string(static_cast<std::size_t>(depth), ']');
}

// Comparing the written form covers every member that Write emits, and a failure prints both texts
// in full.
std::string Text(const Config& config) {
    return field_json::Write(config);
}

// In the nesting row the root object and "data" take two levels, so MaxNestingDepth - 2 arrays
// inside them reach the limit exactly.
TEST(ConfigOverlay, AppliesOnlyWhatTheTextHoldsAtEveryDepth) {
    const struct Case {
        const char* name;
        std::string text;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*expect)(Config&);  // turns the defaults into the expected result
    } cases[] = {
        {"one nested member",
         R"({"data":{"configs":{"applovinAds":{"_inter_ads_timeout":{"default_value":90}}}}})",
         [](Config& c) { c.data.configs.applovinAds._inter_ads_timeout.default_value = 90; }},
        {"the member spelled without its underscore",
         R"({"data":{"configs":{"applovinAds":{"inter_ads_timeout":{"default_value":90}}}}})",
         [](Config&) {}},
        {"an array replaces the current one", R"({"data":{"abTests":{"id":[9]}}})",
         [](Config& c) { c.data.abTests.id = {9}; }},
        {"an empty array too", R"({"data":{"abTests":{"id":[]}}})",
         [](Config& c) { c.data.abTests.id.clear(); }},
        {"the envelope's other members and unknown sections are ignored",
         R"({"data":{"configs":{"application":{"boosterCount":8},"future":{"x":[1,{"y":2}]}},)"
         R"("user":{"id":77}},"error":{"message":"","code":""},"sig":"ab","success":true})",
         [](Config& c) {
             // Taken although its neighbour "future" is unknown: skipping a section must not end
             // the reading of the ones beside or after it.
             c.data.configs.application.boosterCount = 8;
             c.data.user.id = 77;
         }},
        {"null keeps a value", R"({"data":{"configs":null,"user":{"id":null}}})", [](Config&) {}},
        {"no \"configs\"", R"({"data":{"user":{"id":5}}})", [](Config& c) { c.data.user.id = 5; }},
        {"an empty object", "{}", [](Config&) {}},
        {"a repeated member keeps its last value",
         R"({"data":{"user":{"id":1,"id":2}},"data":{"user":{"id":3}}})",
         [](Config& c) { c.data.user.id = 3; }},
        {"texts are taken exactly",
         R"({"data":{"configs":{"appsflyer":{"app_store_app_id":"id\u00e9\n\"1\""}}}})",
         [](Config& c) { c.data.configs.appsflyer.app_store_app_id = "id\xc3\xa9\n\"1\""; }},
        {"the largest 64-bit ids",
         R"({"data":{"user":{"id":-9223372036854775808},"abTests":{"id":[9223372036854775807]}}})",
         [](Config& c) {
             c.data.user.id = INT64_MIN;
             // A detour through double would show here, since 9223372036854775807 has no exact
             // double and would round up to 9223372036854775808.
             c.data.abTests.id = {INT64_MAX};
         }},
        {"a leading byte order mark",
         "\xEF\xBB\xBF"
         R"({"data":{"user":{"id":5}}})",
         [](Config& c) { c.data.user.id = 5; }},
        {"nesting at the limit in an ignored member",
         R"({"data":{"future":)" + Nested(field_json::MaxNestingDepth - 2) + "}}", [](Config&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Expected and actual values both start from new defaults, so no row sees the changes of
        // another.
        Config expected = Defaults();
        c.expect(expected);
        Config config = Defaults();

        const auto status = ConfigOverlay::Apply(c.text, config);

        // Being an ASSERT, a refusal here ends the whole test, so later rows are not run.
        ASSERT_TRUE(status) << status.Error();
        EXPECT_EQ(Text(config), Text(expected));
        // The same as field JSON's own overlay of the whole text.
        Config byFieldJson = Defaults();
        ASSERT_TRUE(field_json::Overlay(c.text, byFieldJson));
        EXPECT_EQ(Text(config), Text(byFieldJson));
    }
}

// The row just past the nesting limit has the root object, "data" and MaxNestingDepth - 1 arrays,
// which makes one level too many. Several bad values sit in members that are otherwise ignored, so
// skipping a member does not excuse it from being well formed.
TEST(ConfigOverlay, RefusesTextThatIsNotAConfigurationAndChangesNothing) {
    const struct Case {
        const char* name;
        std::string text;
        // Says whether field JSON's own parse and overlay must refuse the text as well. Only the
        // row with the integer beyond 64 bits sets it to false.
        bool fieldJsonRefusesToo = true;
    } cases[] = {
        {"empty", ""},
        {"not JSON", "<html>502 Bad Gateway</html>"},
        {"cut short", R"({"data":{"configs":{"application":{"livesPerLevel":5)"},
        {"trailing text", R"({"data":{}} x)"},
        {"two values", R"({} {})"},
        {"an array", R"([{"data":{}}])"},
        {"a string", R"("data")"},
        {"null", "null"},
        {"\"data\" an array", R"({"data":[1,2]})"},
        {"\"configs\" a string", R"({"data":{"configs":"none"}})"},
        {"a text where a number belongs",
         R"({"data":{"configs":{"application":{"livesPerLevel":"5"}}}})"},
        {"a number beyond an int",
         R"({"data":{"configs":{"application":{"livesPerLevel":3000000000}}}})"},
        {"a fraction for an int", R"({"data":{"configs":{"application":{"livesPerLevel":2.5}}}})"},
        {"a number in an array of ids that is not an integer",
         R"({"data":{"abTests":{"id":[1,"2"]}}})"},
        {"invalid UTF-8 in a read member",
         "{\"data\":{\"configs\":{\"appsflyer\":{\"app_store_app_id\":\"\xff\"}}}}"},
        {"invalid UTF-8 in an ignored member", "{\"sig\":\"\xc3\x28\",\"data\":{}}"},
        {"a lone surrogate escape", R"({"sig":"\ud800","data":{}})"},
        {"nesting one beyond the limit in an ignored member",
         R"({"data":{"future":)" + Nested(field_json::MaxNestingDepth - 1) + "}}"},
        {"very deep nesting", R"({"x":)" + Nested(100'000) + "}"},
        // nlohmann reads this one as a double, which field JSON would then ignore.
        {"an integer beyond 64 bits in an ignored member",
         R"({"sig":123456789012345678901234,"data":{}})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Config config = Defaults();

        const auto status = ConfigOverlay::Apply(c.text, config);

        EXPECT_FALSE(status);
        EXPECT_FALSE(status.Error().empty());
        // A fault can come after good input, as in [1,"2"] where the first id is fine, so this
        // also shows that nothing is applied halfway.
        EXPECT_EQ(Text(config), Text(Defaults()));
        Config byFieldJson = Defaults();
        auto parsed = field_json::Parse(c.text);
        // The general route can refuse in three places: the parse, a root that is not an object
        // (null parses without error), or the overlay of a member. The order matters because
        // Value() may be read only after a successful parse.
        EXPECT_EQ(!parsed || !parsed.Value().is_object() ||
                      !field_json::OverlayJson(parsed.Value(), byFieldJson),
                  c.fieldJsonRefusesToo);
    }
}

TEST(ConfigOverlay, AMismatchNamesTheMember) {
    Config config = Defaults();
    const auto status = ConfigOverlay::Apply(R"({"data":{"user":{"id":"seven"}}})", config);
    ASSERT_FALSE(status);
    // Only the path from the root is looked for, so the rest of the message can be reworded
    // without breaking the test.
    EXPECT_NE(status.Error().find("$.data.user.id"), std::string::npos) << status.Error();
}

}  // namespace
}  // namespace quendle::modules::remote_segmentation
