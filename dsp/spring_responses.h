#pragma once
// The three built-in spring responses of the spring reverb (one modelled on
// a combo amplifier's spring, two on spring tanks), recorded at 22050 Hz.
// They are synthesised, not measured: a loop of a round-trip delay and a
// chain of first-order all-passes (the spring's dispersion, which makes each
// echo a falling chirp) with a decaying feedback, driven by one impulse.
// tools/spring_response writes them out for listening and inspection.

#include <cstdint>

struct SpringRecipe {
    const char* name;
    int32_t length;          // samples at the recorded rate
    int32_t roundTrip;       // loop delay in samples
    int32_t dispersion;      // all-passes in the loop
    float allPass;           // their coefficient
    float feedback;          // loop gain per round trip (sign gives the polarity)
    float damping;           // one-pole low-pass coefficient in the loop (0 = none)
    int32_t secondRoundTrip; // a second, shorter spring summed in (0 = none)
};

constexpr float kSpringRecordedRate = 22050.0f;
constexpr int32_t kSpringCapacity = 100000;
constexpr int32_t kSpringRecordedOffset = -256;
constexpr int kSpringCount = 3;

const SpringRecipe& SpringRecipeAt(int index);
// Fills out (capacity at least the recipe's length) with spring `index`;
// deterministic. Returns the length written.
int32_t SynthesiseSpring(int index, float* out);
