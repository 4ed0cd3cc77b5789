#pragma once
// The settings the chorus and the flanger keep fixed on the modulated delay:
// one triangle LFO at the chosen rate (the second LFO unused), no extra
// modulation, linked channels with the right side half a cycle behind.

#include "plugins/modulation-pitch/lfo_delay_dsp.h"

// Offset settings: 10 x 10 + 1 = 101 samples for the chorus, 21 for the flanger.
constexpr float kChorusOffset = 10.0f;
constexpr float kFlangerOffset = 2.0f;

inline CLfoDelayDSP::Values FixedChorusValues(float mix, float intensity, float rate, float feedback,
                                              float offset) {
    CLfoDelayDSP::Values v;
    v.mix = mix;
    v.offset = offset;
    v.intensity = intensity;
    v.rate1Left = rate;
    v.rate2Left = 1.0f;
    v.lfoMix = 0.0f;
    v.feedback = feedback;
    v.volumeModulation = 0.0f;
    v.deWarble = 0.0f;
    v.constantMod = 0.0f;
    v.lfoPhase = 180.0f;
    v.allPass = 0.0f;
    v.allPassLeft = 100.0f;
    v.allPassRight = 100.0f;
    v.rate1Right = rate;
    v.rate2Right = 1.0f;
    v.stereo = 0.0f;
    v.phaseMode = 0.0f;
    v.randomSeed = 0.0f;
    return v;
}
