#pragma once
// One channel of a built impulse response: which row (input, or the sum row)
// it convolves and which output it feeds, its length proper, and its samples
// (the length, preceded by any start delay the build gave it).

#include <cstdint>
#include <vector>

struct SIRChannel {
    int32_t length = 0;  // samples of the response proper
    int32_t row = 0;
    int32_t output = 0;
    std::vector<float> samples;
};

// How the DSP runs a response's records: one record per output fed by row 0
// (direct), B-format components decoded to the speakers, or per-row heads
// over a tail shared through the sum row.
enum EProcessMode : int32_t { ePM_Direct = 0, ePM_BFormat = 1, ePM_SharedTail = 2 };
