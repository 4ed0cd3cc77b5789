#include "dsp/random.h"

#include <ctime>

CRandom::CRandom(float scale) : factor(scale * 4.656613e-10f) { RandomSeed(); }

// The seed comes from the clock directly rather than through the C
// library's shared generator, which other threads may be using.
void CRandom::RandomSeed() {
    const auto seconds = static_cast<uint32_t>(std::time(nullptr));
    state = static_cast<int32_t>(seconds * 1664525u + 1013904223u);
}
