/*
 * These tests run ReplayGuard::Admit, which tells a first request from a repeated one and from one
 * there is no room for. Each table row feeds a new guard a sequence of admissions, so an expected
 * outcome depends on the ones before it in its row. The current time is an argument of Admit, so
 * nothing here sleeps or reads a clock. A second test covers what the constructor refuses.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "dev_backend/ReplayGuard.h"

using quendle::dev_backend::ReplayGuard;
using Outcome = ReplayGuard::Outcome;
using namespace std::chrono_literals;

namespace {

// Milliseconds, the unit the guard compares with its window: at 1000 ms, a ts of T0 is still
// remembered at T0 + 1000 and forgotten at T0 + 1001.
constexpr std::int64_t T0 = 1'700'000'000'000;
const std::string SigA(32, 'a');
const std::string SigB(32, 'b');

struct Admission {
    std::string device;
    // Points at SigA or SigB, which outlive the table; the loop dereferences it unchecked, so it
    // must not be null.
    const std::string* sig;
    std::int64_t ts;
    std::int64_t now;
    Outcome expected;
};

// Each case runs its admissions in order on a new guard with a window of 1 s.
TEST(ReplayGuard, AcceptsEachSignedRequestOfADeviceOnceWhileItsTimestampIsAccepted) {
    struct Case {
        const char* name;
        std::size_t capacity;
        std::vector<Admission> admissions;
    };
    // Trace of the last row, capacity 2: at T0 + 1200 the request with ts T0 is past its end at T0
    // + 1000, while the one with T0 + 600 stays until T0 + 1600. One place is free, d3 takes it,
    // and d4 finds the guard full.
    const std::vector<Case> cases = {
        {"the same request again is a replay",
         10,
         {{"d1", &SigA, T0, T0, Outcome::First}, {"d1", &SigA, T0, T0 + 5, Outcome::Replayed}}},
        {"another signature or another device is a request of its own",
         10,
         {{"d1", &SigA, T0, T0, Outcome::First},
          {"d1", &SigB, T0, T0, Outcome::First},
          {"d2", &SigA, T0, T0, Outcome::First},
          {"d2", &SigA, T0, T0, Outcome::Replayed}}},
        {"remembered up to the last moment its ts is accepted",
         10,
         {{"d1", &SigA, T0, T0, Outcome::First}, {"d1", &SigA, T0, T0 + 1000, Outcome::Replayed}}},
        {"forgotten once its ts is refused anyway",
         10,
         {{"d1", &SigA, T0, T0, Outcome::First}, {"d1", &SigA, T0, T0 + 1001, Outcome::First}}},
        {"a ts ahead of the clock is remembered until it is that far behind",
         10,
         {{"d1", &SigA, T0 + 900, T0, Outcome::First},
          {"d1", &SigA, T0 + 900, T0 + 1900, Outcome::Replayed}}},
        // The later "ts" arrives first: each is forgotten by its own time, not by arrival.
        {"requests arriving out of ts order expire in ts order",
         10,
         {{"d1", &SigA, T0 + 500, T0, Outcome::First},
          {"d1", &SigB, T0, T0, Outcome::First},
          {"d1", &SigB, T0, T0 + 1200, Outcome::First},
          {"d1", &SigA, T0 + 500, T0 + 1200, Outcome::Replayed}}},
        {"full, a new request is refused and not remembered",
         2,
         {{"d1", &SigA, T0, T0, Outcome::First},
          {"d2", &SigA, T0, T0, Outcome::First},
          {"d3", &SigA, T0, T0, Outcome::Full},
          {"d1", &SigA, T0, T0, Outcome::Replayed},
          {"d3", &SigA, T0, T0, Outcome::Full}}},
        {"room is made as requests are forgotten",
         2,
         {{"d1", &SigA, T0, T0, Outcome::First},
          {"d2", &SigA, T0 + 600, T0, Outcome::First},
          {"d3", &SigA, T0 + 1200, T0 + 1200, Outcome::First},
          {"d4", &SigA, T0 + 1200, T0 + 1200, Outcome::Full}}},
    };
    for (const Case& c : cases) {
        ReplayGuard guard(1000ms, c.capacity);
        for (std::size_t i = 0; i < c.admissions.size(); ++i) {
            const Admission& a = c.admissions[i];
            // EXPECT lets the row go on after a wrong outcome, so later failures in the same row
            // may only follow from the first one.
            EXPECT_EQ(guard.Admit(a.device, *a.sig, a.ts, a.now), a.expected)
                << c.name << ": admission " << i + 1;
        }
    }
}

TEST(ReplayGuard, RefusesAWindowOrCapacityThatCouldHoldNothing) {
    EXPECT_THROW(ReplayGuard(0ms, 10), std::invalid_argument);
    EXPECT_THROW(ReplayGuard(1000ms, 0), std::invalid_argument);
}

}  // namespace
