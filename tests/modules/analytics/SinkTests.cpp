/*
 * Checks how analytics values are turned into what the two SDKs receive. Values are first tested
 * on their own, as invariant text and as rounded decimal amounts. Each sink is then given a
 * parameter map and the fake SDK's record is compared: the attribution sink sends text, while the
 * analytics sink keeps numbers as typed parameters. The last test covers the map itself, whose
 * insertion order both sinks carry over.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "FakeSdks.h"
#include "modules/analytics/AnalyticsLevelType.h"
#include "modules/analytics/AppsflyerAnalyticsElement.h"
#include "modules/analytics/DecimalNumber.h"
#include "modules/analytics/FirebaseAnalyticsElement.h"
#include "support/RecordingLogger.h"

namespace {

using namespace quendle::modules::analytics;
using quendle::sdk::analytics::AnalyticsParameter;
using quendle::sdk::attribution::AttributionEventValues;
using quendle::tests::FakeAnalyticsSdk;
using quendle::tests::FakeAttributionSdk;
using quendle::tests::RecordingLogger;
using testing::ElementsAre;

// A floating-point number gets the shortest text that reads back as the same value of its own
// type, so 0.1F gives "0.1" and not its longer double form. Exponent form starts at 1e15 for a
// double and at 1e7 for a float: 123456789012345.0 stays plain, 1e15 becomes "1E+15". On the small
// side 0.0001 is plain and 0.00001 becomes "1E-05", with at least two exponent digits.
TEST(AnalyticsValueTest, TextsAreTheSameOnEveryMachine) {
    struct Case {
        AnalyticsValue value;
        const char* text;
    };
    const Case cases[] = {
        {AnalyticsValue(), ""},
        {"level", "level"},
        {42, "42"},
        {std::int64_t{-9000000000}, "-9000000000"},
        {std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
        {true, "True"},
        {false, "False"},
        {AnalyticsLevelType::Standart, "Standart"},
        {0.5, "0.5"},
        {0.1 + 0.2, "0.30000000000000004"},
        {-0.0, "-0"},
        {100.0, "100"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {1.5e300, "1.5E+300"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {-2.5e-7, "-2.5E-07"},
        {0.1F, "0.1"},
        {1234567.0F, "1234567"},
        {1e7F, "1E+07"},
        {std::nan(""), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.ToText(), c.text);
    }
}

// The limit counts significant digits, not decimal places: 123456789.123456789 keeps nine digits
// before the point and six after it, giving "123456789.123457". Trailing zeros go, negative zero
// loses its sign, and 1e-29 is so small that it becomes "0".
TEST(DecimalNumberTest, AmountsArePlainDecimalsOfAtMostFifteenDigitsWithoutExponent) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.0125 + 0.0094, "0.0219"},  // 0.021900000000000003 as a double
        {0.00004, "0.00004"},
        {0.1 + 0.2, "0.3"},
        {3.0, "3"},
        {0.0, "0"},
        {-0.0, "0"},
        {-0.0125, "-0.0125"},
        {1.0 / 3.0, "0.333333333333333"},
        {123456789.123456789, "123456789.123457"},
        {1e20, "100000000000000000000"},
        {2.5e-7, "0.00000025"},
        {1e-29, "0"},
        {std::nan(""), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
    };
    for (const Case& c : cases) {
        const DecimalNumber amount(c.value);
        EXPECT_EQ(amount.ToText(), c.text) << "value " << c.value;
        // Wrapping the amount in an AnalyticsValue must not change its text, since the sinks
        // receive it in that form.
        EXPECT_EQ(AnalyticsValue(amount).ToText(), c.text);
    }
    // The analytics sink receives the rounded amount.
    EXPECT_EQ(DecimalNumber(0.0125 + 0.0094).Value(), 0.0219);
}

// The text is rewritten just when the whole of it reads as one number with a decimal comma. Sign,
// spaces, currency and exponent are then worked into a plain decimal: "1,5e3" moves the point
// three places to "1500", "(2,5)" becomes "-2.5", and "007,50" loses its leading zeros but keeps
// the final one. Texts with a second comma, an open bracket, stray letters or too many digits pass
// through unchanged.
TEST(AppsflyerAnalyticsElementTest, ADecimalCommaBecomesAPointAndOtherTextsStayAsTheyAre) {
    // Some literals in the table are split after their byte escapes because a hex escape takes in
    // all hex digits that follow; joined, the "1" or "0" behind it would become part of the
    // escape.
    struct Case {
        AnalyticsValue value;
        const char* sent;
    };
    // What a standard number reader would not give: the decimals as written ("1,50"; 17 digits
    // and more, which a double rounds) and the Swedish forms below.
    const Case cases[] = {
        {"1,5", "1.5"},
        {0.5, "0.5"},
        {true, "True"},
        {"a,b", "a,b"},
        {"1,50", "1.50"},
        {"12345678901234567,89", "12345678901234567.89"},
        {"-1,5", "-1.5"},
        {"\xE2\x88\x92"
         "1,5",
         "-1.5"},  // U+2212, the Swedish minus sign
        {"1,5-", "-1.5"},
        {"(2,5)", "-2.5"},
        {"1 000,25", "1000.25"},
        {"1\xC2\xA0"
         "000,25",
         "1000.25"},  // no-break space between digit groups
        {" 12,5 kr ", "12.5"},
        {"1,5e3", "1500"},
        {"1,5E-2", "0.015"},
        {",5", "0.5"},
        {"0,0", "0.0"},
        {"007,50", "7.50"},
        {"1,2,3", "1,2,3"},
        {"1.000,5", "1.000,5"},
        {"1,5x", "1,5x"},
        {"1,5e", "1,5e"},
        {",", ","},
        {"(1,5", "(1,5"},
        {"123456789012345678901234567890,5", "123456789012345678901234567890,5"},
        {"1.5", "1.5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppsflyerAnalyticsElement::GetFormattedPair(c.value), c.sent)
            << "value " << c.value.ToText();
    }
}

TEST(AppsflyerAnalyticsElementTest, SendsEveryValueAsTextInMapOrderAndPassesAnAbsentMapOn) {
    auto sdk = std::make_shared<FakeAttributionSdk>();
    AppsflyerAnalyticsElement element(std::make_shared<RecordingLogger>(), sdk);
    // The amount shows why DecimalNumber exists: as a plain double, 0.00004 would be sent as
    // "4E-05". A null value is sent as empty text and its key stays in the map.
    const AnalyticsParameters parameters{{"revenue", "1,5"},
                                         {"ads_removed", false},
                                         {"value", 0.25},
                                         {"count", 3},
                                         {"amount", DecimalNumber(0.00004)},
                                         {"none", nullptr}};
    element.SendEvent("interstitial_show", &parameters, AnalyticsType::Appsflyer);
    element.SendEvent("inter_instead_rewarded", nullptr, AnalyticsType::All);

    ASSERT_EQ(sdk->sent.size(), 2U);
    EXPECT_EQ(sdk->sent[0].values, (AttributionEventValues{{"revenue", "1.5"},
                                                           {"ads_removed", "False"},
                                                           {"value", "0.25"},
                                                           {"count", "3"},
                                                           {"amount", "0.00004"},
                                                           {"none", ""}}));
    EXPECT_EQ(sdk->sent[1].name, "inter_instead_rewarded");
    // An absent map arrives as no value at all, which the SDK can tell from an empty map.
    EXPECT_FALSE(sdk->sent[1].values.has_value());
}

// Integers of all widths become Integer parameters and floating-point numbers Floating ones; bool,
// enum, text and null go out as Text. The comma text stays "1,5" here, unlike in the attribution
// sink, and null becomes "NULL" instead of empty text.
TEST(FirebaseAnalyticsElementTest, EachValueTypeBecomesItsParameterKind) {
    auto sdk = std::make_shared<FakeAnalyticsSdk>();
    FirebaseAnalyticsElement element(std::make_shared<RecordingLogger>(), sdk);
    // The first value is 1099511627776, which does not fit in 32 bits, so a narrowing conversion
    // on the way would show.
    const AnalyticsParameters parameters{
        {"i64", std::int64_t{1} << 40},
        {"i32", -7},
        {"i16", std::int16_t{300}},
        {"byte", std::uint8_t{255}},
        {"double", 0.5},
        {"float", 0.1F},
        {"decimal", DecimalNumber(0.0125 + 0.0094)},
        {"null", nullptr},
        {"text", "USD"},
        {"bool", true},
        {"enum", AnalyticsLevelType::Standart},
        {"comma", "1,5"},
    };
    element.SendEvent("ad_revenue_paid", &parameters, AnalyticsType::Firebase);

    ASSERT_EQ(sdk->logged.size(), 1U);
    EXPECT_EQ(sdk->logged[0].name, "ad_revenue_paid");
    // ElementsAre also compares positions, so the parameters must keep the map's order. The float
    // is expected as its widened double, which is not exactly 0.1.
    EXPECT_THAT(
        sdk->logged[0].parameters,
        ElementsAre(
            AnalyticsParameter::Integer("i64", std::int64_t{1} << 40),
            AnalyticsParameter::Integer("i32", -7), AnalyticsParameter::Integer("i16", 300),
            AnalyticsParameter::Integer("byte", 255), AnalyticsParameter::Floating("double", 0.5),
            AnalyticsParameter::Floating("float", static_cast<double>(0.1F)),
            AnalyticsParameter::Floating("decimal", 0.0219),
            AnalyticsParameter::Text("null", "NULL"), AnalyticsParameter::Text("text", "USD"),
            AnalyticsParameter::Text("bool", "True"), AnalyticsParameter::Text("enum", "Standart"),
            AnalyticsParameter::Text("comma", "1,5")));
}

TEST(FirebaseAnalyticsElementTest, NeedsAParameterMapButAcceptsAnEmptyOne) {
    auto sdk = std::make_shared<FakeAnalyticsSdk>();
    FirebaseAnalyticsElement element(std::make_shared<RecordingLogger>(), sdk);
    // The exception comes before anything is logged, so the size of 1 further down counts just the
    // call with the empty map.
    EXPECT_THROW(element.SendEvent("e", nullptr, AnalyticsType::Firebase), std::invalid_argument);
    const AnalyticsParameters empty;
    element.SendEvent("e", &empty, AnalyticsType::Firebase);
    ASSERT_EQ(sdk->logged.size(), 1U);
    EXPECT_TRUE(sdk->logged[0].parameters.empty());
}

TEST(AnalyticsParametersTest, KeepsInsertionOrderAndOneValuePerKey) {
    AnalyticsParameters parameters{{"b", 1}, {"a", 2}};
    // Set on an existing key replaces the value but keeps the place, so "b" stays in front with 3,
    // while the new key "c" goes to the end.
    parameters.Set("b", 3);
    parameters.Set("c", 4);
    // Add refuses a key that is present and leaves the old value: "a" is still 2 in the final
    // text.
    EXPECT_THROW(parameters.Add("a", 5), std::invalid_argument);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_THROW((AnalyticsParameters{{"x", 1}, {"x", 2}}), std::invalid_argument);
    std::string order;
    for (const auto& [key, value] : parameters) {
        order += key + "=" + value.ToText() + ";";
    }
    EXPECT_EQ(order, "b=3;a=2;c=4;");
}

}  // namespace
