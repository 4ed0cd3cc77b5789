#pragma once
// The DSP code's small pseudo-random generator: a 32-bit linear
// congruential generator whose state, read as a signed number, scales to
// values in -scale .. scale.

#include <cstdint>

class CRandom {
public:
    explicit CRandom(float scale);
    // Seeds from the time of day (generators made within one second agree).
    void RandomSeed();
    float Next() {
        state = static_cast<int32_t>(static_cast<uint32_t>(state) * 1664525u + 1013904223u);
        return factor * static_cast<float>(state);
    }

    float factor;
    int32_t state = 0;
};
