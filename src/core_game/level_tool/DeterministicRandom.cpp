/*
 * Produces the repeatable number sequence behind the generator: the seed is stretched into four
 * state words, Next advances them, and Below reduces the output to a range.
 */
#include "core_game/level_tool/DeterministicRandom.h"

#include <stdexcept>

namespace quendle::core_game::level_tool {
namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t RotateLeft(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

DeterministicRandom::DeterministicRandom(std::uint64_t seed) {
    for (std::uint64_t& word : _state) {
        word = SplitMix(seed);
    }
}

std::uint64_t DeterministicRandom::Next() {
    // The result is taken from the state before it is advanced, and the order of the updates below
    // is part of the sequence.
    const std::uint64_t result = RotateLeft(_state[1] * 5, 7) * 9;
    const std::uint64_t t = _state[1] << 17;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= t;
    _state[3] = RotateLeft(_state[3], 45);
    return result;
}

std::uint64_t DeterministicRandom::Below(std::uint64_t bound) {
    if (bound == 0) {
        throw std::invalid_argument("DeterministicRandom::Below: the bound must be positive");
    }
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = ~std::uint64_t{0} - (~std::uint64_t{0} % bound);
    // For a bound of 10 the limit ends in 610, a multiple of 10, and the six values from there up
    // are redrawn.
    std::uint64_t value = Next();
    while (value >= limit) {
        value = Next();
    }
    return value % bound;
}

}  // namespace quendle::core_game::level_tool
