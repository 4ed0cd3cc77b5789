#include "plugins/dynamics/width_gain_balance.h"

#include <algorithm>
#include <cmath>

#include "dsp/denormal_guard.h"

CWidthGainBalance::CWidthGainBalance() : CDSPObject(0, 2, 2, nullptr, 0) {}

void CWidthGainBalance::SetParameters(float widthPercent, float gainDb, float balancePercent) {
    if (!std::isfinite(widthPercent) || !std::isfinite(gainDb) || !std::isfinite(balancePercent)) return;
    const float g = std::pow(10.0f, gainDb / 20.0f);
    const float w = widthPercent / 100.0f;
    const float c = balancePercent / 100.0f + 1.0f;
    direct_.store((w + 1.0f) * 0.5f, std::memory_order_relaxed);
    cross_.store((1.0f - w) * 0.5f, std::memory_order_relaxed);
    leftGain_.store(g * std::min(1.0f, 2.0f - c), std::memory_order_relaxed);
    rightGain_.store(g * std::min(1.0f, c), std::memory_order_relaxed);
}

namespace {

// A sample that is not finite would spread to the other channel through the
// cross term; it enters as silence.
inline float Finite(const float* in, long j) {
    const float x = in ? in[j] : 0.0f;
    return std::isfinite(x) ? x : 0.0f;
}

}  // namespace

long CWidthGainBalance::ProcessList(TBufferList& list) {
    CDenormalGuard flushDenormals;
    const long n = std::max(0L, static_cast<long>(list.frameCount));
    if (!list.inputs || !list.outputs) return n;
    const float direct = GetDirect(), cross = GetCross();
    const float leftGain = GetLeftGain(), rightGain = GetRightGain();
    const float* inL = list.inputs[0];
    const float* inR = list.inputs[1];
    float* outL = list.outputs[0];
    float* outR = list.outputs[1];
    // Processing runs in place when the host hands the same buffers in and
    // out: both inputs of a frame are read before either output is written.
    for (long j = 0; j < n; ++j) {
        const float l = Finite(inL, j), r = Finite(inR, j);
        if (outL) outL[j] = (l * direct + r * cross) * leftGain;
        if (outR) outR[j] = (l * cross + r * direct) * rightGain;
    }
    return n;
}
