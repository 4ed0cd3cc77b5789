#include "plugins/distortion-amp/bit_reduction_dsp.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "dsp/chunked_loop.h"
#include "dsp/denormal_guard.h"
#include "dsp/parameter_guards.h"
#include "toolkit/foundation/exceptions.h"

namespace {

// Rounds toward zero, as the display's integer curve does.
int32_t TruncatedToInt(float x) { return static_cast<int32_t>(x); }

}  // namespace

CBitReductionDSP::CBitReductionDSP(long channels, long maxBlock)
    : CDSPObject(0, channels, channels, nullptr, maxBlock > 0 ? maxBlock : 0), channels_(std::max(channels, 0L)) {
    const size_t count = static_cast<size_t>(std::max(channels_, 1L));
    records_.reset(GCheckAlloc(new (std::nothrow) TChannelRecord[count]()));
    SetParameters(6.0f, 0.0f, float(kClip), 12.0f, 1.0f, 1.0f);
}

const std::array<float, CBitReductionDSP::kCurvePoints>& CBitReductionDSP::SineTable() {
    static const std::array<float, kCurvePoints> table = [] {
        std::array<float, kCurvePoints> sine{};
        for (long i = 0; i < kCurvePoints; ++i)
            sine[i] = static_cast<float>(std::sin(double(i) * 6.28318530718 / double(kCurvePoints - 1)));
        return sine;
    }();
    return table;
}

long CBitReductionDSP::SetParameters(float driveDb, float clipDb, float clipMode, float bits, float factor,
                                     float mix) {
    TClampReport clamp;
    driveGain_ = std::pow(10.0f, clamp(driveDb, 0.0f, 100.0f) / 20.0f);
    clipLevel_ = std::pow(10.0f, clamp(clipDb, -50.0f, 0.0f) / 20.0f);
    const int32_t clipKind = static_cast<int32_t>(clamp(clipMode, float(kClip), float(kFold)));
    const float clampedBits = clamp(bits, 1.0f, 24.0f);
    scale_ = std::ldexp(1.0f, static_cast<int>(clampedBits - 1.0f));
    reciprocalScale_ = 1.0f / scale_;
    factor_ = static_cast<int32_t>(clamp(factor, 1.0f, 100.0f));
    reciprocalFactor_ = 1.0f / float(factor_);
    mix_ = clamp(mix, 0.0f, 1.0f);
    // Full resolution at the full rate needs neither quantiser nor hold.
    mode_ = factor_ == 1 && clampedBits == 24.0f ? clipKind - 1 : clipKind + 2;
    Reset();
    return clamp.Any() ? kClamped : 0;
}

long CBitReductionDSP::Reset() {
    std::fill_n(records_.get(), std::max(channels_, 1L), TChannelRecord{0.0f, 0.0f, 0});
    return 0;
}

// Wrapping subtracts (or adds) the clip level until the value is back in
// [-c, c]; a remainder computes the same in one step and ends for any
// size. A value too large to be finite lands on the clip level.
float CBitReductionDSP::Wrap(float x, float c) {
    if (x > c) {
        if (!std::isfinite(x)) return c;
        const double r = std::fmod(double(x), double(c));
        return r == 0.0 ? c : static_cast<float>(r);
    }
    if (x < -c) {
        if (!std::isfinite(x)) return -c;
        const double r = std::fmod(double(x), double(c));
        return r == 0.0 ? -c : static_cast<float>(r);
    }
    return x;
}

// Folding mirrors the part above c back down: 1.2c gives 0.8c. Every
// pass takes 2c off and mirrors a result at or below zero, so the value
// reduced modulo 2c decides: above c it is mirrored, else it stays. The
// fold is odd, so the negative side is the positive one mirrored.
float CBitReductionDSP::Fold(float x, float c) {
    if (x < -c) return -Fold(-x, c);
    if (x <= c) return x;
    if (!std::isfinite(x)) return c;
    const double period = 2.0 * double(c);
    const double r = std::fmod(double(x), period);
    return static_cast<float>(r > double(c) ? period - r : r);
}

template <int32_t ClipKind>
void CBitReductionDSP::DriveAndClip(const float* in, float* out, long frames) const {
    const float c = clipLevel_, drive = driveGain_;
    if constexpr (ClipKind == 0) {
        MapInChunks(in, out, frames, [c, drive](float x) { return std::min(c, std::max(-c, FiniteOrSilence(x) * drive)); });
    } else {
        for (long i = 0; i < frames; ++i) {
            const float x = FiniteOrSilence(in[i]) * drive;
            out[i] = ClipKind == 1 ? Wrap(x, c) : Fold(x, c);
        }
    }
}

// Levels 1/q apart from -1 up, halves rounded up; the clip stage keeps the
// argument of the truncation positive.
float CBitReductionDSP::Quantise(float mean) const {
    return QuantiseWith(mean, scale_, reciprocalScale_);
}

void CBitReductionDSP::SampleAndHold(float* io, long frames, TChannelRecord& record) const {
    if (factor_ == 1) {
        const double q = scale_, step = reciprocalScale_;
        MapInChunks(io, io, frames, [q, step](float x) { return QuantiseWith(x, q, step); });
        if (frames > 0) record.held = io[frames - 1];
        return;
    }
    TChannelRecord r = record;
    for (long i = 0; i < frames; ++i) {
        r.sum += io[i];
        if (++r.counter >= factor_) {
            r.held = Quantise(r.sum * reciprocalFactor_);
            r.sum = 0.0f;
            r.counter = 0;
        }
        io[i] = r.held;
    }
    record = r;
}

void CBitReductionDSP::Wet(const float* in, float* out, long frames, TChannelRecord& record) const {
    switch (mode_ % 3) {
        case 0: DriveAndClip<0>(in, out, frames); break;
        case 1: DriveAndClip<1>(in, out, frames); break;
        default: DriveAndClip<2>(in, out, frames); break;
    }
    if (mode_ >= 3) SampleAndHold(out, frames, record);
}

long CBitReductionDSP::ProcessList(TBufferList& list) {
    CDenormalGuard flushDenormals;
    ProcessChannels(list);
    return list.frameCount;
}

long CBitReductionDSP::ProcessChannel(const float* in, float* out, long frames, long channel) {
    if (!out || channel < 0 || channel >= channels_) return frames;
    if (!in) in = out;
    const float mix = mix_;
    if (mix >= 1.0f) {
        Wet(in, out, frames, records_[channel]);
        return frames;
    }
    // The wet path runs in chunks so that the dry input survives when the
    // host processes in place.
    constexpr long kChunk = 256;
    float wet[kChunk];
    for (long start = 0; start < frames; start += kChunk) {
        const long n = std::min(kChunk, frames - start);
        Wet(in + start, wet, n, records_[channel]);
        for (long i = 0; i < n; ++i) out[start + i] = wet[i] * mix + FiniteOrSilence(in[start + i]) * (1.0f - mix);
    }
    return frames;
}

long CBitReductionDSP::GetCurve(int32_t* values, long count) const {
    if (!values || count <= 0) return 1;
    std::array<float, kCurvePoints> curve{};
    TChannelRecord fresh{0.0f, 0.0f, 0};
    Wet(SineTable().data(), curve.data(), kCurvePoints, fresh);
    std::fill_n(values, count, 0);
    for (long j = 0; j < kCurvePoints && j + kCurveOffset < count; ++j)
        values[j + kCurveOffset] = TruncatedToInt(kCurveScale * curve[j] + 0.5f);
    return 0;
}
