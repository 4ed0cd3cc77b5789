#include "dsp/basic_reverb_dsp.h"
// The reverb's working loops. They do the per-sample arithmetic of the
// plain form, each value by the same operations in the same order, but in
// stretches where no tap of the line wraps around its end, so that every
// tap is a pointer that simply advances; with the glides left out once
// they have come to rest; and, where the line's layout allows, with the
// all-pass sections of four samples side by side, and both channels'
// recirculation in one loop, in the lanes of one vector when unmodulated;
// a pair at rest goes on in groups of samples (basic_reverb_pair_at_rest).

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "dsp/basic_reverb_pair_at_rest.h"
#include "dsp/parameter_guards.h"

namespace {

// Input is staged in chunks of this many frames: the outputs may share the
// inputs' buffers, and both channels need their input before either writes.
constexpr long kChunk = 512;

void Stage(const float* in, float* x, long n) {
    for (long i = 0; i < n; ++i) x[i] = in ? FiniteOrSilence(in[i]) : 0.0f;
}

using Float4 = float __attribute__((vector_size(16)));
using Int4 = int32_t __attribute__((vector_size(16)));

Float4 Splat(float v) { return Float4{v, v, v, v}; }
Float4 Pair(float left, float right) { return Float4{left, right, 0.0f, 0.0f}; }

// One all-pass section for four consecutive samples, each lane doing the
// per-sample arithmetic; the two runs must not overlap.
inline void AllPassFour(float* a, float* b, float gain) {
    Float4 va, vb;
    std::memcpy(&va, a, sizeof va);
    std::memcpy(&vb, b, sizeof vb);
    const Float4 g = {gain, gain, gain, gain};
    vb = vb - g * va;
    va = va + g * vb;
    std::memcpy(b, &vb, sizeof vb);
    std::memcpy(a, &va, sizeof va);
}

// The plain loop works, in each step, the head and the copy and then the
// sections in order along the line, so a cell is visited in the order of
// its taps' distances from the head. A group of steps may therefore work
// their sections first, section by section and the group's samples at a
// time, and then their heads, copies and outputs, when the taps come in
// that order, each section spans at least the group and the first section
// starts at least the group behind the copy: then no cell is touched out of
// turn.
template <class Voice>
bool SectionsRunAtOnce(const Voice& v, uint32_t copyOffset, uint32_t group) {
    if (v.start[3] < copyOffset + group) return false;
    for (int j = 3; j >= 0; --j) {
        if (v.end[j] < v.start[j] + group) return false;
        if (j > 0 && v.start[j - 1] < v.end[j]) return false;
    }
    return true;
}

// The largest group of samples (eight or four, at most `limit`) for a pair
// at rest: its sections run a group ahead, so both voices' sections must
// run two groups at once. 0 when not even groups of four may.
constexpr int kLargestGroup = 8;

template <class Voice>
int PairGroup(const Voice& left, const Voice& right, int limit, uint32_t copyOffset) {
    const auto fits = [&](int samples) {
        return SectionsRunAtOnce(left, copyOffset, static_cast<uint32_t>(samples)) &&
               SectionsRunAtOnce(right, copyOffset, static_cast<uint32_t>(samples));
    };
    if (!fits(8)) return 0;
    int group = 4;
    while (group < std::min(limit, kLargestGroup) && fits(4 * group)) group *= 2;
    return group;
}

// How many of `wanted` samples run before some tap reaches the line's end.
template <class Voice>
long FramesBeforeAWrap(const Voice& v, long wanted, uint32_t copyOffset) {
    const uint32_t size = v.mask + 1;
    uint32_t room = std::min(size - (v.t & v.mask), size - ((v.t - copyOffset) & v.mask));
    for (int k = 0; k < 4; ++k) {
        room = std::min(room, size - ((v.t - v.start[k]) & v.mask));
        room = std::min(room, size - ((v.t - v.end[k]) & v.mask));
    }
    return std::min(wanted, static_cast<long>(room));
}

}  // namespace

// One voice over a stretch without wraps, in its three parts: feeding the
// head and the copy, the sections, and taking out the tone-filtered end.
template <bool kModulated, bool kSteady>
class CBasicReverbDSP::Stretch {
public:
    Stretch(Voice& voice, const Settings& settings)
        : voice_(voice), s_(voice.s), k_(settings), line_(voice.line), mask_(voice.mask), t_(voice.t) {
        head_ = line_ + (t_ & mask_);
        copy_ = line_ + ((t_ - kCopyOffset) & mask_);
        for (int j = 0; j < 4; ++j) {
            a_[j] = line_ + ((t_ - voice.start[j]) & mask_);
            b_[j] = line_ + ((t_ - voice.end[j]) & mask_);
        }
        dryGain_ = 1.0f - k_.dryScale * s_.mix;
    }

    // Answers the input sample as the output mixes it.
    float Feed(long i, const float* x) {
        const float u = x[i] + kAntiDenormal;
        const float h0 = s_.feedback + u;
        head_[i] = h0;
        if constexpr (!kSteady) {
            s_.phase += k_.lfoIncrement;
            if (s_.phase >= 1.0f) s_.phase -= 2.0f;
        }
        if constexpr (kModulated) {
            const uint32_t now = t_ + static_cast<uint32_t>(i);
            const float d = std::fabs(s_.phase) * s_.depth;
            const int32_t whole = static_cast<int32_t>(d);
            const float fraction = d - static_cast<float>(whole);
            copy_[i] = (1.0f - fraction) * line_[(now - whole) & mask_] + fraction * line_[(now - whole - 1) & mask_];
        } else {
            copy_[i] = h0;
        }
        if constexpr (!kSteady) s_.depth += (k_.depthTarget - s_.depth + kAntiDenormal) * k_.depthSmoothing;
        return u;
    }

    void Sections(long i) {
        for (int j = 3; j >= 0; --j) {
            float& a = a_[j][i];
            float& b = b_[j][i];
            b = b - k_.allPassGain * a;
            a = a + k_.allPassGain * b;
        }
    }

    void SectionsFour(long i) {
        for (int j = 3; j >= 0; --j) AllPassFour(a_[j] + i, b_[j] + i, k_.allPassGain);
    }

    void TakeOut(long i, float u, float* y) {
        const float w = b_[0][i];
        s_.lowPass += (w - s_.lowPass) * k_.highCut;
        const float h = s_.lowPass - s_.highPassReference;
        s_.highPassReference += k_.lowCut * h;
        s_.feedback = k_.feedbackGain * h;
        if constexpr (kSteady) {
            y[i] = dryGain_ * u + h * s_.mix;
        } else {
            y[i] = (1.0f - k_.dryScale * s_.mix) * u + h * s_.mix;
            s_.mix += (k_.mixTarget - s_.mix + kAntiDenormal) * kMixGlide;
        }
    }

    // Both channels of an unmodulated pair, their recirculations side by
    // side in the lanes of one vector (left, right, two idle lanes).
    static void RunPairSideBySide(Stretch& l, Stretch& r, const float* xl, const float* xr, float* yl, float* yr,
                                  long n, int largestGroup);
    // The pair at rest in whole groups of at most `largestGroup` samples;
    // answers how many samples ran.
    static long RunPairAtRest(Stretch& l, Stretch& r, const float* xl, const float* xr, float* yl, float* yr,
                              long n, int largestGroup, Float4& lowPass, Float4& highPassReference,
                              Float4& feedback);
    // The same from the start of a stretch, the voices brought up to date.
    static long RunGroupsOf(Voice& left, Voice& right, const Settings& settings, int largestGroup, const float* xl,
                            const float* xr, float* yl, float* yr, long n);

    void Finish(long n) {
        voice_.s = s_;
        voice_.t = t_ + static_cast<uint32_t>(n);
    }

private:
    Voice& voice_;
    ChannelState s_;
    const Settings k_;
    float* const line_;
    const uint32_t mask_;
    const uint32_t t_;
    float* head_;
    float* copy_;
    float* a_[4];
    float* b_[4];
    // Only read when the mix is at rest, and then the same every sample.
    float dryGain_;
};

template <bool kModulated, bool kSteady>
void CBasicReverbDSP::Stretch<kModulated, kSteady>::RunPairSideBySide(Stretch& l, Stretch& r, const float* xl,
                                                                      const float* xr, float* yl, float* yr, long n,
                                                                      int largestGroup) {
    static_assert(!kModulated, "the modulated copy reads lines sample by sample");
    const Settings& k = l.k_;
    const Float4 antiDenormal = Splat(kAntiDenormal), increment = Splat(k.lfoIncrement), one = Splat(1.0f),
                 two = Splat(2.0f), highCut = Splat(k.highCut), lowCut = Splat(k.lowCut),
                 feedbackGain = Splat(k.feedbackGain), dryScale = Splat(k.dryScale), mixTarget = Splat(k.mixTarget),
                 mixGlide = Splat(kMixGlide), depthTarget = Splat(k.depthTarget),
                 depthSmoothing = Splat(k.depthSmoothing), dryGain = Pair(l.dryGain_, r.dryGain_);
    Float4 feedback = Pair(l.s_.feedback, r.s_.feedback), lowPass = Pair(l.s_.lowPass, r.s_.lowPass),
           highPassReference = Pair(l.s_.highPassReference, r.s_.highPassReference),
           mix = Pair(l.s_.mix, r.s_.mix), phase = Pair(l.s_.phase, r.s_.phase), depth = Pair(l.s_.depth, r.s_.depth);
    const auto step = [&](long i) {
        const Float4 u = Pair(xl[i], xr[i]) + antiDenormal;
        const Float4 h0 = feedback + u;
        l.head_[i] = h0[0];
        r.head_[i] = h0[1];
        l.copy_[i] = h0[0];
        r.copy_[i] = h0[1];
        if constexpr (!kSteady) {
            phase = phase + increment;
            // Subtracting zero leaves every value as it was, minus zero too.
            phase = phase - Float4(Int4(phase >= one) & Int4(two));
            depth = depth + (depthTarget - depth + antiDenormal) * depthSmoothing;
        }
        return u;
    };
    const auto takeOut = [&](long i, Float4 u) {
        const Float4 w = Pair(l.b_[0][i], r.b_[0][i]);
        lowPass = lowPass + (w - lowPass) * highCut;
        const Float4 h = lowPass - highPassReference;
        highPassReference = highPassReference + lowCut * h;
        feedback = feedbackGain * h;
        Float4 y;
        if constexpr (kSteady) {
            y = dryGain * u + h * mix;
        } else {
            y = (one - dryScale * mix) * u + h * mix;
            mix = mix + (mixTarget - mix + antiDenormal) * mixGlide;
        }
        yl[i] = y[0];
        yr[i] = y[1];
    };
    long i = 0;
    if constexpr (kSteady) {
        if (largestGroup > 0)
            i = RunPairAtRest(l, r, xl, xr, yl, yr, n, largestGroup, lowPass, highPassReference, feedback);
    }
    for (; i + 4 <= n; i += 4) {
        l.SectionsFour(i);
        r.SectionsFour(i);
        for (long q = i; q < i + 4; ++q) takeOut(q, step(q));
    }
    for (; i < n; ++i) {
        const Float4 u = step(i);
        l.Sections(i);
        r.Sections(i);
        takeOut(i, u);
    }
    const auto put = [](ChannelState& s, int lane, Float4 fb, Float4 lp, Float4 hp, Float4 m, Float4 ph, Float4 d) {
        s.feedback = fb[lane];
        s.lowPass = lp[lane];
        s.highPassReference = hp[lane];
        s.mix = m[lane];
        s.phase = ph[lane];
        s.depth = d[lane];
    };
    put(l.s_, 0, feedback, lowPass, highPassReference, mix, phase, depth);
    put(r.s_, 1, feedback, lowPass, highPassReference, mix, phase, depth);
}

template <bool kModulated, bool kSteady>
long CBasicReverbDSP::Stretch<kModulated, kSteady>::RunPairAtRest(Stretch& l, Stretch& r, const float* xl,
                                                                  const float* xr, float* yl, float* yr, long n,
                                                                  int largestGroup, Float4& lowPass,
                                                                  Float4& highPassReference, Float4& feedback) {
    basic_reverb::TChannelTaps taps[2];
    Stretch* const voices[2] = {&l, &r};
    for (int c = 0; c < 2; ++c) {
        taps[c].head = voices[c]->head_;
        taps[c].copy = voices[c]->copy_;
        for (int j = 0; j < 4; ++j) {
            taps[c].a[j] = voices[c]->a_[j];
            taps[c].b[j] = voices[c]->b_[j];
        }
    }
    const Settings& k = l.k_;
    const basic_reverb::TPairAtRestGains gains{
        k.allPassGain, k.highCut, k.lowCut, k.feedbackGain, kAntiDenormal, {l.dryGain_, r.dryGain_},
        {l.s_.mix, r.s_.mix}};
    basic_reverb::TPairFilters filters{
        {lowPass[0], lowPass[1]}, {highPassReference[0], highPassReference[1]}, {feedback[0], feedback[1]}};
    const long done = basic_reverb::RunPairAtRest(taps, gains, filters, xl, xr, yl, yr, n, largestGroup);
    lowPass = Pair(filters.lowPass[0], filters.lowPass[1]);
    highPassReference = Pair(filters.highPassReference[0], filters.highPassReference[1]);
    feedback = Pair(filters.feedback[0], filters.feedback[1]);
    return done;
}

template <bool kModulated, bool kSteady>
long CBasicReverbDSP::Stretch<kModulated, kSteady>::RunGroupsOf(Voice& left, Voice& right, const Settings& settings,
                                                                int largestGroup, const float* xl, const float* xr,
                                                                float* yl, float* yr, long n) {
    Stretch l(left, settings), r(right, settings);
    Float4 lowPass = Pair(l.s_.lowPass, r.s_.lowPass);
    Float4 highPassReference = Pair(l.s_.highPassReference, r.s_.highPassReference);
    Float4 feedback = Pair(l.s_.feedback, r.s_.feedback);
    const long done = RunPairAtRest(l, r, xl, xr, yl, yr, n, largestGroup, lowPass, highPassReference, feedback);
    Stretch* const voices[2] = {&l, &r};
    for (int c = 0; c < 2; ++c) {
        voices[c]->s_.lowPass = lowPass[c];
        voices[c]->s_.highPassReference = highPassReference[c];
        voices[c]->s_.feedback = feedback[c];
        voices[c]->Finish(done);
    }
    return done;
}

bool CBasicReverbDSP::RunPairAtRestUnstaged(Voice& left, Voice& right, const Settings& settings, const float* inL,
                                            const float* inR, float* outL, float* outR, long frames) {
    const int group = PairGroup(left, right, settings.pairGroupLimit, static_cast<uint32_t>(kCopyOffset));
    if (group == 0 || !IsAtRest(left.s, settings) || !IsAtRest(right.s, settings)) return false;
    for (long done = 0; done < frames;) {
        const long run = std::min(FramesBeforeAWrap(left, frames - done, static_cast<uint32_t>(kCopyOffset)),
                                  FramesBeforeAWrap(right, frames - done, static_cast<uint32_t>(kCopyOffset)));
        const long grouped = Stretch<false, true>::RunGroupsOf(left, right, settings, group, inL + done, inR + done,
                                                               outL + done, outR + done, run);
        // Fewer samples than a group are left: staged, and sample by sample.
        const long rest = run - grouped, at = done + grouped;
        if (rest > 0) {
            float xl[kLargestGroup], xr[kLargestGroup];
            Stage(inL + at, xl, rest);
            Stage(inR + at, xr, rest);
            RunPairStretch<false, true>(left, right, settings, group, xl, xr, outL + at, outR + at, rest);
        }
        done += run;
    }
    return true;
}

void CBasicReverbDSP::RunPairInChunks(const float* inL, const float* inR, float* outL, float* outR, long frames) {
    const bool modulated = IsModulated();
    const Settings settings = CurrentSettings();
    Voice left = MakeVoice(0), right = MakeVoice(1);
    if (!modulated && inL && inR && RunPairAtRestUnstaged(left, right, settings, inL, inR, outL, outR, frames)) {
        Store(left, 0);
        Store(right, 1);
        return;
    }
    float xl[kChunk], xr[kChunk];
    for (long at = 0; at < frames; at += kChunk) {
        const long n = std::min(kChunk, frames - at);
        Stage(inL ? inL + at : nullptr, xl, n);
        Stage(inR ? inR + at : nullptr, xr, n);
        RunPairVoices(left, right, settings, modulated, xl, xr, outL + at, outR + at, n);
    }
    Store(left, 0);
    Store(right, 1);
}

void CBasicReverbDSP::RunChannelInChunks(Voice& voice, const float* in, float* out, long frames) {
    const bool modulated = IsModulated();
    const Settings settings = CurrentSettings();
    float x[kChunk];
    for (long at = 0; at < frames; at += kChunk) {
        const long n = std::min(kChunk, frames - at);
        Stage(in ? in + at : nullptr, x, n);
        RunVoice(voice, settings, modulated, x, out + at, n);
    }
}

bool CBasicReverbDSP::IsAtRest(const ChannelState& s, const Settings& settings) {
    // A glide or phase at rest stays there: the next step would give the
    // same value. The phase is compared bit for bit, as minus zero plus
    // zero is zero.
    const float phase = s.phase + settings.lfoIncrement;
    return s.mix + (settings.mixTarget - s.mix + kAntiDenormal) * kMixGlide == s.mix &&
           s.depth + (settings.depthTarget - s.depth + kAntiDenormal) * settings.depthSmoothing == s.depth &&
           !(phase >= 1.0f) && std::bit_cast<uint32_t>(phase) == std::bit_cast<uint32_t>(s.phase);
}

void CBasicReverbDSP::RunVoice(Voice& voice, const Settings& settings, bool modulated, const float* x, float* y,
                               long n) {
    const bool fourAtOnce = SectionsRunAtOnce(voice, static_cast<uint32_t>(kCopyOffset), 4);
    for (long done = 0; done < n;) {
        const long run = FramesBeforeAWrap(voice, n - done, static_cast<uint32_t>(kCopyOffset));
        const bool steady = IsAtRest(voice.s, settings);
        if (modulated) {
            if (steady) RunStretch<true, true>(voice, settings, fourAtOnce, x + done, y + done, run);
            else RunStretch<true, false>(voice, settings, fourAtOnce, x + done, y + done, run);
        } else {
            if (steady) RunStretch<false, true>(voice, settings, fourAtOnce, x + done, y + done, run);
            else RunStretch<false, false>(voice, settings, fourAtOnce, x + done, y + done, run);
        }
        done += run;
    }
}

template <bool kModulated, bool kSteady>
void CBasicReverbDSP::RunStretch(Voice& voice, const Settings& settings, bool fourAtOnce, const float* x, float* y,
                                 long n) {
    Stretch<kModulated, kSteady> v(voice, settings);
    long i = 0;
    if (fourAtOnce) {
        for (; i + 4 <= n; i += 4) {
            v.SectionsFour(i);
            for (long q = i; q < i + 4; ++q) v.TakeOut(q, v.Feed(q, x), y);
        }
    }
    for (; i < n; ++i) {
        const float u = v.Feed(i, x);
        v.Sections(i);
        v.TakeOut(i, u, y);
    }
    v.Finish(n);
}

void CBasicReverbDSP::RunPairVoices(Voice& left, Voice& right, const Settings& settings, bool modulated,
                                    const float* xl, const float* xr, float* yl, float* yr, long n) {
    if (!SectionsRunAtOnce(left, static_cast<uint32_t>(kCopyOffset), 4) ||
        !SectionsRunAtOnce(right, static_cast<uint32_t>(kCopyOffset), 4)) {
        RunVoice(left, settings, modulated, xl, yl, n);
        RunVoice(right, settings, modulated, xr, yr, n);
        return;
    }
    const int largestGroup = PairGroup(left, right, settings.pairGroupLimit, static_cast<uint32_t>(kCopyOffset));
    for (long done = 0; done < n;) {
        const long run = std::min(FramesBeforeAWrap(left, n - done, static_cast<uint32_t>(kCopyOffset)),
                                  FramesBeforeAWrap(right, n - done, static_cast<uint32_t>(kCopyOffset)));
        // A voice at rest computes the same through the gliding loop.
        const bool steady = IsAtRest(left.s, settings) && IsAtRest(right.s, settings);
        const long o = done;
        const int g = largestGroup;
        if (modulated) {
            if (steady) RunPairStretch<true, true>(left, right, settings, g, xl + o, xr + o, yl + o, yr + o, run);
            else RunPairStretch<true, false>(left, right, settings, g, xl + o, xr + o, yl + o, yr + o, run);
        } else {
            if (steady) RunPairStretch<false, true>(left, right, settings, g, xl + o, xr + o, yl + o, yr + o, run);
            else RunPairStretch<false, false>(left, right, settings, g, xl + o, xr + o, yl + o, yr + o, run);
        }
        done += run;
    }
}

template <bool kModulated, bool kSteady>
void CBasicReverbDSP::RunPairStretch(Voice& left, Voice& right, const Settings& settings, int largestGroup,
                                     const float* xl, const float* xr, float* yl, float* yr, long n) {
    Stretch<kModulated, kSteady> l(left, settings), r(right, settings);
    if constexpr (!kModulated) {
        Stretch<kModulated, kSteady>::RunPairSideBySide(l, r, xl, xr, yl, yr, n, largestGroup);
        l.Finish(n);
        r.Finish(n);
        return;
    }
    // The recirculations are chains waiting on each sample's result; the
    // sections and the other channel fill the wait.
    long i = 0;
    for (; i + 4 <= n; i += 4) {
        l.SectionsFour(i);
        r.SectionsFour(i);
        for (long q = i; q < i + 4; ++q) {
            const float ul = l.Feed(q, xl);
            const float ur = r.Feed(q, xr);
            l.TakeOut(q, ul, yl);
            r.TakeOut(q, ur, yr);
        }
    }
    for (; i < n; ++i) {
        const float ul = l.Feed(i, xl);
        l.Sections(i);
        l.TakeOut(i, ul, yl);
        const float ur = r.Feed(i, xr);
        r.Sections(i);
        r.TakeOut(i, ur, yr);
    }
    l.Finish(n);
    r.Finish(n);
}
