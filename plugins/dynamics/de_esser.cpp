#include "plugins/dynamics/de_esser.h"

#include <algorithm>
#include <cmath>

#include "dsp/denormal_guard.h"
#include "dsp/time_constant.h"
#include "plugin-framework/sample_rate.h"

namespace {

constexpr float kDenormalOffset = 1e-10f;
constexpr double kPi = 3.14159265359;
constexpr float kHoldMs = 160.0f;
// The band's peak must rise 1.4 times above the full-band peak to trigger,
// and fall below 1/1.4 of it to release, so a level near the threshold does
// not flutter.
constexpr float kTriggerFactor = 1.4f;
constexpr float kReleaseFactor = 1.0f / 1.4f;

float Clamp(float value, float low, float high, bool& clamped) {
    if (!(value >= low)) {
        clamped = true;
        return low;
    }
    if (value > high) {
        clamped = true;
        return high;
    }
    return value;
}

struct TBandPass {
    float b, a1, a2;
};

// The bilinear band pass b (1 - z^-2) / (1 + a1 z^-1 + a2 z^-2) with unity
// gain at its centre; Q is widened by w / tan w against the warping near
// the top of the band.
TBandPass DesignBandPass(double frequency, double rate, double qScale) {
    const double w = kPi * frequency / rate;
    const double k = 1.0 / std::tan(w);
    const double q = qScale * (w / std::tan(w));
    const double v = k / q;
    const double d = v + 1.0 + k * k;
    const double b = v / d;
    return {static_cast<float>(b), static_cast<float>(2.0 * (1.0 - k * k) / d), static_cast<float>(1.0 - 2.0 * b)};
}

inline float Finite(float x) { return std::isfinite(x) ? x : 0.0f; }

// |b (1 - z^-2) / (1 + a1 z^-1 + a2 z^-2)| in dB at z = e^jw.
float MagnitudeDb(const TBandPass& p, float sinW, float sin2W, float cosW, float cos2W) {
    const double numRe = p.b * (1.0 - cos2W), numIm = p.b * static_cast<double>(sin2W);
    const double denRe = 1.0 + p.a1 * cosW + p.a2 * cos2W, denIm = -(p.a1 * sinW + p.a2 * static_cast<double>(sin2W));
    const double num = numRe * numRe + numIm * numIm, den = denRe * denRe + denIm * denIm;
    // Silence at 0 and at Nyquist: a floor instead of minus infinity.
    if (!(num > 1e-30) || !(den > 1e-30)) return -300.0f;
    return static_cast<float>(10.0 * std::log10(num / den));
}

}  // namespace

CDeEsser::CDeEsser(float sampleRate, long inputChannels, long outputChannels)
    : CDSPObject(CDSPObject::RateWord(sampleRate), inputChannels, outputChannels, nullptr, 0) {
    // A channel's state is its own input and output; unequal counts leave
    // the outputs untouched rather than guess a routing.
    if (inputChannels == outputChannels && inputChannels > 0) states_.resize(static_cast<size_t>(inputChannels));
    SetParameters(-3.0f, 50.0f, 6000.0f, 6000.0f, 10.0f, 0.0f, RateOrFallback(sampleRate));
}

long CDeEsser::SetParameters(float suppressionDb, float sensitivity, float suppressionHz, float detectorHz,
                             float smoothingMs, float monitor, float sampleRate) {
    bool clamped = false;
    suppressionDb = Clamp(suppressionDb, -20.0f, 0.0f, clamped);
    sensitivity = Clamp(sensitivity, 0.0f, 100.0f, clamped);
    smoothingMs = Clamp(smoothingMs, 0.0f, 50.0f, clamped);
    monitor = Clamp(monitor, 0.0f, 3.0f, clamped);
    const float r = Clamp(sampleRate, 11000.0f, 200000.0f, clamped);
    // Both bands stay below 0.49 of the rate: at low rates the top of the
    // frequency range would otherwise pass the Nyquist frequency and the
    // band pass would turn unstable.
    const float top = std::min(12000.0f, 0.49f * r);
    suppressionHz = Clamp(suppressionHz, 1200.0f, top, clamped);
    detectorHz = Clamp(detectorHz, 1200.0f, top, clamped);

    const double t = std::pow(10.0, suppressionDb / 20.0) - 1.0;
    const TBandPass cut = DesignBandPass(suppressionHz, r, 1.2 * (1.0 + t));
    const TBandPass detector = DesignBandPass(detectorHz, r, 1.2);
    const double g = 1.0 + sensitivity * 0.02;

    TDeEsserSettings s;
    s.suppressionB = cut.b;
    s.suppressionGain = static_cast<float>(static_cast<double>(cut.b) * cut.b * t);
    s.suppressionA1 = cut.a1;
    s.suppressionA2 = cut.a2;
    s.detectorB = detector.b;
    s.detectorGain = static_cast<float>(static_cast<double>(detector.b) * detector.b * g);
    s.detectorA1 = detector.a1;
    s.detectorA2 = detector.a2;
    s.detectorOutputScale = static_cast<float>(1.0 / g);
    s.holdCoefficient = TimeConstant(kHoldMs, r);
    s.smoothingCoefficient = TimeConstant(smoothingMs, r);
    const int mode = static_cast<int>(monitor);
    s.monitorDetector = mode == kMonitorDetector;
    s.monitorSuppression = mode == kMonitorSuppression;
    s.monitorSensitivity = mode == kMonitorSensitivity;

    const float coefficients[2][3] = {{detector.b, detector.a1, detector.a2}, {cut.b, cut.a1, cut.a2}};
    for (int band = 0; band < 2; ++band)
        for (int k = 0; k < 3; ++k) response_[band][k].store(coefficients[band][k], std::memory_order_relaxed);
    settings_.Back() = s;
    settings_.Publish();
    // The audio thread clears the trigger states itself at its next block.
    clearActive_.store(true, std::memory_order_release);
    return clamped ? kClampedStatus : 0;
}

long CDeEsser::Reset() {
    std::fill(states_.begin(), states_.end(), TChannelState{});
    active_.store(0, std::memory_order_relaxed);
    return 0;
}

float CDeEsser::GetResponse(long band, float sinW, float sin2W, float cosW, float cos2W) const {
    const int k = band == kDetectorBand ? 0 : 1;
    const TBandPass stored{response_[k][0].load(std::memory_order_relaxed),
                           response_[k][1].load(std::memory_order_relaxed),
                           response_[k][2].load(std::memory_order_relaxed)};
    return MagnitudeDb(stored, sinW, sin2W, cosW, cos2W);
}

float CDeEsser::BandResponse(long band, float suppressionDb, float frequencyHz, float sampleRate, float sinW,
                             float sin2W, float cosW, float cos2W) {
    bool clamped = false;
    const float r = Clamp(sampleRate, 11000.0f, 200000.0f, clamped);
    const float f = Clamp(frequencyHz, 1200.0f, std::min(12000.0f, 0.49f * r), clamped);
    const double t = std::pow(10.0, Clamp(suppressionDb, -20.0f, 0.0f, clamped) / 20.0) - 1.0;
    const TBandPass design = DesignBandPass(f, r, band == kDetectorBand ? 1.2 : 1.2 * (1.0 + t));
    return MagnitudeDb(design, sinW, sin2W, cosW, cos2W);
}

bool CDeEsser::IsFinite(const TChannelState& st) {
    float sum = st.fullBandPeak + st.bandPeak + st.cut;
    for (int i = 0; i < 4; ++i) sum += st.detector[i] + st.suppression[i];
    return std::isfinite(sum);
}

long CDeEsser::ProcessList(TBufferList& list) {
    CDenormalGuard flushDenormals;
    const long n = std::max(0L, static_cast<long>(list.frameCount));
    if (!list.inputs || !list.outputs || states_.empty()) return n;
    if (clearActive_.exchange(false, std::memory_order_acq_rel))
        for (TChannelState& st : states_) st.active = false;
    current_ = &settings_.Front();
    ProcessChannels(list);
    int32_t any = 0;
    for (const TChannelState& st : states_) any |= st.active ? 1 : 0;
    active_.store(any, std::memory_order_relaxed);
    return n;
}

long CDeEsser::ProcessChannel(const float* in, float* out, long frames, long channel) {
    if (!current_ || channel < 0 || channel >= static_cast<long>(states_.size()) || !out) return frames;
    const TDeEsserSettings& s = *current_;
    TChannelState st = states_[static_cast<size_t>(channel)];
    float p1 = st.detector[0], p2 = st.detector[1], q1 = st.detector[2], q2 = st.detector[3];
    float u1 = st.suppression[0], u2 = st.suppression[1], v1 = st.suppression[2], v2 = st.suppression[3];
    for (long j = 0; j < frames; ++j) {
        const float x = (in ? Finite(in[j]) : 0.0f) + kDenormalOffset;

        const float u = s.suppressionGain * x - s.suppressionA1 * u1 - s.suppressionA2 * u2 + kDenormalOffset;
        const float v = u - u2 - s.suppressionA1 * v1 - s.suppressionA2 * v2 + kDenormalOffset;
        const float cut = v - v2;
        u2 = u1, u1 = u, v2 = v1, v1 = v;

        const float p = s.detectorGain * x - s.detectorA1 * p1 - s.detectorA2 * p2 + kDenormalOffset;
        const float q = p - p2 - s.detectorA1 * q1 - s.detectorA2 * q2 + kDenormalOffset;
        const float band = q - q2;
        p2 = p1, p1 = p, q2 = q1, q1 = q;

        float h = std::fabs(x);
        if (!(h > st.fullBandPeak)) h = (h - st.fullBandPeak) * s.holdCoefficient + st.fullBandPeak;
        st.fullBandPeak = h;
        float e = std::fabs(band);
        if (!(e > st.bandPeak)) e = (e - st.bandPeak) * s.holdCoefficient + st.bandPeak;
        st.bandPeak = e;

        st.active = e > (st.active ? kReleaseFactor : kTriggerFactor) * h;
        if (st.active) st.cut += (1.0f - st.cut) * s.smoothingCoefficient;
        else st.cut -= s.smoothingCoefficient * st.cut;
        const float d = s.monitorSuppression ? 1.0f : st.cut;

        float y = x + d * cut;
        if (s.monitorDetector) y = band * s.detectorOutputScale;
        if (s.monitorSensitivity) y *= d;
        out[j] = y;
    }
    st.detector[0] = p1, st.detector[1] = p2, st.detector[2] = q1, st.detector[3] = q2;
    st.suppression[0] = u1, st.suppression[1] = u2, st.suppression[2] = v1, st.suppression[3] = v2;
    // Input far beyond full scale can overflow the filters; start the
    // channel afresh rather than output non-finite values from then on.
    states_[static_cast<size_t>(channel)] = IsFinite(st) ? st : TChannelState{};
    return frames;
}

const void* CDeEsser::GetData(long id, long, long, bool swap) {
    if (id != kActivity) return nullptr;
    answer_ = active_.load(std::memory_order_relaxed);
    if (swap) answer_ = static_cast<int32_t>(__builtin_bswap32(static_cast<uint32_t>(answer_)));
    return &answer_;
}
