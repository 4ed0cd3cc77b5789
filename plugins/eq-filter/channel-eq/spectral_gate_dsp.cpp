#include "plugins/eq-filter/channel-eq/spectral_gate_dsp.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <new>

#include "toolkit/foundation/exceptions.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr long kBuffers = 1 + 1 + 2 + 2 + 2 + 1 + 1;  // window, frame, rings, outputs A and B, spectrum, power

bool Clamp(float& value, float low, float high) {
    if (std::isnan(value)) {
        value = low;
        return true;
    }
    if (value < low) { value = low; return true; }
    if (value > high) { value = high; return true; }
    return false;
}

float DbToGain(float dB) { return std::pow(10.0f, dB / 20.0f); }

}  // namespace

CSpectralGateDSP::CSpectralGateDSP(float sampleRate, long inputs, long outputs, CPlugInShell* shell, long maxBlock)
    : CDSPObject(long(std::bit_cast<int32_t>(sampleRate)), inputs, outputs, shell, maxBlock), channels_(inputs) {
    if ((inputs != 1 && inputs != 2) || outputs != inputs) GCheckAlloc(nullptr);
    if (!fft_.Create(10, false)) GCheckAlloc(nullptr);
    memory_.reset(GCheckAlloc(new (std::nothrow) float[kBuffers * kFrame]()));
    float* next = memory_.get();
    auto take = [&] {
        float* buffer = next;
        next += kFrame;
        return buffer;
    };
    hann_ = take();
    frame_ = take();
    for (long c = 0; c < 2; ++c) ring_[c] = take();
    for (long c = 0; c < 2; ++c) outA_[c] = take();
    for (long c = 0; c < 2; ++c) outB_[c] = take();
    float* spectrum = take();
    spectrumReal_ = spectrum;
    spectrumImag_ = spectrum + kHop;
    float* power = take();
    powerReal_ = power;
    powerImag_ = power + kHop;
    for (long i = 0; i < kFrame; ++i) hann_[i] = float(0.5 - 0.5 * std::cos(kTwoPi * double(i) / double(kFrame)));
    ClearState();
}

CSpectralGateDSP::~CSpectralGateDSP() = default;

long CSpectralGateDSP::SetParameters(float thresholdDb, float subEnergyDb, float superEnergyDb, float speedHz,
                                     float centrePercent, float centreModulation, float widthPercent,
                                     float widthModulation, float lowLevelDb, float highLevelDb, float gainDb,
                                     float sampleRate) {
    bool clamped = false;
    clamped |= Clamp(thresholdDb, -100.0f, 0.0f);
    clamped |= Clamp(subEnergyDb, -100.0f, 20.0f);
    clamped |= Clamp(superEnergyDb, -100.0f, 20.0f);
    clamped |= Clamp(speedHz, 0.01f, 2.0f);
    clamped |= Clamp(centrePercent, 0.0f, 100.0f);
    clamped |= Clamp(centreModulation, 0.0f, 100.0f);
    clamped |= Clamp(widthPercent, 0.0f, 100.0f);
    clamped |= Clamp(widthModulation, 0.0f, 100.0f);
    clamped |= Clamp(lowLevelDb, -100.0f, 20.0f);
    clamped |= Clamp(highLevelDb, -100.0f, 20.0f);
    clamped |= Clamp(gainDb, -20.0f, 20.0f);
    clamped |= Clamp(sampleRate, 11000.0f, 200000.0f);

    TParameters p;
    const float threshold = DbToGain(thresholdDb + 6.0f) * float(kFrame);
    p.powerThreshold = threshold * threshold;
    p.gainBelowThreshold = DbToGain(subEnergyDb);
    p.gainAboveThreshold = DbToGain(superEnergyDb);
    p.sweepIncrement = speedHz * float(kFrame) / sampleRate;
    p.upperEdge = 1.0f + 10.24f * (centrePercent + widthPercent / 2.0f);
    p.lowerEdge = 1.0f + 10.24f * (centrePercent - widthPercent / 2.0f);
    p.centreModulation = centreModulation * 5.12f;
    p.widthModulation = widthModulation * 5.12f;
    p.gainBelowBand = DbToGain(lowLevelDb);
    p.gainAboveBand = DbToGain(highLevelDb);
    p.outputGain = DbToGain(gainDb);
    handOver_.Publish(p);
    tail_ = kTail;
    return clamped ? kClamped : 0;
}

long CSpectralGateDSP::Reset() {
    resetRequested_.store(true, std::memory_order_release);
    return 0;
}

void CSpectralGateDSP::ClearState() {
    for (TChannelState& s : state_) s = TChannelState{};
    std::fill(memory_.get() + kFrame, memory_.get() + kBuffers * kFrame, 0.0f);
}

long CSpectralGateDSP::ProcessList(TBufferList& list) {
    handOver_.Take(running_);
    if (resetRequested_.exchange(false, std::memory_order_acq_rel)) ClearState();
    for (long c = 0; c < channels_; ++c) {
        float* out = list.outputs ? list.outputs[c] : nullptr;
        if (!out) continue;
        const float* in = list.inputs ? list.inputs[c] : nullptr;
        ProcessChannel(in, out, list.frameCount, c);
    }
    return list.frameCount;
}

long CSpectralGateDSP::ProcessChannel(const float* in, float* out, long frames, long channel) {
    if (channel < 0 || channel >= channels_ || !out || frames <= 0) return 0;
    TChannelState& s = state_[channel];
    float* ring = ring_[channel];
    const float* a = outA_[channel];
    const float* b = outB_[channel];
    long done = 0;
    while (done < frames) {
        const long count = std::min((s.write < kHop ? kHop : kFrame) - s.write, frames - done);
        // A sample that is no finite number would spread over two whole
        // frames: it enters as silence.
        if (in) {
            for (long i = 0; i < count; ++i) {
                const float x = in[done + i];
                ring[s.write + i] = std::isfinite(x) ? x : 0.0f;
            }
        } else {
            std::fill_n(ring + s.write, count, 0.0f);
        }
        // The second half of the older frame plus the first half of the newer.
        const float* older = a + s.read + (s.half == 0 ? kHop : 0);
        const float* newer = b + (s.half == 1 ? kHop : 0) + s.read;
        for (long i = 0; i < count; ++i) out[done + i] = older[i] + newer[i];
        s.read = (s.read + count) % kHop;
        s.write += count;
        done += count;
        if (s.write == kHop || s.write == kFrame) {
            if (s.half == 0) {
                std::copy_n(ring + kHop, kHop, frame_);
                std::copy_n(ring, kHop, frame_ + kHop);
            }
            ProcessFrame(channel, s.half);
            s.write %= kFrame;
            s.half = 1 - s.half;
        }
    }
    return frames;
}

void CSpectralGateDSP::ProcessFrame(long channel, long half) {
    const TParameters& p = running_;
    TChannelState& s = state_[channel];
    s.phase += p.sweepIncrement;
    if (s.phase >= 1.0f) s.phase -= 2.0f;
    const float l = std::fabs(s.phase);
    auto bin = [](float x) { return x <= 0.0f || std::isnan(x) ? 1L : (x >= 512.0f ? 511L : std::max(1L, long(x))); };
    const long start = bin((p.centreModulation - p.widthModulation) * l + p.lowerEdge);
    const long end = bin((p.centreModulation + p.widthModulation) * l + p.upperEdge);

    const float* source = half == 0 ? frame_ : ring_[channel];
    DSPSplitComplex spectrum{spectrumReal_, spectrumImag_};
    InterleavedToSplit(source, &spectrum, kFrame);
    fft_.Forward(&spectrum, 10);
    DSPSplitComplex power{powerReal_, powerImag_};
    PowerSpectrum(&spectrum, &power, kHop);

    const float nyquist = p.gainAboveBand * spectrumImag_[0];
    for (long k = 0; k < start; ++k) {
        spectrumReal_[k] *= p.gainBelowBand;
        spectrumImag_[k] *= p.gainBelowBand;
    }
    for (long k = end; k < kHop; ++k) {
        spectrumReal_[k] *= p.gainAboveBand;
        spectrumImag_[k] *= p.gainAboveBand;
    }
    for (long k = start; k < end; ++k) {
        const float gain = powerReal_[k] < p.powerThreshold ? p.gainBelowThreshold : p.gainAboveThreshold;
        spectrumReal_[k] *= gain;
        spectrumImag_[k] *= gain;
    }
    spectrumImag_[0] = nyquist;

    fft_.Inverse(&spectrum, 10);
    float* out = half == 0 ? outA_[channel] : outB_[channel];
    SplitToInterleaved(&spectrum, out, kFrame);
    const float scale = p.outputGain / 2048.0f;
    for (long i = 0; i < kFrame; ++i) out[i] *= hann_[i] * scale;
}
