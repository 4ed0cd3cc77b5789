#pragma once
// A level in dB whose lowest step is "mute". Steps are finer towards 0 dB:
// above the mute step lie five segments of 2, 1, 0.5, 0.2 and 0.1 dB per
// step, starting at a, b, c, d and e; f is the value of the top step.

#include "plugin-framework/controller.h"

class CCTRLGainDB : public CCTRLController {
public:
    CCTRLGainDB(const char* name, const char* shortName, float mute, float a, float b, float c, float d, float e,
                float f, CPlugInShell* shell);

    // Positions outside 0..steps give the mute or the top value and false.
    bool StepToValue(long step, float* value) override;
    bool ValueToStep(float value, long* step) override;

private:
    float mute_, a_, b_, c_, d_, e_, f_;
    long p2_, p3_, p4_, p5_, end_;
};
