#include "plugins/dynamics/maximizer_dsp.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "dsp/biquad_design.h"
#include "dsp/denormal_guard.h"
#include "dsp/time_constant.h"
#include "plugin-framework/sample_rate.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr float kDCCornerHz = 20.0f;
// NoOver does not clamp its input to full scale; this bound only keeps the
// arithmetic finite for absurd inputs (+100 dB input scale on a full-scale
// signal stays far below it).
constexpr float kNoOverLimit = 1.0e8f;
// The DC filter's input bound: 120 dB over full scale. A larger value would
// leave the filter's state ringing audibly for seconds.
constexpr double kDCFilterLimit = 1.0e6;

long RingLengthFor(float sampleRate) {
    const long wanted = static_cast<long>(sampleRate * 0.4f);
    long length = 1;
    while (length < wanted) length <<= 1;
    return length;
}

// Holds `value` in lo..hi; sets `status` to `code` when it had to (NaN
// included, held at the low end).
float Clamped(float value, float lo, float hi, long code, long& status) {
    if (value >= lo && value <= hi) return value;
    status = code;
    return value > hi ? hi : lo;
}

struct Cubic {
    float a, b;
};

// The cubic g(u) = A (u - P)^3 + B (u - P)^2 + 1 through g(d) = d, g'(d) = 1,
// g(P) = 1, g'(P) = 0.
Cubic FitCubic(float d, float peak) {
    const float span = d - peak;
    return {(2.0f - d - peak) / (span * span * span), (2.0f * d + peak - 3.0f) / (span * span)};
}

}  // namespace

CMaximizerDSP::CMaximizerDSP(float sampleRate, long channels, long maxBlock)
    : CDSPObject(long(std::bit_cast<int32_t>(sampleRate)), channels, channels, nullptr, maxBlock),
      channels_(channels),
      sampleRate_(RateOrFallback(sampleRate)),
      smoothing_(TimeConstant(10.0f, sampleRate_)),
      ringLength_(RingLengthFor(sampleRate)),
      mask_(ringLength_ - 1) {
    if (channels < 1 || channels > 2) throw GSysMemoryException();
    ringBlock_.assign(static_cast<size_t>(4 * ringLength_ * channels_), 0.0f);
    dsp::tBiquadDesignInput<double> design;
    design.type = TBiquadSection::kPrototypeHighPass;
    design.theta = dsp::kDesignPi * kDCCornerHz / sampleRate_;
    design.plainAngle = design.theta;
    design.rateReciprocal = 1.0 / sampleRate_;
    // The biquad chain's default prototype, as every other 20 Hz DC filter.
    design.protoA = 1.2871999740600586;
    design.protoB = 0.4142000079154968;
    const auto c = dsp::DesignBiquad(design);
    dcB0_ = c.b0, dcB1_ = c.b1, dcB2_ = c.b2, dcA1_ = c.a1, dcA2_ = c.a2;
}

CMaximizerDSP::~CMaximizerDSP() = default;

long CMaximizerDSP::SetParameters(float inputScaleDb, float gainDb, float ceilingDb, float mode, float lookaheadMs,
                                  float sampleRate) {
    long status = 0;
    inputScaleDb = Clamped(inputScaleDb, -100.0f, 100.0f, kInputScaleClamped, status);
    gainDb = Clamped(gainDb, 0.0f, 12.0f, kGainClamped, status);
    ceilingDb = Clamped(ceilingDb, -2.0f, 0.0f, kRangeClamped, status);
    sampleRate = Clamped(sampleRate, 11000.0f, 200000.0f, kRangeClamped, status);
    lookaheadMs = Clamped(lookaheadMs, 20.0f, 200.0f, kRangeClamped, status);

    const float d = static_cast<float>(std::pow(10.0, -gainDb / 20.0));
    const float e = static_cast<float>(std::pow(10.0, gainDb / 20.0));
    const float ceilingLinear = static_cast<float>(std::pow(10.0, ceilingDb / 20.0));
    float c = ceilingLinear;
    if (d < e) {
        // The cubic of the loudest possible excursion (peak e) rises to a
        // hump above full scale between the threshold and its peak once the
        // gain passes about 6 dB: lower the ceiling by the hump's height.
        const Cubic fit = FitCubic(d, e);
        const float u = e - 2.0f * fit.b / (3.0f * fit.a);
        if (e > u) c /= fit.a * (u - e) * (u - e) * (u - e) + fit.b * (u - e) * (u - e) + 1.0f;
    }
    // The ring must hold the lookahead; at the lowest rate it always does.
    const long lookahead = std::min(static_cast<long>(sampleRate * lookaheadMs / 1000.0f), ringLength_ / 2);

    inputTarget_.store(static_cast<float>(std::pow(10.0, inputScaleDb / 20.0)), std::memory_order_relaxed);
    threshold_.store(d, std::memory_order_relaxed);
    makeup_.store(e, std::memory_order_relaxed);
    ceiling_.store(c, std::memory_order_relaxed);
    hardCeiling_.store(ceilingLinear, std::memory_order_relaxed);
    noOver_.store(mode == static_cast<float>(kNoOver), std::memory_order_relaxed);
    lookahead_.store(static_cast<int32_t>(lookahead), std::memory_order_relaxed);
    return status;
}

CMaximizerDSP::Rings CMaximizerDSP::RingsOf(long channel) {
    float* base = ringBlock_.data() + 4 * ringLength_ * channel;
    return {base, base + ringLength_, base + 2 * ringLength_, base + 3 * ringLength_};
}

void CMaximizerDSP::ClearCoefficientRings() {
    for (long ch = 0; ch < channels_; ++ch) {
        const Rings rings = RingsOf(ch);
        std::fill(rings.first, rings.first + 3 * ringLength_, 0.0f);
        ChannelState& s = states_[ch];
        s.collecting = s.reshaping = s.continuation = false;
        s.coefA = s.coefB = s.reshapePeak = s.collectedPeak = 0.0f;
        s.start = s.write;
    }
}

void CMaximizerDSP::ClearAll() {
    std::fill(ringBlock_.begin(), ringBlock_.end(), 0.0f);
    ClearCoefficientRings();
}

void CMaximizerDSP::StartSmoothersAtTargets() {
    for (ChannelState& s : states_) {
        s.inputScale = inputTarget_.load(std::memory_order_relaxed);
        s.makeup = makeup_.load(std::memory_order_relaxed);
        s.ceiling = ceiling_.load(std::memory_order_relaxed);
    }
}

long CMaximizerDSP::Reset() {
    for (ChannelState& s : states_) s = ChannelState{};
    StartSmoothersAtTargets();
    std::fill(ringBlock_.begin(), ringBlock_.end(), 0.0f);
    for (long ch = 0; ch < 2; ++ch) {
        inputMeterOut_[ch].store(0.0f, std::memory_order_relaxed);
        outputMeterOut_[ch].store(0.0f, std::memory_order_relaxed);
    }
    ringsNoOver_ = noOver_.load(std::memory_order_relaxed);
    ringsLookahead_ = lookahead_.load(std::memory_order_relaxed);
    return 0;
}

long CMaximizerDSP::ProcessList(TBufferList& list) {
    CDenormalGuard flushDenormals;
    if (resetRequested_.exchange(false, std::memory_order_acq_rel)) Reset();
    block_.d = threshold_.load(std::memory_order_relaxed);
    block_.inputTarget = inputTarget_.load(std::memory_order_relaxed);
    block_.makeup = makeup_.load(std::memory_order_relaxed);
    block_.ceiling = ceiling_.load(std::memory_order_relaxed);
    block_.hardCeiling = hardCeiling_.load(std::memory_order_relaxed);
    block_.lookahead = lookahead_.load(std::memory_order_relaxed);
    block_.noOver = noOver_.load(std::memory_order_relaxed);
    block_.removeDC = removeDC_.load(std::memory_order_relaxed);
    // Entries written by one mode mean something else to the other: a mode
    // change starts from empty rings. A lookahead change moves the read
    // position, which would skip entries or meet them a ring later.
    if (block_.noOver != ringsNoOver_) ClearAll();
    else if (block_.lookahead != ringsLookahead_) ClearCoefficientRings();
    ringsNoOver_ = block_.noOver;
    ringsLookahead_ = block_.lookahead;
    for (long ch = 0; ch < channels_; ++ch) {
        if (clearInput_[ch].exchange(false, std::memory_order_relaxed)) states_[ch].inputRunningPeak = 0.0f;
        if (clearOutput_[ch].exchange(false, std::memory_order_relaxed)) states_[ch].outputRunningPeak = 0.0f;
    }
    const long frames = ProcessChannels(list);
    newData_.store(true, std::memory_order_release);
    return frames;
}

void CMaximizerDSP::RemoveDC(const float* in, float* out, long frames, ChannelState& s) const {
    double s1 = s.dcState1, s2 = s.dcState2;
    for (long j = 0; j < frames; ++j) {
        const double x = std::isfinite(in[j]) ? std::clamp(double(in[j]), -kDCFilterLimit, kDCFilterLimit) : 0.0;
        const double y = dcB0_ * x + s1;
        s1 = dcB1_ * x + s2 - dcA1_ * y;
        s2 = dcB2_ * x - dcA2_ * y;
        out[j] = static_cast<float>(y);
    }
    s.dcState1 = s1;
    s.dcState2 = s2;
}

// Both channels' DC filters in one pass: each is a chain of dependent
// double operations, and two independent chains side by side take little
// longer than one. The arithmetic is RemoveDC's, sample for sample.
void CMaximizerDSP::RemoveDCStereo(const float* const in[2], float* const out[2], long frames) {
    double l1 = states_[0].dcState1, l2 = states_[0].dcState2;
    double r1 = states_[1].dcState1, r2 = states_[1].dcState2;
    const float* inL = in[0];
    const float* inR = in[1];
    float* outL = out[0];
    float* outR = out[1];
    for (long j = 0; j < frames; ++j) {
        const double xl = std::isfinite(inL[j]) ? std::clamp(double(inL[j]), -kDCFilterLimit, kDCFilterLimit) : 0.0;
        const double xr = std::isfinite(inR[j]) ? std::clamp(double(inR[j]), -kDCFilterLimit, kDCFilterLimit) : 0.0;
        const double yl = dcB0_ * xl + l1;
        const double yr = dcB0_ * xr + r1;
        l1 = dcB1_ * xl + l2 - dcA1_ * yl;
        r1 = dcB1_ * xr + r2 - dcA1_ * yr;
        l2 = dcB2_ * xl - dcA2_ * yl;
        r2 = dcB2_ * xr - dcA2_ * yr;
        outL[j] = static_cast<float>(yl);
        outR[j] = static_cast<float>(yr);
    }
    states_[0].dcState1 = l1, states_[0].dcState2 = l2;
    states_[1].dcState1 = r1, states_[1].dcState2 = r2;
}

long CMaximizerDSP::ProcessChannels(TBufferList& list) {
    const long frames = list.frameCount;
    const bool stereo = channels_ == 2 && block_.removeDC && frames > 0 && list.inputs && list.outputs &&
                        list.inputs[0] && list.inputs[1] && list.outputs[0] && list.outputs[1];
    // Channel by channel, an output that is the other channel's input would
    // be read after it was written; the joint pass would read it before.
    if (!stereo || list.outputs[0] == list.inputs[1] || list.outputs[1] == list.inputs[0] ||
        list.outputs[0] == list.outputs[1])
        return CDSPObject::ProcessChannels(list);
    RemoveDCStereo(list.inputs, list.outputs, frames);
    dcRemovedForBlock_ = true;
    const long result = CDSPObject::ProcessChannels(list);
    dcRemovedForBlock_ = false;
    return result;
}

template <bool kNoOverMode>
void CMaximizerDSP::ShapeSamples(const float* source, float* out, long frames, const Rings& channelRings,
                                 ChannelState& state, const Block& block) const {
    // Local copies: the ring and output stores are floats too, and would
    // otherwise make every state value and target be reloaded per sample.
    ChannelState s = state;
    const Rings rings = channelRings;
    const Block b = block;
    const float smoothing = smoothing_;
    for (long j = 0; j < frames; ++j) {
        float input = source ? source[j] : 0.0f;
        if (!std::isfinite(input)) input = 0.0f;
        s.inputScale += (b.inputTarget - s.inputScale) * smoothing;
        float x = s.inputScale * input + 1e-10f;
        x = kNoOverMode ? std::clamp(x, -kNoOverLimit, kNoOverLimit) : std::clamp(x, -1.0f, 1.0f);
        s.makeup += (b.makeup - s.makeup) * smoothing;
        const float y = x * s.makeup;
        rings.samples[s.write] = y;
        if constexpr (kNoOverMode) WriteNoOver(y, rings, s);
        else WriteOptFit(y, rings, s, b.d);

        const long r = (s.write - b.lookahead) & mask_;
        const float v = rings.samples[r];
        s.inputRunningPeak = std::max(std::fabs(v), s.inputRunningPeak);
        const float shaped = kNoOverMode ? ReadNoOver(v, rings, r, s) : ReadOptFit(v, rings, r, s, b.d);
        s.ceiling += (b.ceiling - s.ceiling) * smoothing;
        // The fit keeps every excursion it saw whole under the ceiling; the
        // clamp only guards the moments it cannot see (a lookahead or mode
        // change while excursions are in the ring).
        const float y2 = std::clamp(s.ceiling * shaped, -b.hardCeiling, b.hardCeiling);
        if (out) out[j] = y2;
        s.outputRunningPeak = std::max(std::fabs(y2), s.outputRunningPeak);
        s.write = (s.write + 1) & mask_;
    }
    state = s;
}

long CMaximizerDSP::ProcessChannel(const float* in, float* out, long frames, long channel) {
    if (channel < 0 || channel >= channels_ || frames <= 0) return std::max(0L, frames);
    ChannelState s = states_[channel];
    const Rings rings = RingsOf(channel);
    const Block b = block_;
    const float* source = in;
    if (b.removeDC && in && out) {
        if (!dcRemovedForBlock_) RemoveDC(in, out, frames, s);
        source = out;
    }
    s.inputRunningPeak *= s.makeup;
    // One loop per mode, so that the per-sample work has no mode branches
    // and the mode's ring steps are inlined.
    if (b.noOver) ShapeSamples<true>(source, out, frames, rings, s, b);
    else ShapeSamples<false>(source, out, frames, rings, s, b);
    UpdateMeters(s, frames);
    inputMeterOut_[channel].store(s.inputMeter, std::memory_order_relaxed);
    outputMeterOut_[channel].store(s.outputMeter, std::memory_order_relaxed);
    states_[channel] = s;
    return frames;
}

inline void CMaximizerDSP::WriteOptFit(float y, const Rings& rings, ChannelState& s, float d) const {
    const float a = std::fabs(y);
    if (!s.collecting) {
        if (a > d) {
            s.start = s.write;
            s.collectedPeak = a;
            s.collecting = true;
            s.continuation = false;
        }
        return;
    }
    const bool over = a > d;
    // An excursion longer than the lookahead is cut where its first sample
    // is about to be read, so that its entry is there in time; the rest goes
    // on as an excursion of its own.
    const bool cut = over && ((s.write - s.start) & mask_) >= ringsLookahead_;
    if (over && !cut) {
        s.collectedPeak = std::max(s.collectedPeak, a);
        return;
    }
    const float peak = s.collectedPeak;
    if (peak > kOptFitFloor) {
        const Cubic fit = FitCubic(d, peak);
        rings.first[s.start] = fit.b;
        rings.second[s.start] = fit.a;
        rings.peaks[s.start] = peak;
    }
    if (cut) {
        s.start = s.write;
        s.collectedPeak = a;
        s.continuation = true;
        return;
    }
    // A continuation leaves an end marker even without an entry of its own:
    // the cubic of the part before it is in force and must stop here.
    if (peak > kOptFitFloor || s.continuation) rings.first[s.write] = kEndMarker;
    s.collecting = false;
    s.continuation = false;
}

inline float CMaximizerDSP::ReadOptFit(float v, const Rings& rings, long r, ChannelState& s, float d) const {
    // A start is told by its peak (never 0); B itself may be 0 or -100.
    if (rings.peaks[r] != 0.0f) {
        s.coefB = rings.first[r];
        s.coefA = rings.second[r];
        s.reshapePeak = rings.peaks[r];
        rings.first[r] = rings.second[r] = rings.peaks[r] = 0.0f;
        s.reshaping = true;
    } else if (rings.first[r] == kEndMarker) {
        rings.first[r] = 0.0f;
        s.reshaping = false;
        return v;
    }
    if (!s.reshaping) return v;
    const float A = s.coefA, B = s.coefB, P = s.reshapePeak;
    if (v > d) return A * (v - P) * (v - P) * (v - P) + B * (v - P) * (v - P) + 1.0f;
    if (v < -d) return A * (v + P) * (v + P) * (v + P) - B * (v + P) * (v + P) - 1.0f;
    return v;
}

inline void CMaximizerDSP::FinishHalfWave(const Rings& rings, const ChannelState& s) const {
    const double peak = s.collectedPeak;
    rings.first[s.start] = peak > 1.0 ? static_cast<float>((peak - 1.0) / peak) : 0.0f;
}

inline void CMaximizerDSP::WriteNoOver(float y, const Rings& rings, ChannelState& s) const {
    const float previous = rings.samples[(s.write - 1) & mask_];
    // A half-wave longer than the lookahead is cut where its first sample is
    // about to be read; the rest goes on with its own coefficient.
    const bool cut = ((s.write - s.start) & mask_) >= ringsLookahead_;
    if (y * previous > 0.0f && !cut) {
        s.collectedPeak = std::max(s.collectedPeak, std::fabs(y));
        return;
    }
    FinishHalfWave(rings, s);
    s.start = s.write;
    s.collectedPeak = std::fabs(y);
}

inline float CMaximizerDSP::ReadNoOver(float v, const Rings& rings, long r, ChannelState& s) const {
    const float q = rings.first[r];
    if (q != 0.0f) {
        rings.first[r] = 0.0f;
        s.coefB = q;
    }
    // Outside bent half-waves the division is by exactly 1: skip it.
    if (s.coefB == 0.0f) return v;
    return static_cast<float>(double(v) / (1.0 + std::fabs(double(v)) * double(s.coefB)));
}

void CMaximizerDSP::UpdateMeters(ChannelState& s, long frames) const {
    if (s.makeup > 0.0f) s.inputRunningPeak /= s.makeup;
    const float decay = static_cast<float>(std::pow(double(0.9999f), double(frames)));
    s.inputMeter = s.inputRunningPeak >= s.inputMeter ? s.inputRunningPeak : s.inputMeter * decay;
    s.outputMeter = s.outputRunningPeak >= s.outputMeter ? s.outputRunningPeak : s.outputMeter * decay;
}

const void* CMaximizerDSP::GetData(long id, long, long index, bool swap) {
    switch (id) {
        case kInputMeter:
        case kOutputMeter: {
            newData_.store(false, std::memory_order_relaxed);
            // A channel out of range leaves the previous answer as it was.
            if (index < 0 || index >= channels_) return &answer_;
            const bool input = id == kInputMeter;
            (input ? clearInput_ : clearOutput_)[index].store(true, std::memory_order_relaxed);
            answer_.asFloat = (input ? inputMeterOut_ : outputMeterOut_)[index].load(std::memory_order_relaxed);
            break;
        }
        case kNewData: answer_.asLong = newData_.load(std::memory_order_acquire) ? 1 : 0; break;
        case kSecondsSinceBlock: answer_.asFloat = GetSecondsSinceTimeStamp(); break;
        default: return &answer_;
    }
    answer_.SwapIf(swap);
    return &answer_;
}
