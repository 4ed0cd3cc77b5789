#pragma once
// The synthesized impulse response: decaying noise made of randomly spaced
// reflections whose spacing glides from an initial to a final value, split
// at a crossover into a high band common to all channels and a low band of
// each channel's own, and, from three records on, each record delayed by
// the distance from its input's speaker to its output's speaker. The same
// seed and values always give the same response, so a setting that keeps the
// seed rebuilds it exactly.
//
// Runs on the loader thread: it allocates, in blocks of at most 2048 frames.

#include <cstdint>
#include <optional>
#include <vector>

#include "plugins/reverb/convolution/ir_channel.h"

struct SSynthesisLayout {
    long inputs = 1;
    long outputs = 1;
    std::vector<long> outputKinds;     // host channel kind of each output (7 C, 6 Cs, 8 LFE)
    std::vector<float> inputDegrees;   // speaker position of each input
    std::vector<float> outputDegrees;  // speaker position of each output
};

struct SSynthesisValues {
    float lengthSeconds = 1.0f;
    float decayTime = 1.0f;         // fraction of the length
    float definition = 1.0f;        // tail-start fraction of the shared-tail mode
    float crossoverHz = 1000.0f;
    float stereoSpread = 0.0f;
    float initialSpacingMs = 12.0f;
    float finalSpacingMs = 0.2f;
    float reflectionShape = 0.0f;   // decay time of one reflection, relative to the spacing
    float rampTime = 0.0f;          // glide time of the spacing, relative to the length
};

struct SSynthesizedIR {
    EProcessMode mode = ePM_Direct;
    long tailStart = 0;
    std::vector<SIRChannel> records;
};

// The generators' seed offsets, one per generator index (at most 131).
constexpr long kSynthesisGenerators = 131;
uint32_t SynthesisSeedOffset(long index);

// Largest response the build makes, in samples of all records together
// (about 256 MB of floats); a larger request fails instead of exhausting
// memory.
constexpr long kMaxSynthesisSamples = 64L << 20;

// Fails (nullopt) for a layout beyond eight inputs or outputs, a rate or
// length that is not finite and positive, or a response beyond the cap.
std::optional<SSynthesizedIR> BuildSynthesizedIR(const SSynthesisLayout& layout, const SSynthesisValues& values,
                                                 uint32_t seed, float rate);
