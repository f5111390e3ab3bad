/*
 * Turns an account id into experiment groups and a split bucket purely by hashing, so nothing is
 * stored and the same inputs give the same answer.
 */
#include "dev_backend/AbTestAssigner.h"

#include <utility>

namespace quendle::dev_backend {

namespace {

// SplitMix64's finalizer: consecutive ids land in unrelated buckets.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

}  // namespace

AbTestAssigner::AbTestAssigner(std::vector<std::int64_t> experiments)
    : _experiments(std::move(experiments)) {}

std::vector<std::int64_t> AbTestAssigner::GroupsFor(std::int64_t accountId) const {
    std::vector<std::int64_t> groups;
    groups.reserve(_experiments.size());
    for (const std::int64_t experiment : _experiments) {
        // Hashing the experiment before the XOR varies the outcome per experiment, so an account's
        // variant in one does not settle its variant in the next. For experiment 2, an odd hash
        // gives 2 * 10 + 1 = 21.
        const auto variant =
            static_cast<std::int64_t>(Mix(static_cast<std::uint64_t>(accountId) ^
                                          Mix(static_cast<std::uint64_t>(experiment))) %
                                      2);
        groups.push_back(experiment * 10 + variant);
    }
    return groups;
}

int AbTestAssigner::SplitFor(std::int64_t accountId) const {
    return static_cast<int>(Mix(static_cast<std::uint64_t>(accountId)) % 100);
}

}  // namespace quendle::dev_backend
