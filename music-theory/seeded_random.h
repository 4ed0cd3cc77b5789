#pragma once
// A small seeded generator (splitmix64) owned by whoever needs random numbers,
// so that results depend on the seed alone and not on other callers.

#include <cstdint>

class SeededRandom {
public:
    explicit SeededRandom(uint64_t seed = 1) : state_(seed) {}

    uint64_t Next()
    {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in 0..bound-1 (bound > 0), without modulo bias.
    uint32_t Below(uint32_t bound)
    {
        const uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
        uint64_t value;
        do {
            value = Next();
        } while (value >= limit);
        return static_cast<uint32_t>(value % bound);
    }

private:
    uint64_t state_;
};
