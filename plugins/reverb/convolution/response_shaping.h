#pragma once
// Shapes a built impulse response in place: a volume envelope (attack and
// decay curves, optionally an exponential decay), a filter whose cutoff
// follows a second envelope, and optional reversal. Envelope times are
// fractions of the response's length, so the shape scales with it.
//
// Runs on the loader thread, in blocks of at most 2048 frames.

#include <vector>

#include "plugins/reverb/convolution/ir_channel.h"

// One envelope's values: times as fractions of the response, levels 0..1,
// and the inner points of its attack and decay curves, their times given as
// positions on the whole attack + decay span (the defaults are straight
// curves for an envelope without attack).
struct SEnvelopeShape {
    float attackTime = 0.0f;
    float decayTime = 1.0f;
    float initLevel = 1.0f;
    float maxLevel = 1.0f;  // the filter envelope's peak; the volume's is 1
    float endLevel = 0.0f;
    float attackX1 = 1.0f / 3, attackX2 = 2.0f / 3, attackY1 = 1.0f / 3, attackY2 = 2.0f / 3;
    float decayX1 = 1.0f / 3, decayX2 = 2.0f / 3, decayY1 = 2.0f / 3, decayY2 = 1.0f / 3;
};

struct SResponseShape {
    SEnvelopeShape volume;
    SEnvelopeShape filter;
    bool filterOn = false;
    long filterMode = 0;        // the multi-mode filter's output mode
    float filterResonance = 0.7f;
    float cutoffOffset = 0.0f;  // added to the envelope's cutoff position
    bool exponentialDecay = false;
    bool reverse = false;
};

void ShapeIR(std::vector<SIRChannel>& records, const SResponseShape& shape, float rate);
