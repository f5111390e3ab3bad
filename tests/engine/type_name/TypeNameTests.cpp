/*
 * Checks that the names of types and enum members come out as one fixed text. Sample types and
 * enums are declared first in a named namespace, since full names spell out every enclosing scope;
 * the tests then compare full and short type names, and enum values with and without a member. The
 * static_asserts repeat a few checks at compile time, where a wrong name stops the build.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/type_name/EnumName.h"
#include "engine/type_name/TypeName.h"

namespace quendle::tests::type_names {

struct Plain {};
struct Outer {
    struct Inner {};
};
template <typename T>
struct Box {};
template <typename T, typename U>
struct Pair {};
template <typename T>
struct Holder {
    struct Nested {};
};
enum class Trigger { Initialization = 0, MainMenu = 1, Game = 2, WinScreen = 3, UserDeletion = 4 };
enum Unscoped { First, Second };
// The enums vary the underlying type because it decides how a value is looked up and printed:
// negative values, the top of an unsigned byte, 64 bits, and two members that share one value.
enum class Signed : std::int8_t { Low = -100, High = 100 };
enum class Small : std::uint8_t { Zero = 0, Top = 255 };
enum class Wide : std::uint64_t { Zero = 0 };
enum class Aliased { Original = 1, Alias = 1 };

namespace {
// Compilers spell an unnamed namespace in different ways; the expected name settles on
// {anonymous}.
struct Hidden {};
}  // namespace

}  // namespace quendle::tests::type_names

namespace {

using namespace quendle::tests::type_names;
using quendle::engine::type_name::EnumName;
using quendle::engine::type_name::FullTypeName;
using quendle::engine::type_name::ShortTypeName;
using quendle::engine::type_name::TryEnumName;

// Both names are worked out while compiling.
static_assert(FullTypeName<Plain>() == "quendle::tests::type_names::Plain");
static_assert(ShortTypeName<Plain>() == "Plain");
static_assert(TryEnumName(Trigger::Game) == "Game");

struct NameCase {
    std::string_view full;
    std::string_view shortName;
    std::string_view expectedFull;
    std::string_view expectedShort;
};

TEST(TypeNameTest, NamesOfClassesTemplatesAndBuiltInsAreTheSameUnderEveryCompiler) {
    // A short name drops the qualification inside template arguments too, so Box<Trigger> stays
    // readable, and a nested type loses its enclosing class with that class's arguments.
    // std::string appears as the template behind the alias, without its default arguments.
    const NameCase cases[] = {
        {FullTypeName<Plain>(), ShortTypeName<Plain>(), "quendle::tests::type_names::Plain",
         "Plain"},
        {FullTypeName<Outer::Inner>(), ShortTypeName<Outer::Inner>(),
         "quendle::tests::type_names::Outer::Inner", "Inner"},
        {FullTypeName<Box<Trigger>>(), ShortTypeName<Box<Trigger>>(),
         "quendle::tests::type_names::Box<quendle::tests::type_names::Trigger>", "Box<Trigger>"},
        {FullTypeName<Box<Box<Plain>>>(), ShortTypeName<Box<Box<Plain>>>(),
         "quendle::tests::type_names::Box<quendle::tests::type_names::Box<quendle::tests::"
         "type_names::Plain>>",
         "Box<Box<Plain>>"},
        {FullTypeName<Pair<int, Plain>>(), ShortTypeName<Pair<int, Plain>>(),
         "quendle::tests::type_names::Pair<int, quendle::tests::type_names::Plain>",
         "Pair<int, Plain>"},
        {FullTypeName<Holder<Plain>::Nested>(), ShortTypeName<Holder<Plain>::Nested>(),
         "quendle::tests::type_names::Holder<quendle::tests::type_names::Plain>::Nested", "Nested"},
        {FullTypeName<const Plain*>(), ShortTypeName<const Plain*>(),
         "const quendle::tests::type_names::Plain*", "const Plain*"},
        {FullTypeName<std::shared_ptr<Plain>>(), ShortTypeName<std::shared_ptr<Plain>>(),
         "std::shared_ptr<quendle::tests::type_names::Plain>", "shared_ptr<Plain>"},
        {FullTypeName<std::string>(), ShortTypeName<std::string>(), "std::basic_string<char>",
         "basic_string<char>"},
        {FullTypeName<Hidden>(), ShortTypeName<Hidden>(),
         "quendle::tests::type_names::{anonymous}::Hidden", "Hidden"},
        {FullTypeName<int>(), ShortTypeName<int>(), "int", "int"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.full, c.expectedFull);
        EXPECT_EQ(c.shortName, c.expectedShort);
    }
}

TEST(EnumNameTest, MembersAreNamedAndOtherValuesFallBackToTheirNumber) {
    EXPECT_EQ(EnumName(Trigger::Initialization), "Initialization");
    EXPECT_EQ(EnumName(Trigger::Game), "Game");
    EXPECT_EQ(EnumName(Trigger::UserDeletion), "UserDeletion");
    // No member has the value 7, so EnumName writes the number, while TryEnumName returns an empty
    // text that callers can test for.
    EXPECT_EQ(EnumName(static_cast<Trigger>(7)), "7");
    EXPECT_EQ(EnumName(static_cast<Trigger>(-3)), "-3");
    EXPECT_EQ(TryEnumName(static_cast<Trigger>(7)), "");

    EXPECT_EQ(EnumName(Second), "Second");
    EXPECT_EQ(EnumName(Signed::Low), "Low");
    EXPECT_EQ(EnumName(Signed::High), "High");
    EXPECT_EQ(EnumName(Small::Top), "Top");
    // A one-byte value must be printed as a number; treated as a character it would give a single
    // byte instead of "254".
    EXPECT_EQ(EnumName(static_cast<Small>(254)), "254");
    // Both members have the value 1 and cannot be told apart, so the one declared first gives the
    // name.
    EXPECT_EQ(EnumName(Aliased::Alias), "Original");
}

TEST(EnumNameTest, ValuesOutsideTheRangeLookedAtAreWrittenAsNumbers) {
    EXPECT_EQ(EnumName(static_cast<Trigger>(100000)), "100000");
    // One below the lowest value looked up, which is -128, so the number is the only possible
    // answer.
    EXPECT_EQ(EnumName(static_cast<Trigger>(quendle::engine::type_name::kEnumNameMin - 1)), "-129");
    EXPECT_EQ(EnumName(Wide::Zero), "Zero");
    // The largest 64-bit value shows that unsigned types are printed as unsigned; through a signed
    // type it would read "-1".
    EXPECT_EQ(EnumName(static_cast<Wide>(18446744073709551615ull)), "18446744073709551615");
}

}  // namespace
