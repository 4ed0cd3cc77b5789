#pragma once
// The pitch an independent detector hears in the last half of a signal,
// for tests that check a transposition by ear rather than by the engine's
// own analysis.

#include <algorithm>
#include <vector>

#include "dsp/pitch_detector.h"
#include "plugin-framework/proc_data.h"

inline float HeardPitch(const std::vector<float>& signal, float rate) {
    CProcData context(1024);
    context.SetSampleRate(rate);
    CPitchDetector detector(&context, 1);
    detector.Update();
    detector.SetLowestFrequency(40.0f);
    detector.SetHighestFrequency(2000.0f);
    detector.Reset();
    std::vector<float> block(1024);
    detector.SetInput(0, block.data());
    long time = 0;
    for (size_t at = signal.size() / 2; at + 1024 <= signal.size(); at += 1024) {
        std::copy_n(signal.begin() + static_cast<long>(at), 1024, block.begin());
        context.BeginBlock(1024, time + 1);
        detector.Process();
        time += 1024;
    }
    return detector.GetFrequency();
}
