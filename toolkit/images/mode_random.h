#pragma once
// The private generator behind the Dissolve blend mode and the Dissolve and
// Jitter tables. It repeats the additive-feedback sequence of the C library's
// default rand(), so patterns match those drawn with it, but its state belongs
// to the toolkit alone: no other code can disturb a dissolve pattern.

#include <array>
#include <cstdint>

class GModeRandom {
public:
    explicit GModeRandom(uint32_t seed = 1) { Seed(seed); }
    void Seed(uint32_t seed);
    // 0..2^31 - 1.
    int32_t Next();

private:
    std::array<int32_t, 34> ring_{};
    int index_ = 0;
};
