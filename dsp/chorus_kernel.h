#pragma once
// The per-block kernel of the multi-voice chorus: up to eight delay-line
// taps swept by two shared triangle LFOs (with per-voice phase offsets) and
// optionally by filtered random motion, each spread over the outputs by its
// own gain row and mixed with the dry signal. The chorus DSP owns the state
// below and calls ProcessChorusBlock once per block.

#include <cstdint>

struct ChorusKernelState {
    static constexpr int kMaxVoices = 8;
    static constexpr int kMaxOutputs = 8;

    int32_t outputCount = 2;
    float* ring = nullptr;  // ringLength floats, a power of two
    int32_t ringLength = 0;
    float lfoIncrement[2] = {0.0f, 0.0f};
    float lfoHalfRange[2] = {1.0f, 1.0f};
    float wetGain = 1.0f;
    float dryGain = 1.0f;
    uint32_t voiceCount = 0;
    float lfo1Offset[kMaxVoices] = {};
    float lfo2Offset[kMaxVoices] = {};
    float outputGain[kMaxVoices][kMaxOutputs] = {};
    bool randomOn = false;
    // Input weight k0, second-state weight k2, first-state weight k1, offset k3.
    double randomFilter[4] = {0.0, 0.0, 0.0, 0.0};
    const float* monoInput = nullptr;  // feeds the ring when present
    // Per output: an input channel, -1 the mono input, -2 the second buffer.
    int32_t drySource[kMaxOutputs] = {};

    // Kept across blocks.
    float smoothedDelay[kMaxVoices] = {};
    float lastTap[kMaxVoices] = {};
    float tapBefore[kMaxVoices] = {};
    int32_t randomState[kMaxVoices] = {};
    double randomY1[kMaxVoices] = {};
    double randomY2[kMaxVoices] = {};
    float lfo1Phase = 0.0f;
    float lfo2Phase = 0.0f;
    int32_t writeCounter = 0;
};

// inputs: the input channels; second: the caller-made buffer for dry code -2.
void ChorusKernelScalar(ChorusKernelState& s, const float* const* inputs, const float* second,
                        float* const* outputs, long frames);
void ChorusKernelVector(ChorusKernelState& s, const float* const* inputs, const float* second,
                        float* const* outputs, long frames);
// Takes the vector form when the vector unit allows it.
void ProcessChorusBlock(ChorusKernelState& s, const float* const* inputs, const float* second,
                        float* const* outputs, long frames);
