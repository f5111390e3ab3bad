#pragma once

#include <string>

namespace quendle::sdk::ad_mediation {

/// The reward of a rewarded ad watched to its end.
struct Reward {
    std::string label;
    int amount = 0;
};

}  // namespace quendle::sdk::ad_mediation
