#include "plugins/modulation-pitch/lfo_delay_dsp.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "dsp/denormal_guard.h"
#include "dsp/parameter_guards.h"
#include "plugin-framework/sample_rate.h"
#include "plugins/modulation-pitch/finite_copy.h"
#include "plugins/modulation-pitch/routed_channels.h"
#include "plugins/modulation-pitch/surround_phase.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr float kGlide = 0.001f;

long LineLength(float sampleRate) {
    const long wanted = static_cast<long>(sampleRate * 0.1f);
    long length = 1;
    while (length < wanted) length <<= 1;
    return std::max(length, 64L);
}

float WrapPhase(float phase) {
    phase = std::fmod(phase, 2.0f);
    if (phase > 1.0f) phase -= 2.0f;
    if (phase < -1.0f) phase += 2.0f;
    return phase;
}

// Linear interpolation at a fractional position behind the ring's start;
// the position is floored first and both indexes masked.
float ReadLine(const float* line, long mask, float position, float* fraction) {
    const float whole = std::floor(position);
    const long index = static_cast<long>(whole) & mask;
    const float frac = position - whole;
    *fraction = frac;
    const float a = line[index];
    return a + (line[(index + 1) & mask] - a) * frac;
}

}  // namespace

CLfoDelayDSP::CLfoDelayDSP(float sampleRate, long inputs, long channels, long maxBlock, const float* angles)
    : CSpatialDSPObject(long(std::bit_cast<int32_t>(sampleRate)), inputs, channels, nullptr,
                        maxBlock > 0 && maxBlock <= kLargestBlock ? maxBlock : kLargestBlock, angles),
      sampleRate_(FiniteRateOrFallback(sampleRate)),
      inputs_(inputs),
      channels_(channels),
      length_(LineLength(sampleRate_)),
      mask_(length_ - 1),
      blockLimit_(maxBlock > 0 && maxBlock <= kLargestBlock ? maxBlock : kLargestBlock) {
    const bool layoutPossible = channels >= 1 && channels <= kMaxChannels && inputs >= 1 && inputs <= channels &&
                                (inputs == channels || inputs == 1 || inputs == 2) &&
                                (channels <= 2 || angles != nullptr);
    if (!layoutPossible) throw GSysMemoryException();
    lines_.assign(static_cast<size_t>(channels_ * 2 * length_), 0.0f);
    if (inputs_ != channels_) inputCopy_.assign(static_cast<size_t>(inputs_ * blockLimit_), 0.0f);
    if (channels_ > 2 && angles) {
        hasAngles_ = true;
        std::copy_n(angles, channels_, angle_.begin());
        ComputeBalances(angles);
    }
    SetParameters(Values{});
    Reset();
}

// Where a channel sits between the right (0) and the left (1) front speaker;
// centre, rear centre and LFE sit in the middle.
void CLfoDelayDSP::ComputeBalances(const float* angles) {
    const long left = GetFrontLeftChannel(), right = GetFrontRightChannel();
    for (long c = 0; c < channels_; ++c) {
        const float v = angles[c];
        float b = 0.5f;
        if (left < 0 || right < 0 || v == 0.0f || std::fabs(v) == 180.0f || v > 360.0f) {
            b = 0.5f;  // without both front speakers every channel sits in the middle
        } else {
            const float L = angles[left], R = angles[right];
            if (v < L) b = (L - v) * -0.5f / (L + 180.0f) + 1.0f;
            else if (v < 0.0f) b = v * 0.5f / L + 0.5f;
            else if (v > R) b = (v - R) * 0.5f / (180.0f - R);
            else b = v * -0.5f / R + 0.5f;
        }
        balance_[c] = std::clamp(b, 0.0f, 1.0f);
    }
}

float CLfoDelayDSP::AllPassCoefficient(float hz) const {
    // Kept inside 1 Hz .. 0.45 x rate so that the cotangent stays finite.
    const float f = std::clamp(hz, 1.0f, 0.45f * sampleRate_);
    const double cot = 1.0 / std::tan(std::numbers::pi * f / sampleRate_);
    return static_cast<float>(1.0 - 1.0 / (cot + 1.0));
}

void CLfoDelayDSP::ApplySeed(long seed) {
    if (seed == lastSeed_ || !hasAngles_) return;
    lastSeed_ = seed;
    SeededChannelValues(static_cast<uint32_t>(seed), channels_, random_.data());
}

void CLfoDelayDSP::SetChannelRates(const Values& v) {
    const float perHz = 2.0f / sampleRate_;
    Snapshot& s = staged_;
    const bool free = v.stereo != 0.0f;
    if (channels_ == 1) {
        s.increment1[0] = v.rate1Left * perHz;
        s.increment2[0] = v.rate2Left * perHz;
        s.phaseOffset[0] = 0.0f;
        s.linked = false;
        s.allPassCoefficient[0] = AllPassCoefficient(v.allPassLeft);
        return;
    }
    if (channels_ == 2) {
        s.increment1[0] = v.rate1Left * perHz;
        s.increment2[0] = v.rate2Left * perHz;
        s.increment1[1] = (free ? v.rate1Right : v.rate1Left) * perHz;
        s.increment2[1] = (free ? v.rate2Right : v.rate2Left) * perHz;
        s.linked = !free;
        s.phaseOffset[0] = 0.0f;
        // Linked, the right LFOs run behind by the phase; -90 is 270.
        const float phase = v.lfoPhase < 0.0f ? v.lfoPhase + 360.0f : v.lfoPhase;
        s.phaseOffset[1] = free ? 0.0f : phase / 180.0f;
        s.allPassCoefficient[0] = AllPassCoefficient(v.allPassLeft);
        s.allPassCoefficient[1] = AllPassCoefficient(v.allPassRight);
        return;
    }
    for (long c = 0; c < channels_; ++c) {
        const float b = balance_[c];
        if (free) {
            s.increment1[c] = (v.rate1Left * b + v.rate1Right * (1.0f - b)) * perHz;
            s.increment2[c] = (v.rate2Left * b + v.rate2Right * (1.0f - b)) * perHz;
            s.phaseOffset[c] = 0.0f;
        } else {
            s.increment1[c] = v.rate1Left * perHz;
            s.increment2[c] = v.rate2Left * perHz;
        }
        s.allPassCoefficient[c] = AllPassCoefficient(v.allPassLeft * b + v.allPassRight * (1.0f - b));
    }
    s.linked = !free;
    if (!free) SetSurroundOffsets(std::lround(v.phaseMode), v.lfoPhase);
}

// Linked surround channels start their LFOs at offsets that follow their
// positions (one LFO cycle is 2 phase units); an unknown mode keeps the
// offsets they have.
void CLfoDelayDSP::SetSurroundOffsets(long mode, float phase) {
    SurroundPhaseOffsets(mode, phase, angle_.data(), random_.data(), channels_, 1.0f, staged_.phaseOffset.data());
}

long CLfoDelayDSP::SetParameters(const Values& in) {
    bool clamped = false;
    Values v = in;
    v.mix = ClampInto(v.mix, 0.0f, 100.0f, clamped);
    v.offset = ClampInto(v.offset, 0.0f, 100.0f, clamped);
    v.intensity = ClampInto(v.intensity, 0.0f, 100.0f, clamped);
    v.rate1Left = ClampInto(v.rate1Left, 0.0f, 20.0f, clamped);
    v.rate2Left = ClampInto(v.rate2Left, 0.0f, 20.0f, clamped);
    v.lfoMix = ClampInto(v.lfoMix, 0.0f, 100.0f, clamped);
    v.feedback = ClampInto(v.feedback, -99.0f, 99.0f, clamped);
    v.volumeModulation = ClampInto(v.volumeModulation, 0.0f, 100.0f, clamped);
    v.deWarble = ClampInto(v.deWarble, 0.0f, 1.0f, clamped);
    v.constantMod = ClampInto(v.constantMod, 0.0f, 1.0f, clamped);
    v.lfoPhase = ClampInto(v.lfoPhase, -180.0f, 360.0f, clamped);
    // Whole numbers without a range of their own: held where they still
    // convert to an integer.
    v.phaseMode = std::clamp(FiniteInto(v.phaseMode, clamped), -1.0e6f, 1.0e6f);
    v.randomSeed = std::clamp(FiniteInto(v.randomSeed, clamped), -2.0e9f, 2.0e9f);
    for (float* unranged : {&v.allPass, &v.allPassLeft, &v.allPassRight, &v.stereo})
        *unranged = FiniteInto(*unranged, clamped);
    // The right-hand rates have no range of their own; negative or huge
    // rates would run the phase out of its -1..1 range.
    v.rate1Right = ClampInto(FiniteInto(v.rate1Right, clamped), 0.0f, 20.0f, clamped);
    v.rate2Right = ClampInto(FiniteInto(v.rate2Right, clamped), 0.0f, 20.0f, clamped);

    ApplySeed(static_cast<long>(v.randomSeed));
    Snapshot& s = staged_;
    s.offset = 10 * static_cast<long>(v.offset) + 1;
    s.mix = v.mix / 100.0f;
    s.feedback = v.feedback / 100.0f;
    s.lfo2Weight = v.lfoMix / 100.0f;
    s.lfo1Weight = 1.0f - s.lfo2Weight;
    s.volumeModulation = v.volumeModulation / 100.0f * s.mix;
    if (v.constantMod == 0.0f) s.depth = 10.0f * v.intensity;
    else if (v.rate1Left != 0.0f) s.depth = std::min(10.0f * v.intensity / v.rate1Left, 1500.0f);
    // The whole sweep must fit behind the write position in the line.
    s.depth = std::min(s.depth, static_cast<float>(length_ - s.offset - 4));
    s.deWarbleOn = v.deWarble > 0.0f;
    if (s.deWarbleOn) {
        const double m = s.mix, pi = std::numbers::pi;
        s.deWarbleFactor = static_cast<float>(m <= 0.5 ? 0.25 * std::cos(4.0 * pi * m * m) - 0.25
                                                       : -0.25 * std::cos(4.0 * pi * (m - 1.0) * (m - 1.0)) - 0.75);
    }
    s.allPassOn = v.allPass == 1.0f;
    SetChannelRates(v);
    tail_.store(static_cast<int32_t>((static_cast<float>(s.offset) + s.depth) * 5.0f), std::memory_order_relaxed);

    shared_.Back() = s;
    shared_.Publish();
    return clamped ? kClampedStatus : 0;
}

long CLfoDelayDSP::Reset() {
    block_ = shared_.Front();
    std::fill(lines_.begin(), lines_.end(), 0.0f);
    for (ChannelState& state : state_) {
        state = ChannelState{};
        state.mix = block_.mix;
    }
    return 0;
}

long CLfoDelayDSP::ProcessList(TBufferList& list) {
    CDenormalGuard flushDenormals;
    const long n = std::max(0L, static_cast<long>(list.frameCount));
    if (!list.inputs || !list.outputs || n == 0) return n;
    block_ = shared_.Front();
    if (block_.linked)
        for (long c = 1; c < channels_; ++c) {
            state_[c].phase1 = state_[0].phase1;
            state_[c].phase2 = state_[0].phase2;
        }
    return ProcessRoutedChannels(*this, list, n, {inputs_, channels_, blockLimit_, inputCopy_.data(), hasAngles_});
}

long CLfoDelayDSP::ProcessChannel(const float* in, float* out, long frames, long channel) {
    if (!out || channel < 0 || channel >= channels_) return frames;
    ChannelState& st = state_[channel];
    const Snapshot& s = block_;
    if (s.mix == 0.0f && st.mix < 0.00001f) {
        CopyFinite(in, out, frames);
        return frames;
    }
    float* line = lines_.data() + channel * 2 * length_;
    float* second = line + length_;
    const long mask = mask_;
    const float offset = s.phaseOffset[channel];
    float phase1 = WrapPhase(st.phase1 + offset), phase2 = WrapPhase(st.phase2 + offset);
    const float inc1 = s.increment1[channel], inc2 = s.increment2[channel];
    const float c = s.allPassCoefficient[channel];
    const float largestDelay = static_cast<float>(length_ - 2);
    long wi = st.writeIndex;
    float d = st.delay, m = st.mix, fb = st.feedback;
    float h1 = st.h1, h2 = st.h2, g1 = st.g1, g2 = st.g2, a1 = st.a1, a2 = st.a2;
    for (long j = 0; j < frames; ++j) {
        phase1 += inc1;
        if (phase1 > 1.0f) phase1 -= 2.0f;
        phase2 += inc2;
        if (phase2 > 1.0f) phase2 -= 2.0f;
        const float k = std::fabs(phase2) * s.lfo2Weight + std::fabs(phase1) * s.lfo1Weight;
        d += (s.depth * k - d + 1e-20f) * kGlide;

        float frac = 0.0f;
        const float i0 = ReadLine(line, mask, static_cast<float>(wi) - d + static_cast<float>(length_), &frac);
        const float q = 1.0f - (frac - 0.5f) * (frac - 0.5f);
        const float w = (0.5f - 0.5f * q) * (i0 + h2) + q * h1;
        h2 = h1;
        h1 = i0;

        float x = in ? in[j] : 0.0f;
        if (!std::isfinite(x)) x = 0.0f;  // one bad sample must not poison the feedback loop
        const float sIn = x + 1e-10f;
        m += (s.mix - m + 1e-10f) * kGlide;

        float u;
        if (!s.allPassOn) {
            u = sIn + (w - sIn) * m;
        } else {
            const float v = c * (c * sIn - a1);
            const float z = v - a2;
            u = z + (w - z) * m;
            a2 = c * sIn - a1 - c * z;
            a1 = sIn - v;
        }
        if (s.deWarbleOn) {
            second[wi] = u;
            const float behind = std::clamp(s.depth + s.deWarbleFactor * d, 0.0f, largestDelay);
            float frac2 = 0.0f;
            const float r0 =
                ReadLine(second, mask, static_cast<float>(wi) - behind + static_cast<float>(length_), &frac2);
            u = (0.5f - 0.5f * q) * (r0 + g2) + q * g1;
            g2 = g1;
            g1 = r0;
        }
        fb += (s.feedback - fb + 1e-10f) * kGlide;
        line[(wi + s.offset) & mask] = w * fb + sIn;
        out[j] = u * (1.0f - s.volumeModulation * k);
        wi = (wi + 1) & mask;
    }
    // The stored phases are the bare ones, so that linked channels keep
    // following channel 0 and the offset is added once per block.
    st.phase1 = WrapPhase(phase1 - offset);
    st.phase2 = WrapPhase(phase2 - offset);
    st.writeIndex = wi;
    st.delay = d;
    st.mix = m;
    st.feedback = fb;
    st.h1 = h1, st.h2 = h2, st.g1 = g1, st.g2 = g2, st.a1 = a1, st.a2 = a2;
    return frames;
}
