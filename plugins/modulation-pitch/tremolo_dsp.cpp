#include "plugins/modulation-pitch/tremolo_dsp.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "dsp/denormal_guard.h"
#include "dsp/parameter_guards.h"
#include "plugin-framework/sample_rate.h"
#include "plugins/modulation-pitch/finite_copy.h"
#include "plugins/modulation-pitch/routed_channels.h"
#include "dsp/time_constant.h"
#include "plugins/modulation-pitch/surround_phase.h"
#include "toolkit/foundation/exceptions.h"

namespace {

float WrapOnce(float m) {
    if (m > 1.0f) return m - 1.0f;
    if (m < 0.0f) return m + 1.0f;
    return m;
}

long BlockLimit(long maxBlock) {
    return maxBlock > 0 && maxBlock <= CTremoloDSP::kLargestBlock ? maxBlock : CTremoloDSP::kLargestBlock;
}

}  // namespace

CTremoloDSP::CTremoloDSP(float sampleRate, long inputs, long outputs, long maxBlock, const float* angles)
    : CSpatialDSPObject(long(std::bit_cast<int32_t>(sampleRate)), inputs, outputs, nullptr, BlockLimit(maxBlock),
                        angles),
      sampleRate_(FiniteRateOrFallback(sampleRate)),
      inputs_(inputs),
      channels_(outputs),
      blockLimit_(BlockLimit(maxBlock)) {
    const bool layoutPossible = outputs >= 1 && outputs <= kMaxChannels && inputs >= 1 && inputs <= outputs &&
                                (inputs == outputs || inputs == 1 || inputs == 2) && (outputs <= 2 || angles != nullptr);
    if (!layoutPossible) throw GSysMemoryException();
    if (inputs_ != channels_) inputCopy_.assign(static_cast<size_t>(inputs_ * blockLimit_), 0.0f);
    if (channels_ > 2 && angles) {
        hasAngles_ = true;
        std::copy_n(angles, channels_, angle_.begin());
    }
    SetParameters(Values{});
    Reset();
}

long CTremoloDSP::SetParameters(const Values& in) {
    bool clamped = false;
    const float depth = ClampInto(in.depth, 0.0f, 100.0f, clamped);
    const float rate = ClampInto(in.rate, -35.0f, 20.0f, clamped);
    const float symmetry = ClampInto(in.symmetry, 0.0f, 100.0f, clamped);
    const float smoothing = ClampInto(in.smoothing, 0.0f, 100.0f, clamped);
    const float stereoPhase = ClampInto(in.stereoPhase, -180.0f, 360.0f, clamped);
    ClampInto(in.offset, -180.0f, 360.0f, clamped);  // checked only: it moves the editor's curves, not the sound

    Snapshot& s = staged_;
    if (channels_ > 2 && in.seed != lastSeed_) {
        lastSeed_ = in.seed;
        SeededChannelValues(static_cast<uint32_t>(in.seed), channels_, random_.data());
    }
    // A rate of 0 or below (a tempo-synced code) switches the modulation off:
    // a negative phase step would run the phase out of its range.
    const bool running = rate > 0.0f;
    s.step = running ? rate / sampleRate_ : 0.0f;
    s.depth = running ? depth * 0.01f : 0.0f;
    const float e = symmetry * 0.01f;
    s.threshold.fill(e);
    if (channels_ == 2) {
        const float offset = (stereoPhase < 0.0f ? stereoPhase + 360.0f : stereoPhase) / 360.0f;
        s.phaseOffset[0] = 0.0f;
        s.phaseOffset[1] = offset;
        // Auto-pan: the second channel is reduced exactly while the first is not.
        if (offset == 0.5f) s.threshold[1] = s.phaseOffset[1] = 1.0f - e;
    } else if (channels_ > 2 && in.phaseMode >= 0 && in.phaseMode <= 3) {
        std::array<float, kMaxChannels> spread{};
        SurroundPhaseOffsets(in.phaseMode, stereoPhase, angle_.data(), random_.data(), channels_, 0.5f, spread.data());
        for (long c = 0; c < channels_; ++c) s.phaseOffset[c] = 0.5f + spread[c];
    }
    const double cot = 1.0 / std::tan(std::numbers::pi * 25.0 / sampleRate_);
    s.smoothing = static_cast<float>(1.0 / (cot + 1.0));
    const float segmentMs = running ? smoothing * 10.0f / rate : 0.0f;
    for (long c = 0; c < channels_; ++c) {
        s.release[c] = running ? TimeConstant(segmentMs * s.threshold[c], sampleRate_) : 1.0f;
        s.attack[c] = running ? TimeConstant(segmentMs * (1.0f - s.threshold[c]), sampleRate_) : 1.0f;
    }
    shared_.Back() = s;
    shared_.Publish();
    return clamped ? kClampedStatus : 0;
}

long CTremoloDSP::Reset() {
    block_ = &shared_.Front();
    state_.fill(ChannelState{});
    return 0;
}

long CTremoloDSP::ProcessList(TBufferList& list) {
    CDenormalGuard flushDenormals;
    const long n = std::max(0L, static_cast<long>(list.frameCount));
    if (!list.inputs || !list.outputs || n == 0) return n;
    block_ = &shared_.Front();
    for (long c = 1; c < channels_; ++c) state_[c].phase = state_[0].phase;
    return ProcessRoutedChannels(*this, list, n, {inputs_, channels_, blockLimit_, inputCopy_.data(), hasAngles_});
}

long CTremoloDSP::ProcessChannel(const float* in, float* out, long frames, long channel) {
    if (!out || channel < 0 || channel >= channels_ || !block_) return frames;
    const Snapshot& s = *block_;
    ChannelState& st = state_[channel];
    if (s.depth == 0.0f && st.reduction < 0.00001f) {
        CopyFinite(in, out, frames);
        st.level = 0.0f;
        return frames;
    }
    const float offset = s.phaseOffset[channel];
    const float e = s.threshold[channel], attack = s.attack[channel], release = s.release[channel];
    float m = WrapOnce(st.phase + offset), o = st.level, c = st.reduction;
    for (long j = 0; j < frames; ++j) {
        m += s.step;
        if (m > 1.0f) m -= 1.0f;
        if (m > e) o += (s.depth - o) * attack;
        else o -= release * o;
        c += (o - c) * s.smoothing;
        float x = in ? in[j] : 0.0f;
        if (!std::isfinite(x)) x = 0.0f;
        out[j] = (x + 1e-10f) * (1.0f - c);
    }
    if (channel == 0 && offset != 0.0f) m = WrapOnce(m - offset);
    st.phase = m;
    st.level = o;
    st.reduction = c;
    return frames;
}
