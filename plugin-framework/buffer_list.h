#pragma once
// The buffers of one processing block as the host hands them to a plug-in.

#include <cstdint>

struct TBufferList {
    int32_t blockPosition = 0;  // frame position of the block's first frame
    int32_t frameCount = 0;     // frames in every channel buffer
    float** inputs = nullptr;   // input channel pointers; an entry may be null
    float** outputs = nullptr;  // output channel pointers; an entry may be null
};
