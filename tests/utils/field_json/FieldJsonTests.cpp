/*
 * These tests fix the rules by which field_json maps structs described with Boost.Describe to JSON
 * text and back. Write and Read are checked as a pair, Overlay is checked for what it changes and
 * what it keeps in an existing record, and refusals are checked by their error texts, where a type
 * error starts with the path of the value. Many fields of the sample records have non-zero
 * defaults, so that a default that was kept can be told from a value that was reset.
 * MissingMembers works on JSON that is already parsed.
 */
#include <gtest/gtest.h>

#include <boost/describe.hpp>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "utils/field_json/FieldJson.h"

namespace field_json = quendle::utils::field_json;

namespace field_json_test {

// Enums travel as numbers, so the default Green is written as 1. Blue leaves a gap after Green, so
// its round trip covers a value that does not follow on from the others.
enum class Color { Red = 0, Green = 1, Blue = 7 };

// The defaulted comparisons of these records cover all members, and for Sample this base too, so
// one comparison catches a stray change anywhere.
struct Base {
    std::string ts = "base";
    bool operator==(const Base&) const = default;
};
// The arguments are the struct, its bases and its members. Boost.Describe knows only what is
// listed, so a member added to a struct must be added to its list as well.
BOOST_DESCRIBE_STRUCT(Base, (), (ts))

struct Inner {
    int value = 5;
    std::string key = "k";
    bool operator==(const Inner&) const = default;
};
BOOST_DESCRIBE_STRUCT(Inner, (), (value, key))

struct Sample : Base {
    bool flag = false;
    int count = 1;
    std::int64_t big = 0;
    std::uint8_t small = 0;
    double ratio = 0.5;
    std::string name = "n";
    std::optional<int> maybe;
    std::vector<int> numbers{1, 2};
    Inner inner;
    std::vector<Inner> inners;
    std::map<std::string, int> table;
    Color color = Color::Green;
    bool operator==(const Sample&) const = default;
};
// Naming Base here is what makes "ts" part of a Sample's JSON.
BOOST_DESCRIBE_STRUCT(Sample, (Base),
                      (flag, count, big, small, ratio, name, maybe, numbers, inner, inners, table,
                       color))

// Shaped like the remote configuration sections: member names with leading underscores.
struct AdData {
    std::string key;
    int default_value = 0;
    bool operator==(const AdData&) const = default;
};
BOOST_DESCRIBE_STRUCT(AdData, (), (key, default_value))

struct AdsSection {
    // The JSON name is the member name with its underscore; the string stored in `key` is ordinary
    // data and plays no part in the matching.
    AdData _inter_ads_timeout{"inter_ads_timeout", 30};
    AdData _ad_minimum_level{"ad_minimum_level", 4};
    bool operator==(const AdsSection&) const = default;
};
BOOST_DESCRIBE_STRUCT(AdsSection, (), (_inter_ads_timeout, _ad_minimum_level))

struct Configs {
    int livesPerLevel = 3;
    AdsSection applovinAds;
    std::vector<Inner> list{{1, "a"}, {2, "b"}};
    bool operator==(const Configs&) const = default;
};
BOOST_DESCRIBE_STRUCT(Configs, (), (livesPerLevel, applovinAds, list))

struct Envelope {
    // The ordered JSON type keeps object members in the order they were read, which the exact text
    // comparison in the last test relies on.
    nlohmann::ordered_json payload;
    std::string sig;
};
BOOST_DESCRIBE_STRUCT(Envelope, (), (payload, sig))

}  // namespace field_json_test

using field_json_test::AdsSection;
using field_json_test::Color;
using field_json_test::Configs;
using field_json_test::Inner;
using field_json_test::Sample;

namespace {

// Nested(3, '[', ']') gives "[[[]]]".
std::string Nested(int depth, char open, char close) {
    return std::string(static_cast<std::size_t>(depth), open) +
           std::string(static_cast<std::size_t>(depth), close);
}

// The loop opens depth - 1 objects and the innermost "{}" is the last level, so 3 gives
// {"a":{"a":{}}}. The depth must be at least 1, or the count of closing braces would be negative
// before the cast.
std::string NestedObjects(int depth) {
    std::string text;
    for (int i = 1; i < depth; ++i) {
        text += R"({"a":)";
    }
    text += "{}";
    text += std::string(static_cast<std::size_t>(depth - 1), '}');
    return text;
}

}  // namespace

TEST(FieldJson, WritesFieldNamesInDeclarationOrderWithBaseFieldsFirstCompact) {
    // An empty optional is written as null and empty containers as [] and {}, so no field is left
    // out; the 8-bit field comes out as a number, not a character.
    EXPECT_EQ(field_json::Write(Sample{}),
              R"({"ts":"base","flag":false,"count":1,"big":0,"small":0,"ratio":0.5,"name":"n",)"
              R"("maybe":null,"numbers":[1,2],"inner":{"value":5,"key":"k"},"inners":[],)"
              R"("table":{},"color":1})");
}

TEST(FieldJson, ReadingWrittenTextGivesTheSameRecord) {
    Sample sample;
    sample.ts = "1700000000000";
    sample.flag = true;
    sample.count = -42;
    // The smallest 64-bit value has no literal of its own: the minus sign applies to a number that
    // would already be out of range, hence the subtraction.
    sample.big = -9223372036854775807LL - 1;
    sample.small = 255;
    sample.ratio = -1.25e-3;
    // Mixes a two-byte UTF-8 character with a quote, a backslash and a newline, which have to be
    // escaped in JSON.
    sample.name = "caf\xC3\xA9 \"quoted\" \\ \n";
    sample.maybe = 7;
    // Replaces the default {1, 2}, so the round trip fails if an empty array is treated like a
    // missing one.
    sample.numbers = {};
    sample.inner = {9, "nine"};
    sample.inners = {{1, "one"}, {2, "two"}};
    sample.table = {{"x", 1}, {"y", 2}};
    sample.color = Color::Blue;

    const auto read = field_json::Read<Sample>(field_json::Write(sample));

    ASSERT_TRUE(read.Ok()) << read.Error();
    EXPECT_EQ(read.Value(), sample);
}

TEST(FieldJson, MembersMissingFromTheTextKeepTheirDefaults) {
    // The nested object is incomplete too: its `value` is not in the text and has to stay 5.
    const auto read = field_json::Read<Sample>(R"({"count":9,"inner":{"key":"z"}})");

    ASSERT_TRUE(read.Ok()) << read.Error();
    Sample expected;
    expected.count = 9;
    expected.inner.key = "z";
    EXPECT_EQ(read.Value(), expected);
}

TEST(FieldJson, NullLeavesAFieldAsItIsAndClearsAnOptional) {
    Sample target;
    target.maybe = 3;
    target.name = "kept";

    // Only the optional takes null as a value. The string and the nested record treat it as if the
    // member were absent.
    ASSERT_TRUE(field_json::Overlay(R"({"name":null,"maybe":null,"inner":null})", target));

    EXPECT_EQ(target.name, "kept");
    EXPECT_FALSE(target.maybe.has_value());
    EXPECT_EQ(target.inner, Inner{});
}

TEST(FieldJson, OverlayAppliesNestedObjectsOntoTheExistingOnes) {
    Configs configs;

    const auto status = field_json::Overlay(
        R"({"applovinAds":{"_inter_ads_timeout":{"default_value":45}}})", configs);

    ASSERT_TRUE(status.Ok()) << status.Error();
    Configs expected;
    expected.applovinAds._inter_ads_timeout.default_value = 45;
    EXPECT_EQ(configs, expected);
    // The sibling of the changed member was not in the text and survives, so the nested record was
    // updated in place and not rebuilt.
    EXPECT_EQ(configs.applovinAds._inter_ads_timeout.key, "inter_ads_timeout");
}

TEST(FieldJson, OverlayReplacesArraysWhole) {
    Configs configs;

    // The default list has two elements and the text has one, so nothing of the second may remain.
    ASSERT_TRUE(field_json::Overlay(R"({"list":[{"value":8}]})", configs));

    // The element is a new record: its "key" is the record default, not the "a" of the old
    // first element.
    EXPECT_EQ(configs.list, (std::vector<Inner>{{8, "k"}}));
}

TEST(FieldJson, MembersSpelledDifferentlyChangeNothing) {
    Configs configs;

    // The first name lacks its underscore, the second differs in case and the third is unknown.
    // All are skipped without an error, even though the values would fit or be of the wrong type.
    const auto status = field_json::Overlay(
        R"({"applovinAds":{"inter_ads_timeout":{"default_value":45}},"LivesPerLevel":9,"x":[]})",
        configs);

    ASSERT_TRUE(status.Ok()) << status.Error();
    EXPECT_EQ(configs, Configs{});
}

TEST(FieldJson, AFailedOverlayLeavesTheTargetUnchanged) {
    Configs configs;

    // The first member is valid and precedes the faulty one. Writing members straight into the
    // target would leave livesPerLevel at 10, which the last comparison rules out.
    const auto status = field_json::Overlay(
        R"({"livesPerLevel":10,"applovinAds":{"_ad_minimum_level":5}})", configs);

    EXPECT_FALSE(status.Ok());
    EXPECT_EQ(status.Error(), "$.applovinAds._ad_minimum_level: expected an object, found number");
    EXPECT_EQ(configs, Configs{});
}

TEST(FieldJson, RefusesMembersOfTheWrongType) {
    // Paths start at "$" for the whole text, add ".name" for a member or map key and "[n]" for an
    // element counted from 0, so "[1]" is the second one.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"count":"1"})", "$.count: expected an integer, found string"},
        {R"({"flag":1})", "$.flag: expected a boolean, found number"},
        {R"({"name":5})", "$.name: expected a string, found number"},
        {R"({"ratio":"x"})", "$.ratio: expected a number, found string"},
        {R"({"numbers":{}})", "$.numbers: expected an array, found object"},
        {R"({"numbers":[1,"2"]})", "$.numbers[1]: expected an integer, found string"},
        {R"({"inner":[]})", "$.inner: expected an object, found array"},
        {R"({"inners":[{},{"value":true}]})",
         "$.inners[1].value: expected an integer, found boolean"},
        {R"({"table":{"a":[]}})", "$.table.a: expected an integer, found array"},
        {R"([1])", "$: expected an object, found array"},
    };
    for (const auto& [text, error] : cases) {
        const auto read = field_json::Read<Sample>(text);
        EXPECT_FALSE(read.Ok()) << text;
        EXPECT_EQ(read.Error(), error) << text;
    }
}

TEST(FieldJson, RefusesNumbersThatDoNotFitTheField) {
    // Most of these lie one step outside the field's range, such as 256 for 8 unsigned bits. 3.5
    // and 1e3 are refused for their notation or fraction: 1e3 is a whole number in range, yet it
    // is not written as an integer.
    const std::vector<std::string> refused = {
        R"({"count":2147483648})",
        R"({"count":-2147483649})",
        R"({"count":3.5})",
        R"({"count":1e3})",
        R"({"big":9223372036854775808})",
        R"({"big":-9223372036854775809})",
        R"({"big":123456789012345678901})",
        R"({"small":256})",
        R"({"small":-1})",
        R"({"color":2147483648})",
    };
    for (const auto& text : refused) {
        const auto read = field_json::Read<Sample>(text);
        EXPECT_FALSE(read.Ok()) << text;
        EXPECT_NE(read.Error().find("does not fit"), std::string::npos) << read.Error();
    }

    // The outermost values that still fit, the counterpart of the list above. An integer is also
    // accepted for a floating-point field.
    const auto edges = field_json::Read<Sample>(
        R"({"count":-2147483648,"big":9223372036854775807,"small":255,"ratio":3})");
    ASSERT_TRUE(edges.Ok()) << edges.Error();
    EXPECT_EQ(edges.Value().count, -2147483647 - 1);
    EXPECT_EQ(edges.Value().big, 9223372036854775807LL);
    EXPECT_EQ(edges.Value().small, 255);
    EXPECT_EQ(edges.Value().ratio, 3.0);
}

TEST(FieldJson, AcceptsNestingUpTo64LevelsAndRefusesDeeper) {
    // The innermost empty container counts as a level, so 64 pairs of brackets are exactly at the
    // limit.
    for (const auto& text : {Nested(64, '[', ']'), NestedObjects(64)}) {
        EXPECT_TRUE(field_json::Parse(text).Ok()) << text;
    }
    // The last text is never closed, so the nesting error has to be reported ahead of the syntax
    // error. At 100000 levels the message must be the same as at 65.
    for (const auto& text : {Nested(65, '[', ']'), NestedObjects(65), Nested(100000, '[', ']'),
                             NestedObjects(100000), std::string(100000, '[')}) {
        const auto parsed = field_json::Parse(text);
        EXPECT_FALSE(parsed.Ok());
        EXPECT_EQ(parsed.Error(), "JSON nests deeper than 64 levels");
    }
    // Brackets inside strings are text, not nesting.
    const auto inString =
        field_json::Read<Sample>(R"({"name":")" + std::string(200, '[') + R"(\"{"})");
    // The 200 brackets would exceed the limit if counted. The escaped quote before the brace must
    // not be taken for the end of the string either.
    ASSERT_TRUE(inString.Ok()) << inString.Error();
    EXPECT_EQ(inString.Value().name, std::string(200, '[') + "\"{");
}

TEST(FieldJson, RefusesTextThatIsNotJson) {
    // Byte FF never occurs in UTF-8, and C3 starts a two-byte character that the closing quote
    // cuts short. A trailing comma and text after the value are refused as well.
    for (const std::string text : {"", "{", "nope", R"({"count":1,})", "{\"name\":\"\xFF\"}",
                                   "{\"name\":\"\xC3\"}", "{\"count\":1} trailing"}) {
        const auto read = field_json::Read<Sample>(text);
        EXPECT_FALSE(read.Ok()) << text;
        EXPECT_FALSE(read.Error().empty());
    }
}

// The JSON reader takes a NUL byte for the end of the input; a NUL is never part of JSON text
// (not even inside a string), so bytes after one must not make a text valid.
TEST(FieldJson, RefusesTextWithANulByte) {
    using namespace std::string_literals;
    // The `s` suffix keeps the bytes after a NUL; a string built from a plain literal would end at
    // the first one and test nothing.
    for (const std::string& text : {"{\"count\":1}\0"s, "{\"count\":1}\0garbage"s,
                                    "{\"count\":1}\0\0\0\0"s, "\0"s, "{\"name\":\"a\0b\"}"s}) {
        const auto read = field_json::Read<Sample>(text);
        EXPECT_FALSE(read.Ok()) << text.size() << " bytes";
        Sample target;
        EXPECT_FALSE(field_json::Overlay(text, target).Ok()) << text.size() << " bytes";
    }
}

TEST(FieldJson, WritesInvalidUtf8AsReplacementCharacters) {
    Sample sample;
    sample.name = "a\xFFz";

    const std::string text = field_json::Write(sample);

    // EF BF BD is the UTF-8 form of U+FFFD. The text becomes readable again, but the original byte
    // is lost, so this is the one round trip that does not return the same record.
    EXPECT_NE(text.find("\"a\xEF\xBF\xBDz\""), std::string::npos) << text;
    const auto read = field_json::Read<Sample>(text);
    ASSERT_TRUE(read.Ok()) << read.Error();
    EXPECT_EQ(read.Value().name, "a\xEF\xBF\xBDz");
}

TEST(FieldJson, MissingMembersNamesAbsentAndNullFieldsInDeclarationOrder) {
    // The members are deliberately out of order, yet the result follows the struct. "name" is
    // present but null; "small", "maybe" and "inners" are absent. Empty arrays and objects count
    // as present, and the empty "inner" is not searched for its own missing members.
    const auto json = nlohmann::ordered_json::parse(
        R"({"count":2,"name":null,"ts":"1","flag":true,"big":1,"ratio":1,"numbers":[],)"
        R"("inner":{},"table":{},"color":0})");

    EXPECT_EQ(field_json::MissingMembers<Sample>(json),
              (std::vector<std::string>{"small", "name", "maybe", "inners"}));
    // JSON that is not an object has no members, so all fields are named.
    EXPECT_EQ(field_json::MissingMembers<Inner>(nlohmann::ordered_json::array()),
              (std::vector<std::string>{"value", "key"}));
}

TEST(FieldJson, JsonFieldsAreCarriedAsTheyAre) {
    const std::string text = R"({"payload":{"z":1,"a":[true,null,{"q":"w"}]},"sig":"s"})";

    const auto read = field_json::Read<field_json_test::Envelope>(text);

    ASSERT_TRUE(read.Ok()) << read.Error();
    EXPECT_EQ(read.Value().sig, "s");
    // Equal text means that "z" still comes before "a" and that the null inside the array was
    // kept. The source is written without spaces because Write is compact.
    EXPECT_EQ(field_json::Write(read.Value()), text);
}
