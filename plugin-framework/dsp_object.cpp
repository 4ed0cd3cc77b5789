#include "plugin-framework/dsp_object.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>

namespace {

// Monotonic: a clock set by the user or by time sync must not make a meter
// think that playback stopped, or that it never did. Every block is stamped,
// and the age of the last block is only ever held against tenths of a
// second, so the system's coarse reading serves: a third of the exact one's
// cost, in steps of a few milliseconds. Stamps and ages read the same clock.
int64_t NowMicroseconds() {
#if defined(CLOCK_MONOTONIC_COARSE)
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &now) == 0)
        return static_cast<int64_t>(now.tv_sec) * 1000000 + static_cast<int64_t>(now.tv_nsec) / 1000;
#endif
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

long NonNegative(long value) { return value < 0 ? 0 : value; }

// Runs `process` for input 0 against every output, leaving the output that
// shares input 0's buffer for last so in-place work cannot spoil the input.
template <typename Process>
long FeedSharedInput(TBufferList& list, long outputs, Process process) {
    if (outputs <= 0) return 0;
    const float* in = list.inputs[0];
    long inPlace = outputs - 1;
    for (long i = 0; i < outputs - 1; ++i) {
        if (list.outputs[i] == in) {
            inPlace = i;
            break;
        }
    }
    for (long i = 0; i < outputs; ++i) {
        if (i != inPlace) process(list.outputs[i], i);
    }
    return process(list.outputs[inPlace], inPlace);
}

}  // namespace

CDSPObject::CDSPObject(long word, long inputChannels, long outputChannels, CPlugInShell* shell,
                       long maxBlock)
    : shell_(shell),
      timeStampUs_(NowMicroseconds()),
      word_(word),
      inputChannels_(NonNegative(inputChannels)),
      outputChannels_(NonNegative(outputChannels)),
      constructionMaxBlock_(NonNegative(maxBlock)),
      maxBlock_(NonNegative(maxBlock)),
      splitInputs_(static_cast<size_t>(NonNegative(inputChannels))),
      splitOutputs_(static_cast<size_t>(NonNegative(outputChannels))) {}

long CDSPObject::RateWord(double sampleRate) {
    if (!(std::fabs(sampleRate) < 9.2e18)) return 0;
    return static_cast<long>(sampleRate);
}

void CDSPObject::StampTime() { timeStampUs_.store(NowMicroseconds(), std::memory_order_relaxed); }

float CDSPObject::GetSecondsSinceTimeStamp() const {
    return static_cast<float>(NowMicroseconds() - GetTimeStampMicroseconds()) * 1e-6f;
}

long CDSPObject::ProcessBlock(TBufferList& list) {
    StampTime();
    blockPosition_ = list.blockPosition;
    if (IsBypassed()) {
        BypassCopy(list, -1);
        return list.frameCount;
    }
    const long n = list.frameCount;
    const long m = maxBlock_;
    if (m <= 0 || n <= m) return ProcessList(list);

    // Prefer equal sub-blocks in multiples of 16 frames over a short last one.
    const long parts = n / m + (n % m > 0 ? 1 : 0);
    const long sub = n / parts;
    const long rounded = ((sub - 1) & ~15L) + 16;
    const long blockSize = rounded <= m ? rounded : m;
    SplitAndProcess(list, blockSize, n / blockSize, n % blockSize);
    return n;
}

long CDSPObject::SplitAndProcess(TBufferList& list, long blockSize, long count, long rest) {
    std::copy_n(list.inputs, inputChannels_, splitInputs_.data());
    std::copy_n(list.outputs, outputChannels_, splitOutputs_.data());
    TBufferList local;
    local.blockPosition = list.blockPosition;
    local.frameCount = static_cast<int32_t>(blockSize);
    local.inputs = splitInputs_.data();
    local.outputs = splitOutputs_.data();
    for (long k = 0; k < count; ++k) {
        blockPosition_ = local.blockPosition;
        ProcessList(local);
        local.blockPosition += static_cast<int32_t>(blockSize);
        for (float*& p : splitInputs_) if (p) p += blockSize;
        for (float*& p : splitOutputs_) if (p) p += blockSize;
    }
    if (rest > 0) {
        blockPosition_ = local.blockPosition;
        local.frameCount = static_cast<int32_t>(rest);
        ProcessList(local);
    }
    return list.frameCount;
}

bool CDSPObject::SetMaxBlock(long frames) {
    if (frames <= 0) {
        maxBlock_ = constructionMaxBlock_;
        return true;
    }
    long p = 1;
    while (p < frames) p <<= 1;
    if (constructionMaxBlock_ != 0 && constructionMaxBlock_ < p) return false;
    if (p <= 63 || frames != p) return false;
    maxBlock_ = frames;
    return true;
}

long CDSPObject::ProcessList(TBufferList&) { return 0; }

void CDSPObject::BypassCopy(TBufferList& list, long channels) {
    if (channels < 0) channels = outputChannels_;
    channels = std::min({channels, inputChannels_, outputChannels_});
    for (long i = 0; i < channels; ++i) {
        const float* in = list.inputs[i];
        float* out = list.outputs[i];
        if (in && out && out != in) std::memmove(out, in, sizeof(float) * NonNegative(list.frameCount));
    }
}

long CDSPObject::ProcessChannels(TBufferList& list) {
    long result = 0;
    for (long i = 0; i < outputChannels_; ++i) {
        const float* in = i < inputChannels_ ? list.inputs[i] : nullptr;
        result = ProcessChannel(in, list.outputs[i], list.frameCount, i);
    }
    return result;
}

long CDSPObject::ProcessChannelsShared(TBufferList& list) {
    if (inputChannels_ < 1) return 0;
    const float* in = list.inputs[0];
    return FeedSharedInput(list, outputChannels_, [&](float* out, long channel) {
        return ProcessChannel(in, out, list.frameCount, channel);
    });
}

long CDSPObject::ProcessStereo(TBufferList& list) {
    if (inputChannels_ < 1 || outputChannels_ < 2) return 0;
    const float* inL = list.inputs[0];
    const float* inR = inputChannels_ == 2 ? list.inputs[1] : list.inputs[0];
    return ProcessStereoPair(inL, inR, list.outputs[0], list.outputs[1], list.frameCount);
}

long CDSPObject::ProcessChannelsSideChain(TBufferList& list) {
    const long c = outputChannels_;
    auto input = [&](long i) -> const float* { return i < inputChannels_ ? list.inputs[i] : nullptr; };
    long result = 0;
    for (long j = 0; j < c; ++j) {
        const float* firstSide = input(c);
        const float* ownSide = input(c + j);
        const float* side = firstSide == nullptr ? input(j) : (ownSide ? ownSide : firstSide);
        result = ProcessChannelSideChain(input(j), list.outputs[j], side, list.frameCount, j);
    }
    return result;
}

long CDSPObject::ProcessSharedSideChain(TBufferList& list) {
    if (inputChannels_ < 1) return 0;
    const float* in = list.inputs[0];
    const float* side = (inputChannels_ > 1 && list.inputs[1]) ? list.inputs[1] : in;
    return FeedSharedInput(list, outputChannels_, [&](float* out, long channel) {
        return ProcessChannelSideChain(in, out, side, list.frameCount, channel);
    });
}

long CDSPObject::ProcessStereoSideChain(TBufferList& list) {
    if (inputChannels_ < 1 || outputChannels_ < 2) return 0;
    auto input = [&](long i) -> const float* { return i < inputChannels_ ? list.inputs[i] : nullptr; };
    const float* scL;
    const float* scR;
    if (input(2)) {
        scL = input(2);
        scR = input(3) ? input(3) : input(2);
    } else if (input(3)) {
        // A right side chain without a left one: use it for both sides rather
        // than hand the operation a null buffer.
        scL = scR = input(3);
    } else {
        scL = input(0);
        scR = input(1) ? input(1) : input(0);
    }
    return ProcessStereoPairSideChain(input(0), input(1), list.outputs[0], list.outputs[1], scL, scR,
                                      list.frameCount);
}

long CDSPObject::ProcessChannel(const float*, float*, long, long) { return 0; }

long CDSPObject::ProcessChannelSideChain(const float*, float*, const float*, long, long) { return 0; }

long CDSPObject::ProcessStereoPair(const float*, const float*, float*, float*, long) { return 0; }

long CDSPObject::ProcessStereoPairSideChain(const float*, const float*, float*, float*, const float*,
                                            const float*, long) {
    return 0;
}
