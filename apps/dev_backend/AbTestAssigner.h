#pragma once

#include <cstdint>
#include <vector>

namespace quendle::dev_backend {

/// Puts accounts into A/B test groups by their id alone, so an account always gets the same
/// groups (across logins and restarts) and accounts spread evenly over the variants.
class AbTestAssigner {
public:
    explicit AbTestAssigner(std::vector<std::int64_t> experiments);

    /// One group per experiment E, in the order given: E * 10 + v, where the variant v (0 or 1)
    /// is a hash of the account id and E.
    std::vector<std::int64_t> GroupsFor(std::int64_t accountId) const;

    /// The account's split bucket, 0 to 99.
    int SplitFor(std::int64_t accountId) const;

private:
    std::vector<std::int64_t> _experiments;
};

}  // namespace quendle::dev_backend
