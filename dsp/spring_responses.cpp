#include "dsp/spring_responses.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const SpringRecipe kRecipes[kSpringCount] = {
    {"Combo Spring", 55126, 617, 40, 0.62f, -0.82f, 0.25f, 0},
    {"Tank Short", 99995, 743, 56, 0.66f, -0.87f, 0.18f, 529},
    {"Tank Long", 99995, 941, 64, 0.68f, -0.9f, 0.12f, 661},
};

// One spring: impulse -> [delay -> all-pass chain -> damping -> x feedback] loop.
void AddSpring(float* out, int32_t length, int32_t roundTrip, int32_t stages, float a, float feedback,
               float damping, float weight) {
    std::vector<float> delay(roundTrip, 0.0f);
    std::vector<float> state(stages, 0.0f);
    float low = 0.0f;
    int32_t at = 0;
    for (int32_t n = 0; n < length; ++n) {
        const float input = n == 0 ? 1.0f : 0.0f;
        float x = delay[at];
        // First-order all-passes y = -a x + s; s = x + a y: dispersion.
        for (int32_t k = 0; k < stages; ++k) {
            const float y = -a * x + state[k];
            state[k] = x + a * y;
            x = y;
        }
        low += (x - low) * (1.0f - damping);
        out[n] += weight * low;
        delay[at] = input + feedback * low;
        if (++at >= roundTrip) at = 0;
    }
}

}  // namespace

const SpringRecipe& SpringRecipeAt(int index) { return kRecipes[std::clamp(index, 0, kSpringCount - 1)]; }

int32_t SynthesiseSpring(int index, float* out) {
    const SpringRecipe& r = SpringRecipeAt(index);
    std::fill_n(out, r.length, 0.0f);
    AddSpring(out, r.length, r.roundTrip, r.dispersion, r.allPass, r.feedback, r.damping, 1.0f);
    if (r.secondRoundTrip > 0)
        AddSpring(out, r.length, r.secondRoundTrip, r.dispersion * 3 / 4, r.allPass, r.feedback * 0.97f, r.damping,
                  0.7f);
    // A short fade keeps the end of the recording click-free.
    const int32_t fade = std::min<int32_t>(2048, r.length);
    for (int32_t i = 0; i < fade; ++i) out[r.length - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    return r.length;
}
