#include "plugins/modulation-pitch/pitch_quantize_dsp.h"

#include <algorithm>
#include <cmath>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "plugins/modulation-pitch/clean_sample.h"
#include "toolkit/foundation/exceptions.h"

namespace {
long RingLengthFor(float rate) {
    const long wanted = std::max(1L, static_cast<long>(0.2f * rate));
    long length = 1;
    while (length < wanted) length <<= 1;
    return length;
}

float* NewBuffer(long frames) { return GCheckAlloc(new (std::nothrow) float[static_cast<size_t>(frames)]()); }

// The detector's five event flags as bits 0..4, in the order it gives them.
uint32_t TakeEventBits(CPitchDetector& detector) {
    bool flags[5] = {};
    detector.GetEvents(&flags[0], &flags[1], &flags[2], &flags[3], &flags[4]);
    uint32_t bits = 0;
    for (int i = 0; i < 5; ++i)
        if (flags[i]) bits |= 1u << i;
    return bits;
}
}  // namespace

CPitchQuantizeDSP::CPitchQuantizeDSP(float sampleRate, long channels, CPlugInShell* shell, long maxBlock)
    : CDSPObject(CDSPObject::RateWord(sampleRate), channels, channels, shell, maxBlock),
      CProcData(maxBlock),
      channels_(static_cast<int32_t>(channels)),
      ringLength_(0),
      mask_(0) {
    if (channels < 1 || channels > 2 || maxBlock < 1 || !(sampleRate > 0.0f) || !std::isfinite(sampleRate))
        throw GSysMemoryException();
    SetSampleRate(sampleRate);
    SetControlBlock(1);
    ringLength_ = RingLengthFor(sampleRate);
    mask_ = static_cast<uint32_t>(ringLength_ - 1);
    for (long c = 0; c < channels; ++c) rings_[c].reset(NewBuffer(ringLength_));
    for (auto* buffer : {&analysis_, &drift_, &frequency_, &status_, &crossfade_, &tapA_, &tapB_})
        buffer->reset(NewBuffer(maxBlock));
    for (auto* buffer : {&weightsA_, &weightsB_}) buffer->reset(NewBuffer(4 * maxBlock));
    for (auto* buffer : {&indexA_, &indexB_})
        buffer->reset(GCheckAlloc(new (std::nothrow) int32_t[static_cast<size_t>(maxBlock)]()));

    for (auto* filter : {&highPass_[0], &highPass_[1], &stereoHighPass_}) {
        *filter = std::make_unique<CBiquadChain>(filter == &stereoHighPass_ ? 2 : 1, 1, static_cast<CProcData*>(this),
                                                 true, false);
        CBiquadChain* f = filter->get();
        f->Update();
        f->SetType(-1, 0, CBiquadChain::kPrototypeHighPass, false);
        f->SetFrequency(-1, 0, 20.0f, true);
        f->SetBandActive(-1, 0, true, true);
    }

    detector_ = std::make_unique<CPitchDetector>(static_cast<CProcData*>(this), 1);
    CPitchDetector& d = *detector_;
    d.SetHighestFrequency(1000.0f);
    d.SetLowestFrequency(20.0f);
    d.SetInput(0, analysis_.get());
    d.levelGate = 0.01f;
    d.SetCorrection(1.0f);
    d.SetWindowWidth(1.0f);
    d.SetThreshold(1.0f);
    d.stabilityThreshold = 1.0f;
    d.SetHistoryLength(16);
    d.relativeOutput = true;
    d.SetOutput(0, drift_.get());
    d.SetOutput(1, frequency_.get());
    d.SetOutput(2, status_.get());
    d.Update();
    Reset();
}

CPitchQuantizeDSP::~CPitchQuantizeDSP() = default;

long CPitchQuantizeDSP::SetParameter(unsigned long index, float value) {
    // A value that is not a number would leave the detector's ranges and
    // tables undefined: such a value changes nothing.
    if (!std::isfinite(value)) return 0;
    CPitchDetector& d = *detector_;
    if (index >= 5 && index <= 16) {
        d.SetNoteAllowed(static_cast<long>(index - 5), value != 0.0f);
    } else if (index >= 45 && index <= 56) {
        d.SetNoteUnpulled(static_cast<long>(index - 45), value != 0.0f);
    } else {
        switch (index) {
            case 3: d.SetCorrection(0.01f * value); break;
            case 4: d.SetReferencePitch(440.0f * std::exp2(value / 1200.0f)); break;
            case 23: d.SetHighestFrequency(value); break;
            case 24: d.SetLowestFrequency(value); break;
            case 27: detune_ = std::exp2(value / 1200.0f) - 1.0f; break;
            case 31: d.SetResponseTime(value); break;
            case 36: d.SetHistoryLength(static_cast<long>(value)); break;
            case 37: d.hold = value > 0.0f; break;
            case 57:
                d.SetHighestFrequency(value != 0.0f ? 700.0f : 1000.0f);
                d.SetLowestFrequency(value != 0.0f ? 20.0f : 50.0f);
                break;
            default: break;
        }
    }
    return 0;
}

void CPitchQuantizeDSP::UsePlainForm(bool plain) {
    plainForm_ = plain;
    detector_->plainReference = plain;
}

long CPitchQuantizeDSP::Reset() {
    for (long c = 0; c < channels_; ++c) std::fill_n(rings_[c].get(), ringLength_, 0.0f);
    const long frames = CProcData::GetMaxBlock();
    for (auto* buffer : {&analysis_, &drift_, &frequency_, &status_}) std::fill_n(buffer->get(), frames, 0.0f);
    detector_->Reset();
    for (auto& filter : highPass_) filter->Reset();
    stereoHighPass_->Reset();
    offsetA_ = offsetB_ = fade_ = increment_ = 0.0f;
    writePosition_ = 0;
    tapBActive_ = false;
    PublishNoNote();
    return 0;
}

// Until the detector hears something, the records name no note: a display
// must not light C for a voice nobody sang.
void CPitchQuantizeDSP::PublishNoNote() {
    constexpr int32_t kNone[7] = {-1, -1, 0, -1, -1, 0, 0};
    for (int i = 0; i < 7; ++i) results_[i].store(kNone[i], std::memory_order_relaxed);
}

long CPitchQuantizeDSP::ProcessList(TBufferList& list) {
    return channels_ == 2 ? ProcessStereo(list) : ProcessChannels(list);
}

long CPitchQuantizeDSP::ProcessChannel(const float* in, float* out, long frames, long channel) {
    if (channel != 0 || frames <= 0) return frames;
    BeginBlock(frames, CDSPObject::GetBlockPosition());
    float* analysis = analysis_.get();
    for (long i = 0; i < frames; ++i) analysis[i] = CleanSample(in ? in[i] : 0.0f);
    highPass_[0]->SetInput(0, analysis);
    highPass_[0]->SetOutput(0, analysis);
    highPass_[0]->Process();
    std::copy_n(analysis, frames, out);
    Control(frames);
    if (plainForm_) {
        RenderPlain(0, out, frames);
    } else {
        PlaceTaps(frames);
        float* outs[1] = {out};
        Render(outs, 1, frames);
    }
    PublishResults();
    return frames;
}

long CPitchQuantizeDSP::ProcessStereoPair(const float* inL, const float* inR, float* outL, float* outR, long frames) {
    if (frames <= 0) return frames;
    BeginBlock(frames, CDSPObject::GetBlockPosition());
    float* outs[2] = {outL, outR};
    const float* ins[2] = {inL, inR};
    for (int c = 0; c < 2; ++c) {
        for (long i = 0; i < frames; ++i) outs[c][i] = CleanSample(ins[c] ? ins[c][i] : 0.0f);
        if (!plainForm_) continue;
        highPass_[c]->SetInput(0, outs[c]);
        highPass_[c]->SetOutput(0, outs[c]);
        highPass_[c]->Process();
    }
    if (!plainForm_) {
        for (int c = 0; c < 2; ++c) {
            stereoHighPass_->SetInput(c, outs[c]);
            stereoHighPass_->SetOutput(c, outs[c]);
        }
        stereoHighPass_->Process();
    }
    float* analysis = analysis_.get();
    for (long i = 0; i < frames; ++i) analysis[i] = outL[i] + outR[i];
    Control(frames);
    if (plainForm_) {
        RenderPlain(0, outL, frames);
        RenderPlain(1, outR, frames);
    } else {
        PlaceTaps(frames);
        Render(outs, 2, frames);
    }
    PublishResults();
    return frames;
}

void CPitchQuantizeDSP::Control(long frames) {
    detector_->Process();
    const float lead = static_cast<float>(kLead);
    for (long k = 0; k < frames; ++k) {
        float d = std::isfinite(drift_[k]) ? drift_[k] : 0.0f;
        const float m = frequency_[k];
        if (status_[k] != 0.0f) d += detune_;
        float period = m > 0.0f && std::isfinite(m) ? 1.0f / m : kDefaultPeriod;
        // Rising pitch reads towards the newest sample: a splice may reach
        // back at most the lead, so the period is capped for it.
        if (d > 0.0f && lead - 1.0f < period * 0.5f) period = 2.0f * (lead - 1.0f);
        const float increment = 1.0f / period;
        increment_ = increment;
        float step = tapBActive_ ? increment : -increment;
        offsetA_ += d;
        offsetB_ += d;
        const float active = tapBActive_ ? offsetB_ : offsetA_;
        const float sign = d < 0.0f ? -1.0f : 1.0f;
        if (sign * active >= period * 0.5f) {
            const float spliced = active - sign * period;
            if (tapBActive_) {
                offsetA_ = spliced;
                step = -increment;
            } else {
                offsetB_ = spliced;
                step = increment;
            }
            tapBActive_ = !tapBActive_;
        }
        fade_ = std::clamp(fade_ + step, 0.0f, 1.0f);
        tapA_[k] = offsetA_;
        tapB_[k] = offsetB_;
        crossfade_[k] = fade_;
    }
}

float CPitchQuantizeDSP::ReadTap(const float* ring, float position) const {
    const long i = static_cast<long>(position);
    const float u = position - static_cast<float>(i);
    const float u2 = u * u, u3 = u2 * u;
    const auto at = [&](long j) { return ring[static_cast<uint32_t>(j) & mask_]; };
    return at(i - 1) * (-u3 / 6.0f + u2 * 0.5f - u / 3.0f) + at(i) * (u3 * 0.5f - u2 - u * 0.5f + 1.0f) +
           at(i + 1) * (-u3 * 0.5f + u2 * 0.5f + u) + at(i + 2) * (u3 - u) / 6.0f;
}

namespace {
// A position on the ring of that length, brought back by one wrap: offsets
// stay within a few periods of zero.
float Wrapped(float position, float length) {
    return position < 0.0f ? position + length : (position >= length ? position - length : position);
}

// ReadTap's index and weights, the same expressions in the same order.
int32_t CubicWeights(float position, float* w) {
    const long i = static_cast<long>(position);
    const float u = position - static_cast<float>(i);
    const float u2 = u * u, u3 = u2 * u;
    w[0] = -u3 / 6.0f + u2 * 0.5f - u / 3.0f;
    w[1] = u3 * 0.5f - u2 - u * 0.5f + 1.0f;
    w[2] = -u3 * 0.5f + u2 * 0.5f + u;
    w[3] = u3 - u;
    return static_cast<int32_t>(i);
}

#if defined(__SSE2__)
// CubicWeights for four positions at once, lane by lane the same operations
// in the same order; the weights come out per position, as Render reads them.
__m128i CubicWeights4(__m128 position, float* w) {
    const __m128i i = _mm_cvttps_epi32(position);
    const __m128 u = _mm_sub_ps(position, _mm_cvtepi32_ps(i));
    const __m128 u2 = _mm_mul_ps(u, u), u3 = _mm_mul_ps(u2, u);
    const __m128 half = _mm_set1_ps(0.5f), minusU3 = _mm_xor_ps(u3, _mm_set1_ps(-0.0f));
    __m128 w0 = _mm_sub_ps(_mm_add_ps(_mm_div_ps(minusU3, _mm_set1_ps(6.0f)), _mm_mul_ps(u2, half)),
                           _mm_div_ps(u, _mm_set1_ps(3.0f)));
    __m128 w1 = _mm_add_ps(_mm_sub_ps(_mm_sub_ps(_mm_mul_ps(u3, half), u2), _mm_mul_ps(u, half)), _mm_set1_ps(1.0f));
    __m128 w2 = _mm_add_ps(_mm_add_ps(_mm_mul_ps(minusU3, half), _mm_mul_ps(u2, half)), u);
    __m128 w3 = _mm_sub_ps(u3, u);
    _MM_TRANSPOSE4_PS(w0, w1, w2, w3);
    _mm_storeu_ps(w, w0);
    _mm_storeu_ps(w + 4, w1);
    _mm_storeu_ps(w + 8, w2);
    _mm_storeu_ps(w + 12, w3);
    return i;
}

__m128 Wrapped4(__m128 position, __m128 length) {
    const __m128 below = _mm_cmplt_ps(position, _mm_setzero_ps());
    const __m128 beyond = _mm_cmpge_ps(position, length);
    const __m128 up = _mm_add_ps(position, length), down = _mm_sub_ps(position, length);
    const __m128 inside = _mm_or_ps(_mm_and_ps(beyond, down), _mm_andnot_ps(beyond, position));
    return _mm_or_ps(_mm_and_ps(below, up), _mm_andnot_ps(below, inside));
}
#endif
}  // namespace

void CPitchQuantizeDSP::PlaceTaps(long frames) {
    const float length = static_cast<float>(ringLength_);
    uint32_t e = static_cast<uint32_t>(writePosition_);
    long k = 0;
#if defined(__SSE2__)
    const __m128 lengths = _mm_set1_ps(length);
    const __m128i mask = _mm_set1_epi32(static_cast<int32_t>(mask_)), steps = _mm_setr_epi32(0, 1, 2, 3);
    for (; k + 4 <= frames; k += 4) {
        // Ring positions fit 31 bits: the signed conversion rounds as the scalar one.
        const __m128 base = _mm_cvtepi32_ps(
            _mm_and_si128(_mm_add_epi32(_mm_set1_epi32(static_cast<int32_t>(e)), steps), mask));
        e = (e + 4) & mask_;
        const __m128i a = CubicWeights4(Wrapped4(_mm_add_ps(base, _mm_loadu_ps(&tapA_[k])), lengths), &weightsA_[4 * k]);
        const __m128i b = CubicWeights4(Wrapped4(_mm_add_ps(base, _mm_loadu_ps(&tapB_[k])), lengths), &weightsB_[4 * k]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&indexA_[k]), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&indexB_[k]), b);
    }
#endif
    for (; k < frames; ++k) {
        const float base = static_cast<float>(e);
        e = (e + 1) & mask_;
        indexA_[k] = CubicWeights(Wrapped(base + tapA_[k], length), &weightsA_[4 * k]);
        indexB_[k] = CubicWeights(Wrapped(base + tapB_[k], length), &weightsB_[4 * k]);
    }
}

#if defined(__SSE2__)
namespace {
// Render's sums for both taps on both channels, one lane each (left A, left
// B, right A, right B): per lane the same products, sums and division in the
// same order as the scalar form.
void TwoTapsTwoChannels(float* const* rings, uint32_t mask, int32_t a, int32_t b, const float* wa, const float* wb,
                        float fade, float* const* out) {
    const auto at = [&](int c, int32_t j) { return rings[c][static_cast<uint32_t>(j) & mask]; };
    const auto samples = [&](int32_t d) { return _mm_setr_ps(at(0, a + d), at(0, b + d), at(1, a + d), at(1, b + d)); };
    const __m128 low = _mm_unpacklo_ps(_mm_loadu_ps(wa), _mm_loadu_ps(wb));   // a0 b0 a1 b1
    const __m128 high = _mm_unpackhi_ps(_mm_loadu_ps(wa), _mm_loadu_ps(wb));  // a2 b2 a3 b3
    __m128 sum = _mm_add_ps(_mm_mul_ps(samples(-1), _mm_movelh_ps(low, low)),
                            _mm_mul_ps(samples(0), _mm_movehl_ps(low, low)));
    sum = _mm_add_ps(sum, _mm_mul_ps(samples(1), _mm_movelh_ps(high, high)));
    sum = _mm_add_ps(sum, _mm_div_ps(_mm_mul_ps(samples(2), _mm_movehl_ps(high, high)), _mm_set1_ps(6.0f)));
    const __m128 weighted = _mm_mul_ps(sum, _mm_setr_ps(1.0f - fade, fade, 1.0f - fade, fade));
    const __m128 mixed = _mm_add_ps(weighted, _mm_shuffle_ps(weighted, weighted, _MM_SHUFFLE(2, 3, 0, 1)));
    *out[0] = _mm_cvtss_f32(mixed);
    *out[1] = _mm_cvtss_f32(_mm_movehl_ps(mixed, mixed));
}
}  // namespace
#endif

// Channel after channel within each sample: each ring still takes its
// sample before its taps read, and the weights are loaded once for both.
void CPitchQuantizeDSP::Render(float* const* outs, int32_t channels, long frames) {
    float* rings[2] = {rings_[0].get(), rings_[channels - 1].get()};
    const uint32_t mask = mask_;
    uint32_t e = static_cast<uint32_t>(writePosition_);
    long k = 0;
#if defined(__SSE2__)
    if (channels == 2) {
        for (; k < frames; ++k) {
            const uint32_t newest = (static_cast<uint32_t>(kLead) + e) & mask;
            e = (e + 1) & mask;
            rings[0][newest] = outs[0][k];
            rings[1][newest] = outs[1][k];
            float* out[2] = {&outs[0][k], &outs[1][k]};
            TwoTapsTwoChannels(rings, mask, indexA_[k], indexB_[k], &weightsA_[4 * k], &weightsB_[4 * k], crossfade_[k],
                               out);
        }
    }
#endif
    for (; k < frames; ++k) {
        const int32_t a = indexA_[k], b = indexB_[k];
        const float* wa = &weightsA_[4 * k];
        const float* wb = &weightsB_[4 * k];
        const float fade = crossfade_[k];
        const uint32_t newest = (static_cast<uint32_t>(kLead) + e) & mask;
        e = (e + 1) & mask;
        for (int32_t c = 0; c < channels; ++c) {
            float* ring = rings[c];
            const auto at = [&](int32_t j) { return ring[static_cast<uint32_t>(j) & mask]; };
            ring[newest] = outs[c][k];
            const float tapA = at(a - 1) * wa[0] + at(a) * wa[1] + at(a + 1) * wa[2] + at(a + 2) * wa[3] / 6.0f;
            const float tapB = at(b - 1) * wb[0] + at(b) * wb[1] + at(b + 1) * wb[2] + at(b + 2) * wb[3] / 6.0f;
            outs[c][k] = (1.0f - fade) * tapA + fade * tapB;
        }
    }
    // The ring position moves on once the last channel has been written.
    if (channels == channels_) writePosition_ = static_cast<int32_t>(e);
}

void CPitchQuantizeDSP::RenderPlain(long channel, float* inOut, long frames) {
    float* ring = rings_[channel].get();
    const float length = static_cast<float>(ringLength_);
    uint32_t e = static_cast<uint32_t>(writePosition_);
    for (long k = 0; k < frames; ++k) {
        ring[(static_cast<uint32_t>(kLead) + e) & mask_] = inOut[k];
        const float base = static_cast<float>(e);
        e = (e + 1) & mask_;
        float a = base + tapA_[k], b = base + tapB_[k];
        // Offsets stay within a few periods of zero: one wrap brings a
        // position back into the ring.
        a = a < 0.0f ? a + length : (a >= length ? a - length : a);
        b = b < 0.0f ? b + length : (b >= length ? b - length : b);
        const float fade = crossfade_[k];
        inOut[k] = (1.0f - fade) * ReadTap(ring, a) + fade * ReadTap(ring, b);
    }
    if (channel == channels_ - 1) writePosition_ = static_cast<int32_t>(e);
}

void CPitchQuantizeDSP::PublishResults() {
    const uint32_t events = TakeEventBits(*detector_);
    if (events) events_.fetch_or(events, std::memory_order_acq_rel);
    long values[7];
    detector_->GetNearestNote(&values[0], &values[1], &values[2]);
    detector_->GetTargetNote(&values[3], &values[4], &values[5]);
    detector_->GetCorrectionCents(&values[6]);
    for (int i = 0; i < 7; ++i) results_[i].store(static_cast<int32_t>(values[i]), std::memory_order_relaxed);
}

const void* CPitchQuantizeDSP::GetData(long id, long size, long, bool swap) {
    const auto swapWords = [&](void* area, int words) {
        if (!swap) return;
        auto* w = static_cast<uint32_t*>(area);
        for (int i = 0; i < words; ++i) w[i] = __builtin_bswap32(w[i]);
    };
    switch (id) {
        case kEvents:
            if (size < 4) return nullptr;
            answer_[0] = static_cast<int32_t>(events_.exchange(0, std::memory_order_acq_rel));
            swapWords(answer_, 1);
            return answer_;
        case kNearestNote:
        case kTargetNote: {
            if (size < 16) return nullptr;
            const int first = id == kNearestNote ? 0 : 3;
            for (int i = 0; i < 3; ++i) answer_[i] = results_[first + i].load(std::memory_order_relaxed);
            answer_[3] = results_[6].load(std::memory_order_relaxed);
            swapWords(answer_, 4);
            return answer_;
        }
        case kSecondsSinceBlock:
            if (size < 4) return nullptr;
            secondsAnswer_ = GetSecondsSinceTimeStamp();
            swapWords(&secondsAnswer_, 1);
            return &secondsAnswer_;
        default: return nullptr;
    }
}
