#pragma once
// A mono 32-bit float sample-rate converter that pulls its input through an
// input procedure, for signals too long to read at once: the caller asks for
// output frames and the converter asks the procedure for as many input
// frames as it needs, in the pieces the procedure hands out. The procedure
// decides what lies past the end of its signal (it may hand out silence for
// ever). One converter serves one thread.

#include <cstdint>

namespace platform::audiotoolbox {

struct TAudioBuffer {
    uint32_t numberChannels = 1;
    uint32_t dataByteSize = 0;
    void* data = nullptr;
};

struct TAudioBufferList {
    uint32_t numberBuffers = 1;
    TAudioBuffer buffers[1];
};

// Asked for `ioPackets` frames, points the first buffer of `data` at the
// frames it hands out and sets `ioPackets` to their number (at most the
// number asked for; 0 ends the input). A non-zero result is a failure.
using TInputProc = long (*)(uint32_t& ioPackets, TAudioBufferList& data, void* user);

class CStreamConverter {
public:
    // False from IsValid for rates that are not finite and positive.
    CStreamConverter(double fromRate, double toRate);
    ~CStreamConverter();
    CStreamConverter(const CStreamConverter&) = delete;
    CStreamConverter& operator=(const CStreamConverter&) = delete;

    bool IsValid() const { return resampler_ != nullptr; }
    // Forgets the signal converted so far.
    void Reset();
    // Writes up to `frames` converted frames into `out`, pulling input from
    // `proc`; the number written, fewer only when the input ended or failed
    // (then Failed tells which).
    long Fill(float* out, long frames, TInputProc proc, void* user);
    bool Failed() const { return failed_; }

private:
    void* resampler_ = nullptr;
    bool failed_ = false;
};

}  // namespace platform::audiotoolbox
