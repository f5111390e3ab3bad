#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace quendle::core_game::level_tool {

// A seeded random source whose sequence is fixed by this code alone (xoshiro256** seeded through
// splitmix64), unlike the standard distributions whose results differ between standard
// libraries: the same seed makes the same catalogue everywhere.
class DeterministicRandom {
public:
    explicit DeterministicRandom(std::uint64_t seed);

    std::uint64_t Next();

    // Uniform in [0, bound); bound must be positive.
    std::uint64_t Below(std::uint64_t bound);

    template <typename T>
    void Shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            std::swap(items[i - 1], items[static_cast<std::size_t>(Below(i))]);
        }
    }

private:
    std::uint64_t _state[4];
};

}  // namespace quendle::core_game::level_tool
