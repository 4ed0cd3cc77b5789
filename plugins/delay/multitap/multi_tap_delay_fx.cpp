#include "plugins/delay/multitap/multi_tap_delay_fx.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <cstring>

#include "dsp/biquad_design.h"
#include "dsp/denormal_guard.h"
#include "dsp/float_vectors.h"
#include "plugin-framework/controller.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kLowestHighPass = 19.9f;
constexpr float kHighestLowPass = 20100.0f;
constexpr float kNoSpeakerAngle = 1000.0f;
// A speaker this far down (-120 dB) is silent: leaving it out keeps each
// output's sum to the taps that sound there.
constexpr float kInaudibleGain = 1.0e-6f;

float DbToGain(float db) { return db < CMultiTapDelayFX::kMuteDb ? 0.0f : std::pow(10.0f, db / 20.0f); }

// Dry and wet reach 6 dB further down than the taps before their "mute".
float MixGain(float db) { return db < -64.5f ? 0.0f : std::pow(10.0f, db / 20.0f); }

float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

// Balance law of the stereo mixer: the centre passes both sides at unity,
// so that a stereo tap with its channels hard left and right is unchanged.
float SideGain(float position, long side) {
    return side == 0 ? std::clamp(1.0f - position, 0.0f, 1.0f) : std::clamp(1.0f + position, 0.0f, 1.0f);
}

using float_vectors::TFloat4;
using float_vectors::TFloat8;
using float_vectors::TSamplesOf;

// out = in x dry + the terms, each sample summed in the terms' order. A
// stretch of kWidth samples stays in registers while every term is added to
// it; several vectors side by side, so that the additions need not wait on
// each other.
template <long kWidth, class V, class Term>
[[gnu::always_inline]] inline void AddTermsAt(long j, float* out, const float* in, float dry, const Term* terms,
                                              long count) {
    using Samples = typename TSamplesOf<V>::Type;
    constexpr long kVectors = long(kWidth * sizeof(float) / sizeof(V));
    // Stretches of samples read as whole vectors, whatever their alignment.
    auto at = [j](const float* p) { return reinterpret_cast<const Samples*>(p + j); };
    V sum[kVectors];
    for (long i = 0; i < kVectors; ++i) sum[i] = at(in)[i] * dry;
    for (long c = 0; c < count; ++c) {
        const Samples* samples = at(terms[c].samples);
        const float g = terms[c].gain;
        if (terms[c].fade) {
            const Samples* fade = at(terms[c].fade);
            for (long i = 0; i < kVectors; ++i) sum[i] += samples[i] * g * fade[i];
        } else {
            for (long i = 0; i < kVectors; ++i) sum[i] += samples[i] * g;
        }
    }
    Samples* to = reinterpret_cast<Samples*>(out + j);
    for (long i = 0; i < kVectors; ++i) to[i] = sum[i];
}

template <class Term>
void AddTermsAtOne(long j, float* out, const float* in, float dry, const Term* terms, long count) {
    float sum = in[j] * dry;
    for (long c = 0; c < count; ++c)
        sum += terms[c].fade ? terms[c].samples[j] * terms[c].gain * terms[c].fade[j] : terms[c].samples[j] * terms[c].gain;
    out[j] = sum;
}

template <class V, class Term>
[[gnu::always_inline]] inline void AddTermsWith(float* out, const float* in, float dry, const Term* terms, long count,
                                                long n) {
    constexpr long kWide = long(8 * sizeof(V) / sizeof(float));
    long j = 0;
    for (; j + kWide <= n; j += kWide) AddTermsAt<kWide, V>(j, out, in, dry, terms, count);
    for (; j + 16 <= n; j += 16) AddTermsAt<16, V>(j, out, in, dry, terms, count);
    for (; j < n; ++j) AddTermsAtOne(j, out, in, dry, terms, count);
}

template <class Term>
void AddTermsDefault(float* out, const float* in, float dry, const Term* terms, long count, long n) {
    AddTermsWith<TFloat4>(out, in, dry, terms, count, n);
}

template <class Term>
__attribute__((target("avx"))) void AddTermsAvx(float* out, const float* in, float dry, const Term* terms, long count,
                                                long n) {
    AddTermsWith<TFloat8>(out, in, dry, terms, count, n);
}

template <class Term>
void AddTerms(float* out, const float* in, float dry, const Term* terms, long count, long n) {
    if (multitap::HasEightLanes()) AddTermsAvx(out, in, dry, terms, count, n);
    else AddTermsDefault(out, in, dry, terms, count, n);
}

using TInt4 = int32_t __attribute__((vector_size(16)));
using TSamples4 = float_vectors::TFloat4Samples;

// Finite(x) for each of n samples: the bits of a sample whose exponent is
// all ones (an infinity or not a number) become those of +0.
void CopyFinite(float* to, const float* from, long n) {
    long j = 0;
    for (; j + 4 <= n; j += 4) {
        TInt4 bits;
        std::memcpy(&bits, from + j, sizeof(bits));
        const TInt4 finite = (bits & 0x7f800000) != 0x7f800000;
        bits &= finite;
        std::memcpy(to + j, &bits, sizeof(bits));
    }
    for (; j < n; ++j) to[j] = Finite(from[j]);
}

// What the line takes at one sample: the input plus the feedback, the
// current tap's share crossfaded against the previous one's. Each share sums
// its channels in order, from zero.
struct TFeedbackSources {
    const float* now[CMultiTapDelayFX::kMaxInputs];
    const float* before[CMultiTapDelayFX::kMaxInputs];
    float nowGain[CMultiTapDelayFX::kMaxInputs], beforeGain[CMultiTapDelayFX::kMaxInputs];
    long nowCount, beforeCount;
};

// Samples from .. to of the line input into dest[0 ..]; w is the fade at
// each sample, min(1, (doneFade + j + 1) x step).
void WriteLineRun(float* dest, const float* in, const TFeedbackSources& s, float amount, long doneFade, float step,
                  long from, long to) {
    const TFloat4 one = {1.0f, 1.0f, 1.0f, 1.0f};
    const TFloat4 floor = -1.0e6f * one, ceiling = 1.0e6f * one;
    auto at = [](const float* p, long j) { return *reinterpret_cast<const TSamples4*>(p + j); };
    long j = from;
    for (; j + 4 <= to; j += 4) {
        // A 32-bit count converts to the same float as in the one-sample form.
        const TInt4 count = int32_t(doneFade + j + 1) + TInt4{0, 1, 2, 3};
        const TFloat4 ramp = __builtin_convertvector(count, TFloat4) * step;
        // As std::min(1, ramp) and std::clamp: the second operand wins
        // unless the comparison holds.
        const TFloat4 w = ramp < one ? ramp : one;
        TFloat4 fbNow = 0.0f * one, fbBefore = 0.0f * one;
        for (long c = 0; c < s.nowCount; ++c) fbNow += at(s.now[c], j) * s.nowGain[c];
        for (long c = 0; c < s.beforeCount; ++c) fbBefore += at(s.before[c], j) * s.beforeGain[c];
        const TFloat4 v = at(in, j) + amount * (w * fbNow + (one - w) * fbBefore);
        const TFloat4 clamped = v < floor ? floor : (ceiling < v ? ceiling : v);
        *reinterpret_cast<TSamples4*>(dest + j - from) = clamped;
    }
    for (; j < to; ++j) {
        const float w = std::min(1.0f, float(int32_t(doneFade + j + 1)) * step);
        float fbNow = 0.0f, fbBefore = 0.0f;
        for (long c = 0; c < s.nowCount; ++c) fbNow += s.now[c][j] * s.nowGain[c];
        for (long c = 0; c < s.beforeCount; ++c) fbBefore += s.before[c][j] * s.beforeGain[c];
        float v = in[j];
        v += amount * (w * fbNow + (1.0f - w) * fbBefore);
        dest[j - from] = std::clamp(v, -1.0e6f, 1.0e6f);
    }
}

}  // namespace

CMultiTapDelayFX::CMultiTapDelayFX(float sampleRate, long inputs, long outputs, CPlugInShell* shell,
                                   const float* speakerAngles)
    : CDSPObject(long(std::bit_cast<int32_t>(sampleRate)), inputs, outputs, shell, 0),
      sampleRate_(sampleRate),
      inputs_(inputs),
      outputs_(outputs),
      length_(LineLength(sampleRate)) {
    const bool layoutValid = inputs >= 1 && inputs <= kMaxInputs && outputs >= inputs && outputs <= kMaxOutputs &&
                             (inputs <= 2 || inputs == outputs) && (outputs <= 2 || speakerAngles != nullptr);
    const bool valid = std::isfinite(sampleRate) && sampleRate >= 8000.0f && sampleRate <= 768000.0f && layoutValid;
    if (!valid) throw GSysMemoryException();
    // A 3.2 ms control block, rounded down to a power of two.
    controlBlock_ = long(std::bit_floor(static_cast<unsigned long>(std::max(1.0f, sampleRate * 0.0032f))));
    lines_.assign(static_cast<size_t>(inputs_ * (length_ + kBlock)), 0.0f);
    tapBuf_.assign(static_cast<size_t>(kTaps * inputs_ * kBlock), 0.0f);
    scratch_.assign(static_cast<size_t>(kBlock), 0.0f);
    fades_.assign(static_cast<size_t>(kTaps * kBlock), 0.0f);
    silence_.assign(static_cast<size_t>(kBlock), 0.0f);
    inputCopy_.assign(static_cast<size_t>(inputs_ * kBlock), 0.0f);
    if (outputs_ > 2) MakePanners(speakerAngles);
    MakeDryGains();
    for (Tap& tap : taps_) {
        tap.shifter = std::make_unique<CPitchShiftDSP>(sampleRate, inputs, inputs);
        UpdatePan(tap);
    }
    writePos_ = 0;
}

// A host without a position for a channel answers an angle above 360, the
// panners' mark of the low-frequency speaker; an angle that is no number at
// all is taken the same way rather than spread over the circle.
void CMultiTapDelayFX::MakePanners(const float* speakerAngles) {
    for (long o = 0; o < outputs_; ++o) {
        const float angle = speakerAngles[o];
        speakerAngles_[static_cast<size_t>(o)] = std::isfinite(angle) ? angle : kNoSpeakerAngle;
    }
    // The output mixer's law: a source's level over the speakers, the
    // low-frequency speaker left out.
    mixPanner_ = std::make_unique<CSurroundPanner>(speakerAngles_.data(), nullptr, outputs_, false, false);
    mixPanner_->lfeLevel = 0.0f;
    // The balance: linear in the angle to the direction, at full level,
    // the low-frequency speaker at the level.
    balancePanner_ = std::make_unique<CSurroundPanner>(speakerAngles_.data(), nullptr, outputs_, true, true);
    lfeIndex_ = mixPanner_->GetLfeIndex();
}

long CMultiTapDelayFX::LineLength(float sampleRate) {
    const long frames = long(double(sampleRate) * 10.0 + 3.5);
    return frames / 4 * 4;
}

float CMultiTapDelayFX::PitchWindowMs(float timeMs) {
    return timeMs >= 15.0f ? 10.0f : std::max(4.5f, timeMs * 0.666f);
}

int32_t CMultiTapDelayFX::DelayFrames(float timeMs, bool pitchOn, float sampleRate, long lineLength) {
    float time = Finite(timeMs);
    if (pitchOn) time -= PitchWindowMs(time);
    const double frames = std::max(0.0, double(time) * sampleRate / 1000.0 + 0.5);
    const long whole = long(std::min(frames, double(lineLength)));
    if (whole <= 3) return 4;
    return int32_t((whole + 2) / 4 * 4);
}

float CMultiTapDelayFX::FilterQ(float resonancePercent) {
    return 1.0f / (1.4142f - 0.0131f * std::clamp(Finite(resonancePercent), 0.0f, 100.0f));
}

float CMultiTapDelayFX::SlopePeakGainDb(float q) {
    const float x = q - 0.28f;
    if (!(x > 0.0f)) return 0.0f;
    return std::max(0.0f, 4.8f * std::log2(x) + 5.8f);
}

float CMultiTapDelayFX::PanMonoStereo(float amountPercent, bool flip) {
    return std::clamp((flip ? -1.0f : 1.0f) * 0.01f * amountPercent, -1.0f, 1.0f);
}

std::pair<float, float> CMultiTapDelayFX::PanStereoStereo(float amountPercent, float spreadPercent, bool flip) {
    const float f = flip ? -1.0f : 1.0f;
    return {std::clamp(f * 0.01f * (amountPercent - spreadPercent), -1.0f, 1.0f),
            std::clamp(f * 0.01f * (amountPercent + spreadPercent), -1.0f, 1.0f)};
}

std::pair<float, float> CMultiTapDelayFX::PanStereoSurround(float angleDeg, float spreadDeg, bool flip) {
    const float f = flip ? -1.0f : 1.0f;
    return {f * (2.0f * angleDeg - spreadDeg) / 360.0f, f * (2.0f * angleDeg + spreadDeg) / 360.0f};
}

float CMultiTapDelayFX::FoldForFeedback(float position, float radiusPercent) {
    if (position > 0.5f) position = 1.0f - position;
    else if (position < -0.5f) position = -1.0f - position;
    return position * 2.0f * radiusPercent / 100.0f;
}

void CMultiTapDelayFX::SetTap(long tap, const TapSettings& settings) {
    if (tap < 0 || tap >= kTaps) return;
    Tap& t = taps_[static_cast<size_t>(tap)];
    const TapSettings before = t.settings;
    t.settings = settings;
    if (before.pitchOn != settings.pitchOn) t.shifter->Reset();
    UpdateTapDelay(t);
    if (before.filterOn != settings.filterOn || before.highPassHz != settings.highPassHz ||
        before.lowPassHz != settings.lowPassHz || before.resonance != settings.resonance ||
        before.slope12 != settings.slope12)
        t.filterDirty = true;
    UpdatePan(t);
}

void CMultiTapDelayFX::UpdateGlobalParameter(long index) {
    if (!GetShell()) return;
    CCTRLController* controller = GetHostController(index);
    if (!controller) return;
    const float value = Finite(controller->GetValue());
    switch (index) {
    case 6: feedbackEnabled_ = controller->GetStep() > 0; ApplyFeedback(); break;
    case 7: feedbackSelected_ = value < 0.0f ? -1 : long(value + 0.5f); ApplyFeedback(); break;
    case 8: feedbackAmountDb_ = value; ApplyFeedback(); break;
    case 9: dryDb_ = value; ApplyMix(); break;
    case 10: wetDb_ = value; ApplyMix(); break;
    default: break;
    }
}

void CMultiTapDelayFX::SetFeedback(bool enable, long tap, float amountDb) {
    feedbackEnabled_ = enable;
    feedbackSelected_ = tap;
    feedbackAmountDb_ = Finite(amountDb);
    ApplyFeedback();
}

void CMultiTapDelayFX::SetMix(float dryDb, float wetDb) {
    dryDb_ = Finite(dryDb);
    wetDb_ = Finite(wetDb);
    ApplyMix();
}

void CMultiTapDelayFX::ApplyFeedback() {
    feedbackGain_ = DbToGain(feedbackAmountDb_);
    feedbackOn_ = feedbackEnabled_ && feedbackGain_ > 0.0f && feedbackSelected_ >= 0 && feedbackSelected_ < kTaps;
    feedbackTap_ = feedbackOn_ ? feedbackSelected_ : -1;
}

void CMultiTapDelayFX::ApplyMix() {
    dryGain_ = MixGain(dryDb_);
    wetGain_ = MixGain(wetDb_);
}

// The pitch shifter's window is part of the tap time, so that a pitched tap
// still sounds at its time.
void CMultiTapDelayFX::UpdateTapDelay(Tap& tap) {
    const TapSettings& s = tap.settings;
    tap.target = DelayFrames(s.timeMs, s.pitchOn, sampleRate_, length_);
    if (!s.pitchOn) return;
    tap.shifter->SetParameters(100.0f, Finite(s.semitones), PitchWindowMs(Finite(s.timeMs)), 50.0f, 0.0f, 0.0f);
}

float CMultiTapDelayFX::GetDryGain(long input, long output) const {
    if (input < 0 || input >= inputs_ || output < 0 || output >= outputs_) return 0.0f;
    if (dryPanned_) return dryGains_[input][output];
    return output < inputs_ ? (input == output ? 1.0f : 0.0f) : (input == inputs_ - 1 ? 1.0f : 0.0f);
}

int32_t CMultiTapDelayFX::GetTargetDelay(long tap) const {
    return tap >= 0 && tap < kTaps ? taps_[static_cast<size_t>(tap)].target : 0;
}

float CMultiTapDelayFX::GetFilterQ(long tap) const {
    return tap >= 0 && tap < kTaps ? FilterQ(taps_[static_cast<size_t>(tap)].settings.resonance) : 0.0f;
}

float CMultiTapDelayFX::FeedbackLoopGainDb() const {
    const Tap& tap = taps_[static_cast<size_t>(feedbackTap_)];
    float spread = 0.0f;
    for (long line = 0; line < inputs_; ++line) {
        float sum = 0.0f;
        for (long c = 0; c < inputs_; ++c) sum += std::fabs(tap.feedbackGain[c][line]);
        spread = std::max(spread, sum);
    }
    if (!(spread > 0.0f)) return -std::numeric_limits<float>::infinity();
    float db = 20.0f * std::log10(feedbackGain_ * spread);
    const TapSettings& s = tap.settings;
    if (s.filterOn) {
        // Both corners may ring at once; a two-pole corner peaks a little
        // above its Q, the gentle slope by its own peak band.
        const float q = FilterQ(s.resonance);
        const float corner = s.slope12 ? std::max(0.0f, 20.0f * std::log10(q) + 1.25f) : SlopePeakGainDb(q);
        db += 2.0f * corner;
    }
    return db;
}

int32_t CMultiTapDelayFX::GetTail() const {
    // A tap is heard its time after the input, and a delay change or a tap
    // switched on fades over up to one block beyond that.
    const auto delay = [&](const Tap& tap) {
        return std::max(0.0, double(Finite(tap.settings.timeMs)) * sampleRate_ / 1000.0);
    };
    double last = -1.0;
    for (const Tap& tap : taps_)
        if (Sounds(tap)) last = std::max(last, delay(tap));
    if (last < 0.0) return 0;
    double tail = last + double(kBlock);
    if (feedbackOn_ && feedbackTap_ >= 0) {
        const float loopDb = FeedbackLoopGainDb();
        if (loopDb >= 0.0f) return kEndlessTail;
        if (std::isfinite(loopDb)) {
            const double trips = std::ceil(double(kTailFloorDb) / double(loopDb));
            // A trip takes the line's delay, which is rounded to whole
            // multiples of four frames.
            const Tap& loop = taps_[static_cast<size_t>(feedbackTap_)];
            tail += trips * std::max(delay(loop), double(loop.target));
        }
    }
    return tail >= double(kEndlessTail) ? kEndlessTail : int32_t(std::ceil(tail));
}

bool CMultiTapDelayFX::Sounds(const Tap& tap) const {
    return tap.settings.use && !tap.settings.mute && tap.settings.levelDb >= kMuteDb;
}

bool CMultiTapDelayFX::NeedsProcessing(const Tap& tap) const {
    const long index = &tap - taps_.data();
    return Sounds(tap) || tap.gain > 0.0f || index == feedbackCurrent_ || index == feedbackPrevious_;
}

void CMultiTapDelayFX::UpdatePan(Tap& tap) {
    std::memset(tap.outGain, 0, sizeof(tap.outGain));
    std::memset(tap.feedbackGain, 0, sizeof(tap.feedbackGain));
    if (outputs_ == 1) {
        tap.outGain[0][0] = 1.0f;
        tap.feedbackGain[0][0] = 1.0f;
    } else if (outputs_ == 2) {
        if (inputs_ == 1) PanMonoStereo(tap);
        else PanStereoStereo(tap);
    } else if (inputs_ == 1) {
        PanMonoSurround(tap);
    } else if (inputs_ == 2) {
        PanStereoSurround(tap);
    } else {
        BalanceSurroundSurround(tap);
    }
}

void CMultiTapDelayFX::PanMonoStereo(Tap& tap) {
    const TapSettings& s = tap.settings;
    const float p = PanMonoStereo(s.panAmount, s.panFlip);
    tap.outGain[0][0] = SideGain(p, 0);
    tap.outGain[0][1] = SideGain(p, 1);
    tap.feedbackGain[0][0] = 1.0f;
}

// The feedback keeps the tap's stereo image: each channel goes back into the
// lines as it goes to the outputs.
void CMultiTapDelayFX::PanStereoStereo(Tap& tap) {
    const TapSettings& s = tap.settings;
    const auto [left, right] = PanStereoStereo(s.panAmount, s.panSpread, s.panFlip);
    for (long side = 0; side < 2; ++side) {
        tap.outGain[0][side] = tap.feedbackGain[0][side] = SideGain(left, side);
        tap.outGain[1][side] = tap.feedbackGain[1][side] = SideGain(right, side);
    }
}

void CMultiTapDelayFX::PanMonoSurround(Tap& tap) {
    const TapSettings& s = tap.settings;
    const float flip = s.panFlip ? -1.0f : 1.0f;
    SurroundPanGains(flip * Finite(s.panAngle), 1.0f - Finite(s.panRadius) / 100.0f, tap.outGain[0]);
    tap.feedbackGain[0][0] = 1.0f;
}

// The feedback path is stereo: rear positions mirror forward, and the radius
// sets how wide the fed-back image is.
void CMultiTapDelayFX::PanStereoSurround(Tap& tap) {
    const TapSettings& s = tap.settings;
    const float radius = Finite(s.panRadius);
    const auto [left, right] = PanStereoSurround(Finite(s.panAngle), Finite(s.panSpreadDegrees), s.panFlip);
    const float diversity = 1.0f - radius / 100.0f;
    SurroundPanGains(left * 180.0f, diversity, tap.outGain[0]);
    SurroundPanGains(right * 180.0f, diversity, tap.outGain[1]);
    const float foldedLeft = FoldForFeedback(left, radius), foldedRight = FoldForFeedback(right, radius);
    for (long side = 0; side < 2; ++side) {
        tap.feedbackGain[0][side] = SideGain(foldedLeft, side);
        tap.feedbackGain[1][side] = SideGain(foldedRight, side);
    }
}

// Each channel stays on its own speaker and takes the balance gain of that
// speaker toward the direction; with as many lines as outputs its feedback
// goes back the same way. The level is applied with the wet level when the
// tap is mixed, so the gains here are those of level 1: a muted tap still
// feeds back in the balance shape.
void CMultiTapDelayFX::BalanceSurroundSurround(Tap& tap) {
    const TapSettings& s = tap.settings;
    float balance[kMaxOutputs] = {};
    balancePanner_->panAngle = Finite(s.panAngle);
    balancePanner_->changeFlags |= CSurroundPanner::kGainsChanged;
    balancePanner_->SetRadius(std::clamp(Finite(s.panRadius) / 100.0f, 0.0f, 1.0f));
    balancePanner_->CalculateGains(1.0f, balance);
    SpeakerRows(s.panFlip, tap.outGain);
    for (long k = 0; k < inputs_; ++k) {
        for (long o = 0; o < outputs_; ++o) tap.outGain[k][o] *= balance[k];
        std::copy_n(tap.outGain[k], inputs_, tap.feedbackGain[k]);
    }
}

void CMultiTapDelayFX::SpeakerRows(bool flip, float (*rows)[kMaxOutputs]) {
    for (long k = 0; k < inputs_; ++k) {
        std::fill_n(rows[k], kMaxOutputs, 0.0f);
        if (k == lfeIndex_) rows[k][k] = 1.0f;
        else SurroundPanGains((flip ? -1.0f : 1.0f) * speakerAngles_[static_cast<size_t>(k)], 0.0f, rows[k]);
    }
}

void CMultiTapDelayFX::SurroundPanGains(float angleDeg, float diversity, float* gains) {
    mixPanner_->panAngle = Finite(angleDeg);
    mixPanner_->changeFlags |= CSurroundPanner::kGainsChanged;
    mixPanner_->SetSpread(std::clamp(Finite(diversity), 0.0f, 1.0f));
    std::fill_n(gains, kMaxOutputs, 0.0f);
    mixPanner_->CalculateGains(1.0f, gains);
    for (long o = 0; o < outputs_; ++o)
        if (std::fabs(gains[o]) < kInaudibleGain) gains[o] = 0.0f;
}

// With surround outputs the dry input sits in front: mono at the centre,
// stereo at -45 and +45 degrees, both a little diverse; surround input
// channels on their own speakers.
void CMultiTapDelayFX::MakeDryGains() {
    dryPanned_ = outputs_ > 2;
    if (!dryPanned_) return;
    constexpr float kDryDiversity = 0.3f;
    if (inputs_ == 1) {
        SurroundPanGains(0.0f, kDryDiversity, dryGains_[0]);
    } else if (inputs_ == 2) {
        SurroundPanGains(-45.0f, kDryDiversity, dryGains_[0]);
        SurroundPanGains(45.0f, kDryDiversity, dryGains_[1]);
    } else {
        SpeakerRows(false, dryGains_);
    }
}

void CMultiTapDelayFX::DesignFilter(Tap& tap) {
    tap.filterDirty = false;
    for (Section& s : tap.chain1) s.active = false;
    for (Section& s : tap.chain2) s.active = false;
    const TapSettings& st = tap.settings;
    if (!st.filterOn) return;
    const float h = std::clamp(Finite(st.highPassHz), 1.0f, 0.45f * sampleRate_);
    const float l = std::clamp(Finite(st.lowPassHz), 1.0f, 0.45f * sampleRate_);
    const bool wantHigh = st.highPassHz >= kLowestHighPass, wantLow = st.lowPassHz <= kHighestLowPass;
    const float q = FilterQ(st.resonance);
    tap.crossed = st.highPassHz > st.lowPassHz;
    auto design = [&](Section& section, long type, float freq, float gainDb) {
        dsp::tBiquadDesignInput<float> in;
        in.type = type;
        in.plainAngle = double(kPi) * freq / sampleRate_;
        in.theta = float(in.plainAngle);
        in.rateReciprocal = 1.0 / sampleRate_;
        in.frequency = freq;
        in.q = q;
        in.gain = gainDb;
        in.protoA = 1.0f / q;
        in.protoB = 1.0f;
        const auto c = dsp::DesignBiquad(in);
        section = {{c.b0, c.b1, c.b2, c.a1, c.a2, c.direct}, true};
    };
    if (st.slope12) {
        if (tap.crossed) {
            design(tap.chain1[0], TBiquadSection::kPrototypeHighPass, h, 0.0f);
            design(tap.chain2[0], TBiquadSection::kPrototypeLowPass, l, 0.0f);
        } else {
            if (wantHigh) design(tap.chain1[0], TBiquadSection::kPrototypeHighPass, h, 0.0f);
            if (wantLow) design(tap.chain1[1], TBiquadSection::kPrototypeLowPass, l, 0.0f);
        }
        return;
    }
    const float peak = SlopePeakGainDb(q);
    if (tap.crossed) {
        design(tap.chain1[0], TBiquadSection::kFirstOrderHighPass, h, 0.0f);
        design(tap.chain1[1], TBiquadSection::kPeak, h, peak);
        design(tap.chain2[0], TBiquadSection::kFirstOrderLowPass, l, 0.0f);
        design(tap.chain2[1], TBiquadSection::kPeak, l, peak);
        return;
    }
    if (wantHigh) {
        design(tap.chain1[0], TBiquadSection::kFirstOrderHighPass, h, 0.0f);
        design(tap.chain2[0], TBiquadSection::kPeak, h, peak);
    }
    if (wantLow) {
        design(tap.chain1[1], TBiquadSection::kFirstOrderLowPass, l, 0.0f);
        design(tap.chain2[1], TBiquadSection::kPeak, l, peak);
    }
}

void CMultiTapDelayFX::ResetTapState(Tap& tap) {
    std::memset(tap.state1, 0, sizeof(tap.state1));
    std::memset(tap.state2, 0, sizeof(tap.state2));
    tap.shifter->Reset();
    tap.old = 0;
    tap.fadeLeft = 0;
    tap.current = tap.target;
}

long CMultiTapDelayFX::Reset() {
    if (!buffersClear_) {
        // Writing starts at the front of each line after a clear: only the
        // frames written since reach past it, not the seconds of the rest.
        for (long k = 0; k < inputs_; ++k) std::fill_n(lines_.data() + k * length_, lineFramesWritten_, 0.0f);
        std::fill(tapBuf_.begin(), tapBuf_.end(), 0.0f);
    }
    buffersClear_ = true;
    lineFramesWritten_ = 0;
    for (Tap& tap : taps_) {
        ResetTapState(tap);
        tap.gain = Sounds(tap) ? 1.0f : 0.0f;
    }
    feedbackCurrent_ = feedbackTap_;
    feedbackPrevious_ = -1;
    feedbackFadeLeft_ = 0;
    writePos_ = 0;
    return 0;
}

long CMultiTapDelayFX::SubBlockLength(long left) const {
    long n = std::min(left, kBlock);
    bool fading = feedbackFadeLeft_ > 0;
    for (const Tap& tap : taps_) {
        if (!NeedsProcessing(tap)) continue;
        n = std::min<long>(n, tap.current);
        if (tap.old > 0) n = std::min<long>(n, tap.old);
        fading = fading || tap.fadeLeft > 0 || (tap.gain > 0.0f) != Sounds(tap) || (Sounds(tap) && tap.gain < 1.0f);
    }
    // Fades move in control-block steps.
    if (fading) n = std::min(n, controlBlock_);
    return std::max(1L, n);
}

void CMultiTapDelayFX::ReadTap(Tap& tap, long n, long channel, float* dest) {
    const float* line = lines_.data() + channel * length_;
    // A read of n frames starting `delay` behind the write position, in at
    // most two runs of the ring.
    auto read = [&](long delay, float* to) {
        long r = writePos_ - delay;
        if (r < 0) r += length_;
        const long first = std::min(n, length_ - r);
        std::memcpy(to, line + r, sizeof(float) * size_t(first));
        if (first < n) std::memcpy(to + first, line, sizeof(float) * size_t(n - first));
    };
    read(tap.current, dest);
    if (tap.fadeLeft <= 0) return;
    float* old = scratch_.data();
    read(tap.old, old);
    const float step = 1.0f / float(controlBlock_);
    const long done = controlBlock_ - tap.fadeLeft;
    for (long j = 0; j < n; ++j) {
        const float w = std::min(1.0f, float(done + j + 1) * step);
        dest[j] = old[j] * (1.0f - w) + dest[j] * w;
    }
}

bool CMultiTapDelayFX::MakeFilterChain(Tap& tap, long channel, float* buffer, multitap::TFilterChain& chain) {
    if (!tap.settings.filterOn) return false;
    // Crossed edges run high-pass and low-pass side by side and add them: a
    // band reject instead of silence.
    chain.samples = buffer;
    chain.parallel = tap.crossed;
    chain.firstCount = chain.secondCount = 0;
    for (long b = 0; b < 2; ++b) {
        if (tap.chain1[b].active) {
            chain.first[chain.firstCount] = tap.chain1[b].coefficients;
            chain.firstMemory[chain.firstCount++] = &tap.state1[channel][b];
        }
        if (tap.chain2[b].active) {
            chain.second[chain.secondCount] = tap.chain2[b].coefficients;
            chain.secondMemory[chain.secondCount++] = &tap.state2[channel][b];
        }
    }
    return chain.parallel || chain.firstCount + chain.secondCount > 0;
}

const float* CMultiTapDelayFX::DirectRead(const Tap& tap, long n, long channel) const {
    if (plainProcessing_ || tap.fadeLeft > 0) return nullptr;
    long r = writePos_ - tap.current;
    if (r < 0) r += length_;
    return r + n <= length_ ? lines_.data() + channel * length_ + r : nullptr;
}

void CMultiTapDelayFX::FilterTaps(long count, long n) {
    if (!plainProcessing_) {
        multitap::RunFilterChains(chains_.data(), count, n);
        return;
    }
    for (long c = 0; c < count; ++c) multitap::RunFilterChainPlain(chains_[static_cast<size_t>(c)], n);
}

void CMultiTapDelayFX::RenderTaps(long n, int32_t position) {
    long count = 0;
    for (long t = 0; t < kTaps; ++t) {
        Tap& tap = taps_[static_cast<size_t>(t)];
        if (!NeedsProcessing(tap)) continue;
        if (tap.filterDirty) DesignFilter(tap);
        for (long k = 0; k < inputs_; ++k) {
            float* buffer = tapBuf_.data() + (t * inputs_ + k) * kBlock;
            multitap::TFilterChain& chain = chains_[static_cast<size_t>(count)];
            // A filtered tap whose samples lie in one run of the line has its
            // filters read them there, instead of a copy.
            const bool filtered = MakeFilterChain(tap, k, buffer, chain);
            const float* direct = filtered ? DirectRead(tap, n, k) : nullptr;
            if (filtered) {
                chain.source = direct;
                ++count;
            }
            if (!direct) ReadTap(tap, n, k, buffer);
        }
    }
    // Each tap's filters, then its pitch shift: the taps are independent of
    // each other, so the filters of all of them can run side by side first.
    FilterTaps(count, n);
    // A pitched tap's channels are shifted as one block, so that a stereo
    // tap splices both channels at once, as a stereo shifter does.
    std::array<float*, kMaxInputs> channels{};
    for (long t = 0; t < kTaps; ++t) {
        Tap& tap = taps_[static_cast<size_t>(t)];
        if (!NeedsProcessing(tap) || !tap.settings.pitchOn) continue;
        for (long k = 0; k < inputs_; ++k) channels[static_cast<size_t>(k)] = tapBuf_.data() + (t * inputs_ + k) * kBlock;
        TBufferList block{position, static_cast<int32_t>(n), channels.data(), channels.data()};
        tap.shifter->ProcessBlock(block);
    }
}

void CMultiTapDelayFX::KeepInput(TBufferList& list, long offset, long n, bool plain) {
    for (long k = 0; k < inputs_; ++k) {
        const float* in = list.inputs[k] ? list.inputs[k] + offset : nullptr;
        float* kept = inputCopy_.data() + k * kBlock;
        if (!in) std::fill(kept, kept + n, 0.0f);
        else if (plain) for (long j = 0; j < n; ++j) kept[j] = Finite(in[j]);
        else CopyFinite(kept, in, n);
    }
}

bool CMultiTapDelayFX::SkipsSilentGains() const { return inputs_ > 2; }

long CMultiTapDelayFX::FeedbackChannels(long t, long line, const float** channels, float* gains) const {
    if (t < 0) {
        channels[0] = silence_.data();
        gains[0] = 0.0f;
        return 1;
    }
    const Tap& tap = taps_[static_cast<size_t>(t)];
    long count = 0;
    for (long c = 0; c < inputs_; ++c) {
        const float g = tap.feedbackGain[c][line];
        if (g == 0.0f && SkipsSilentGains()) continue;
        channels[count] = tapBuf_.data() + (t * inputs_ + c) * kBlock;
        gains[count++] = g;
    }
    return count;
}

void CMultiTapDelayFX::Mix(TBufferList& list, long offset, long n) {
    const float step = 1.0f / float(controlBlock_);
    // Hosts may process in place: keep the input before any output is written.
    KeepInput(list, offset, n, false);
    // Output: the dry input and every sounding tap, added in tap order.
    MakeFades(n);
    for (long o = 0; o < outputs_; ++o) {
        float* out = list.outputs[o] ? list.outputs[o] + offset : nullptr;
        if (!out) continue;
        long count = 0;
        // A placed dry input comes as terms of its own, before the taps.
        if (dryPanned_) {
            for (long k = 0; k < inputs_; ++k) {
                const float g = dryGains_[k][o] * dryGain_;
                if (g != 0.0f) terms_[static_cast<size_t>(count++)] = {inputCopy_.data() + k * kBlock, g, nullptr};
            }
        }
        const float* in = dryPanned_ ? silence_.data() : inputCopy_.data() + std::min(o, inputs_ - 1) * kBlock;
        for (long t = 0; t < kTaps; ++t) {
            const Tap& tap = taps_[static_cast<size_t>(t)];
            if (levels_[static_cast<size_t>(t)] < 0.0f) continue;
            const float* fade = fading_[static_cast<size_t>(t)] ? fades_.data() + t * kBlock : nullptr;
            for (long k = 0; k < inputs_; ++k) {
                const float g = tap.outGain[k][o] * levels_[static_cast<size_t>(t)];
                if (g == 0.0f) continue;
                terms_[static_cast<size_t>(count++)] = {tapBuf_.data() + (t * inputs_ + k) * kBlock, g, fade};
            }
        }
        AddTerms(out, in, dryPanned_ ? 0.0f : dryGain_, terms_.data(), count, n);
    }
    // Line input: the dry input plus the feedback tap, crossfaded when the
    // feedback tap changes.
    const long doneFade = feedbackFadeLeft_ > 0 ? controlBlock_ - feedbackFadeLeft_ : controlBlock_;
    for (long k = 0; k < inputs_; ++k) {
        float* line = lines_.data() + k * length_;
        const float* in = inputCopy_.data() + k * kBlock;
        TFeedbackSources sources{};
        sources.nowCount = FeedbackChannels(feedbackCurrent_, k, sources.now, sources.nowGain);
        sources.beforeCount = FeedbackChannels(feedbackPrevious_, k, sources.before, sources.beforeGain);
        // The write runs to the end of the ring, then on from its start.
        const long first = std::min(n, length_ - writePos_);
        WriteLineRun(line + writePos_, in, sources, feedbackGain_, doneFade, step, 0, first);
        WriteLineRun(line, in, sources, feedbackGain_, doneFade, step, first, n);
    }
}

// Every tap added to each output and the feedback written to the line one
// pass and one sample after another: the reference for Mix.
void CMultiTapDelayFX::MixPlain(TBufferList& list, long offset, long n) {
    const float step = 1.0f / float(controlBlock_);
    // Hosts may process in place: keep the input before any output is written.
    KeepInput(list, offset, n, true);
    // Output: the dry input and every sounding tap.
    for (long o = 0; o < outputs_; ++o) {
        float* out = list.outputs[o] ? list.outputs[o] + offset : nullptr;
        if (!out) continue;
        if (dryPanned_) {
            std::fill(out, out + n, 0.0f);
            for (long k = 0; k < inputs_; ++k) {
                const float g = dryGains_[k][o] * dryGain_;
                if (g == 0.0f) continue;
                const float* in = inputCopy_.data() + k * kBlock;
                for (long j = 0; j < n; ++j) out[j] += in[j] * g;
            }
        } else {
            const float* in = inputCopy_.data() + std::min(o, inputs_ - 1) * kBlock;
            for (long j = 0; j < n; ++j) out[j] = in[j] * dryGain_;
        }
        for (long t = 0; t < kTaps; ++t) {
            const Tap& tap = taps_[static_cast<size_t>(t)];
            const float target = Sounds(tap) ? 1.0f : 0.0f;
            if (tap.gain == 0.0f && target == 0.0f) continue;
            const float level = DbToGain(tap.settings.levelDb) * wetGain_;
            for (long k = 0; k < inputs_; ++k) {
                const float g = tap.outGain[k][o] * level;
                if (g == 0.0f) continue;
                const float* buffer = tapBuf_.data() + (t * inputs_ + k) * kBlock;
                float fade = tap.gain;
                if (fade == target) {
                    for (long j = 0; j < n; ++j) out[j] += buffer[j] * g;
                    continue;
                }
                const float move = target > fade ? step : -step;
                for (long j = 0; j < n; ++j) {
                    fade = std::clamp(fade + move, 0.0f, 1.0f);
                    out[j] += buffer[j] * g * fade;
                }
            }
        }
    }
    // Line input: the dry input plus the feedback tap, crossfaded when the
    // feedback tap changes.
    const long doneFade = feedbackFadeLeft_ > 0 ? controlBlock_ - feedbackFadeLeft_ : controlBlock_;
    for (long k = 0; k < inputs_; ++k) {
        float* line = lines_.data() + k * length_;
        const float* in = inputCopy_.data() + k * kBlock;
        const float* now[kMaxInputs];
        const float* before[kMaxInputs];
        float nowGain[kMaxInputs], beforeGain[kMaxInputs];
        const long nowCount = FeedbackChannels(feedbackCurrent_, k, now, nowGain);
        const long beforeCount = FeedbackChannels(feedbackPrevious_, k, before, beforeGain);
        for (long j = 0; j < n; ++j) {
            const float w = std::min(1.0f, float(doneFade + j + 1) * step);
            float v = in[j];
            float fbNow = 0.0f, fbBefore = 0.0f;
            for (long c = 0; c < nowCount; ++c) fbNow += now[c][j] * nowGain[c];
            for (long c = 0; c < beforeCount; ++c) fbBefore += before[c][j] * beforeGain[c];
            v += feedbackGain_ * (w * fbNow + (1.0f - w) * fbBefore);
            const long at = writePos_ + j;
            line[at < length_ ? at : at - length_] = std::clamp(v, -1.0e6f, 1.0e6f);
        }
    }
}

void CMultiTapDelayFX::MakeFades(long n) {
    const float step = 1.0f / float(controlBlock_);
    for (long t = 0; t < kTaps; ++t) {
        const Tap& tap = taps_[static_cast<size_t>(t)];
        const float target = Sounds(tap) ? 1.0f : 0.0f;
        const size_t at = static_cast<size_t>(t);
        // Negative: the tap is silent and stays so.
        levels_[at] = tap.gain == 0.0f && target == 0.0f ? -1.0f : DbToGain(tap.settings.levelDb) * wetGain_;
        fading_[at] = levels_[at] >= 0.0f && tap.gain != target;
        if (!fading_[at]) continue;
        float fade = tap.gain;
        const float move = target > fade ? step : -step;
        float* ramp = fades_.data() + t * kBlock;
        for (long j = 0; j < n; ++j) {
            fade = std::clamp(fade + move, 0.0f, 1.0f);
            ramp[j] = fade;
        }
    }
}

void CMultiTapDelayFX::AdvanceFades(long n) {
    const float amount = float(n) / float(controlBlock_);
    for (Tap& tap : taps_) {
        const bool sounds = Sounds(tap);
        const bool before = NeedsProcessing(tap);
        tap.gain = sounds ? std::min(1.0f, tap.gain + amount) : std::max(0.0f, tap.gain - amount);
        if (tap.fadeLeft > 0) {
            tap.fadeLeft = std::max(0L, tap.fadeLeft - n);
            if (tap.fadeLeft == 0) tap.old = 0;
        }
        // A tap that went quiet drops its filters' and shifter's memory and
        // any delay fade.
        if (before && !NeedsProcessing(tap)) ResetTapState(tap);
    }
    if (feedbackFadeLeft_ > 0) {
        feedbackFadeLeft_ = std::max(0L, feedbackFadeLeft_ - n);
        if (feedbackFadeLeft_ == 0) feedbackPrevious_ = -1;
    }
    writePos_ = (writePos_ + n) % length_;
    lineFramesWritten_ = std::min(length_, lineFramesWritten_ + n);
}

long CMultiTapDelayFX::ProcessList(TBufferList& list) {
    CDenormalGuard flushDenormals;
    buffersClear_ = false;
    const long frames = std::max<long>(0, list.frameCount);
    long done = 0;
    while (done < frames) {
        // A new feedback tap waits until a running feedback fade has ended.
        if (feedbackFadeLeft_ == 0 && feedbackCurrent_ != feedbackTap_) {
            feedbackPrevious_ = feedbackCurrent_;
            feedbackCurrent_ = feedbackTap_;
            feedbackFadeLeft_ = controlBlock_;
        }
        for (Tap& tap : taps_) {
            if (tap.fadeLeft > 0 || tap.current == tap.target) continue;
            if (!NeedsProcessing(tap)) {
                tap.current = tap.target;
                continue;
            }
            tap.old = tap.current;
            tap.current = tap.target;
            tap.fadeLeft = controlBlock_;
        }
        const long n = SubBlockLength(frames - done);
        RenderTaps(n, static_cast<int32_t>(list.blockPosition + done));
        if (plainProcessing_) MixPlain(list, done, n);
        else Mix(list, done, n);
        AdvanceFades(n);
        done += n;
    }
    return frames;
}
