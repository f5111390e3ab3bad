/*
 * The tests issue tokens from a SessionRegistry, move time forward and look at which tokens Find
 * still knows and how many Held counts. Time comes from the fixture: Make gives the registry a
 * function that reads _now, and Advance changes _now, so lifetimes pass without waiting. Two rules
 * are checked apart and together: a token ends with its lifetime, and a device keeps only a
 * limited number of its newest tokens.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "dev_backend/SessionRegistry.h"

using quendle::dev_backend::SessionRegistry;
using namespace std::chrono_literals;

namespace {

/// A registry on a clock the test moves.
class SessionRegistryTest : public ::testing::Test {
protected:
    // The clock function captures the fixture and reads _now at each call, so Advance also reaches
    // registries made earlier. A registry must therefore not outlive the fixture.
    SessionRegistry Make(std::chrono::seconds lifetime, std::size_t tokensPerDevice) {
        return SessionRegistry(lifetime, tokensPerDevice, [this] { return _now; });
    }

    void Advance(std::chrono::seconds by) { _now += by; }

    std::chrono::steady_clock::time_point _now{std::chrono::hours(1)};
};

TEST_F(SessionRegistryTest, ATokenNamesItsAccountAndDeviceUntilItsLifetimeEnds) {
    SessionRegistry registry = Make(60s, 5);
    const std::string token = registry.Issue(42, "device-1");

    // The end is exclusive: with a lifetime of 60 s the token is found at 59 s and gone at exactly
    // 60 s.
    Advance(59s);
    const auto session = registry.Find(token);
    ASSERT_TRUE(session.has_value());
    EXPECT_EQ(session->accountId, 42);
    EXPECT_EQ(session->deviceId, "device-1");

    Advance(1s);
    EXPECT_FALSE(registry.Find(token).has_value());
    EXPECT_FALSE(registry.Find("").has_value());
    EXPECT_FALSE(registry.Find(std::string(64, '0')).has_value());
}

// Logins of one device, each `gap` after the last, then a look at every token `after` the last.
TEST_F(SessionRegistryTest, ADeviceKeepsItsNewestTokensEachUntilItsOwnExpiry) {
    struct Case {
        const char* name;
        std::size_t tokensPerDevice;
        int logins;
        std::chrono::seconds gap;
        std::chrono::seconds after;
        std::vector<bool> valid;  // per login, in login order
    };
    const std::vector<Case> cases = {
        {"a second login leaves the first token valid", 5, 2, 1s, 0s, {true, true}},
        {"the limit is reached, nothing dropped", 5, 5, 1s, 0s, {true, true, true, true, true}},
        {"the sixth login drops the first token only",
         5,
         6,
         1s,
         0s,
         {false, true, true, true, true, true}},
        {"two past a limit of one keep the last", 1, 3, 1s, 0s, {false, false, true}},
        // Lifetime 100 s: logins at 0, 40, 80; looked at 110 s, then the first has expired.
        {"each token expires on its own", 5, 3, 40s, 30s, {false, true, true}},
    };
    for (const Case& c : cases) {
        SessionRegistry registry = Make(100s, c.tokensPerDevice);
        std::vector<std::string> tokens;
        for (int i = 0; i < c.logins; ++i) {
            // No wait before the first login, so n logins span n - 1 gaps. With three logins 40 s
            // apart and 30 s after, the tokens are 110, 70 and 30 s old when looked at, and only
            // the first is past 100 s.
            if (i > 0) {
                Advance(c.gap);
            }
            tokens.push_back(registry.Issue(7, "device-1"));
        }
        Advance(c.after);

        // Lookups start after the last login, so they can't influence which tokens the logins
        // dropped.
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            EXPECT_EQ(registry.Find(tokens[i]).has_value(), c.valid[i])
                << c.name << ": login " << i + 1;
        }
    }
}

// With a limit of two, the first token is 120 s old when looked up and has expired. The third and
// fourth are issued at that same moment, when the second is only 60 s old. The second is thus
// missing because of the limit, not its age, which shows that the lookup of the expired token did
// not upset the device's count.
TEST_F(SessionRegistryTest, LookingUpAnExpiredTokenKeepsTheLimitOnTheDevicesOthers) {
    SessionRegistry registry = Make(100s, 2);
    const std::string first = registry.Issue(7, "device-1");
    Advance(60s);
    const std::string second = registry.Issue(7, "device-1");
    Advance(60s);
    ASSERT_FALSE(registry.Find(first).has_value());

    const std::string third = registry.Issue(7, "device-1");
    const std::string fourth = registry.Issue(7, "device-1");

    EXPECT_FALSE(registry.Find(second).has_value());
    EXPECT_TRUE(registry.Find(third).has_value());
    EXPECT_TRUE(registry.Find(fourth).has_value());
}

TEST_F(SessionRegistryTest, OneDevicesLoginsNeverDropAnotherDevicesToken) {
    SessionRegistry registry = Make(100s, 1);
    const std::string other = registry.Issue(1, "device-1");
    // With a limit of one, the second login of device-2 has to drop a token, and it must be
    // device-2's own.
    registry.Issue(2, "device-2");
    const std::string last = registry.Issue(2, "device-2");

    EXPECT_TRUE(registry.Find(other).has_value());
    EXPECT_TRUE(registry.Find(last).has_value());
}

TEST_F(SessionRegistryTest, ExpiredTokensOfDevicesThatNeverReturnAreForgotten) {
    SessionRegistry registry = Make(100s, 5);
    constexpr int Devices = 5000;
    for (int i = 0; i < Devices; ++i) {
        registry.Issue(i, "gone-" + std::to_string(i));
    }
    Advance(101s);
    // The device names are new, so the limit per device can't remove the old tokens; only their
    // expiry can.
    for (int i = 0; i < Devices; ++i) {
        registry.Issue(i, "new-" + std::to_string(i));
    }

    // Every one of the first devices' tokens had expired; holding them all would make 10,000.
    EXPECT_LT(registry.Held(), 2u * Devices);
    // The new tokens are all within their lifetime and must all be held. The two bounds leave open
    // when expired tokens are cleared, as long as some are gone by now.
    EXPECT_GE(registry.Held(), static_cast<std::size_t>(Devices));
}

TEST_F(SessionRegistryTest, RefusesALifetimeOrLimitThatCouldHoldNoToken) {
    EXPECT_THROW(Make(0s, 5), std::invalid_argument);
    EXPECT_THROW(Make(60s, 0), std::invalid_argument);
}

}  // namespace
