// The stereo delay's loop for blocks without a crossfade. It does what the
// per-sample loop does, operation for operation, four samples at a time:
// the inputs, line reads, outputs and line writes as vectors of one side's
// four samples, the filters' recursion one sample after the other on a
// vector of both sides. All in one pass, with the filter state in
// registers: the recursion waits on its own last sample most of the time,
// and the rest of the group's work fills that wait. Where the processor has
// AVX-512 and both delays allow it, runs go sixteen samples at a time
// (dual_delay_wide_groups.cpp) and only their last few samples come here.

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "plugins/delay/dual_delay_dsp.h"
#include "plugins/delay/dual_delay_wide_groups.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include "dsp/finite_or_silence_four.h"

namespace {

constexpr long kGroup = 4;

// The block's coefficients as vectors. The follower lanes are the left and
// right low-pass, then the left and right mix.
struct TGroupConstants {
    __m128 keep, towards, keepLow, lowCut, highCut, antiDenormal, one;
    __m128 r00, r01, r10, r11, crossRL, crossLR, feedbackL, feedbackR, floor, ceiling;
};

struct TGroupState {
    __m128 followers, highPass;
};

// The samples of one side for a group of m (1 .. 4); the lanes past m are
// zero.
inline __m128 LoadGroup(const float* at, long m) {
    if (m == kGroup) return _mm_loadu_ps(at);
    float padded[kGroup] = {};
    std::memcpy(padded, at, static_cast<size_t>(m) * sizeof(float));
    return _mm_loadu_ps(padded);
}

inline __m128 LoadFiniteGroup(const float* at, long m) {
    if (m == kGroup) return FiniteOrSilenceFour(at);
    float padded[kGroup] = {};
    std::memcpy(padded, at, static_cast<size_t>(m) * sizeof(float));
    return FiniteOrSilenceFour(padded);
}

inline void StoreGroup(float* at, __m128 v, long m) {
    if (m == kGroup) {
        _mm_storeu_ps(at, v);
        return;
    }
    float lanes[kGroup];
    _mm_storeu_ps(lanes, v);
    std::memcpy(at, lanes, static_cast<size_t>(m) * sizeof(float));
}

// As std::clamp: max(floor, v) is floor > v ? floor : v, and NaN passes
// both.
inline __m128 ClampToLine(const TGroupConstants& c, __m128 v) {
    return _mm_min_ps(c.ceiling, _mm_max_ps(c.floor, v));
}

using dual_delay::TGroupIo;

// m samples (1 .. 4) from the start of each pointer. Every read comes before
// any write, so that a delay of 0 or of the whole line reads the slot before
// it is written, and in-place buffers give their input first.
inline void RunGroup(const TGroupConstants& c, TGroupState& s, const TGroupIo& io, long m) {
    const __m128 xL = _mm_add_ps(LoadFiniteGroup(io.inL, m), c.antiDenormal);
    const __m128 xR = _mm_add_ps(LoadFiniteGroup(io.inR, m), c.antiDenormal);
    // The per-sample loop's tap is 0 + 1 x, the one sounding set whole: x
    // itself but for -0, which becomes +0; once the anti-denormal offset is
    // added, both give the offset.
    const __m128 tapL = _mm_mul_ps(c.highCut, _mm_add_ps(LoadGroup(io.lineInL, m), c.antiDenormal));
    const __m128 tapR = _mm_mul_ps(c.highCut, _mm_add_ps(LoadGroup(io.lineInR, m), c.antiDenormal));
    const __m128 early = _mm_unpacklo_ps(tapL, tapR), late = _mm_unpackhi_ps(tapL, tapR);
    // Each step's input: its left and right tap, then the mix targets.
    const __m128 inputs[kGroup] = {_mm_shuffle_ps(early, c.towards, _MM_SHUFFLE(3, 2, 1, 0)),
                                   _mm_shuffle_ps(early, c.towards, _MM_SHUFFLE(3, 2, 3, 2)),
                                   _mm_shuffle_ps(late, c.towards, _MM_SHUFFLE(3, 2, 1, 0)),
                                   _mm_shuffle_ps(late, c.towards, _MM_SHUFFLE(3, 2, 3, 2))};
    // Per step, the wet pair in the low lanes and the mix in force (before
    // the followers move) in the high lanes.
    __m128 wet[kGroup], mix[kGroup];
    for (long j = 0; j < kGroup; ++j) wet[j] = mix[j] = _mm_setzero_ps();
    for (long j = 0; j < m; ++j) {
        mix[j] = s.followers;
        s.followers = _mm_add_ps(_mm_mul_ps(c.keep, s.followers), inputs[j]);
        wet[j] = _mm_sub_ps(s.followers, s.highPass);
        s.highPass = _mm_add_ps(_mm_mul_ps(c.keepLow, s.highPass), _mm_mul_ps(c.lowCut, s.followers));
    }
    const __m128 wetEarly = _mm_movelh_ps(wet[0], wet[1]), wetLate = _mm_movelh_ps(wet[2], wet[3]);
    const __m128 mixEarly = _mm_movehl_ps(mix[1], mix[0]), mixLate = _mm_movehl_ps(mix[3], mix[2]);
    const __m128 yL = _mm_shuffle_ps(wetEarly, wetLate, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 yR = _mm_shuffle_ps(wetEarly, wetLate, _MM_SHUFFLE(3, 1, 3, 1));
    const __m128 mixL = _mm_shuffle_ps(mixEarly, mixLate, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 mixR = _mm_shuffle_ps(mixEarly, mixLate, _MM_SHUFFLE(3, 1, 3, 1));

    const __m128 left = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(c.one, mixL), xL), _mm_mul_ps(mixL, yL));
    if (io.mono) {
        StoreGroup(io.outL, _mm_add_ps(left, _mm_mul_ps(mixR, yR)), m);
    } else {
        StoreGroup(io.outL, left, m);
        StoreGroup(io.outR, _mm_add_ps(_mm_mul_ps(_mm_sub_ps(c.one, mixR), xR), _mm_mul_ps(mixR, yR)), m);
    }
    __m128 intoLeft = _mm_add_ps(_mm_mul_ps(c.r00, xL), _mm_mul_ps(c.r01, xR));
    intoLeft = _mm_add_ps(_mm_add_ps(intoLeft, _mm_mul_ps(c.crossRL, yR)), _mm_mul_ps(c.feedbackL, yL));
    __m128 intoRight = _mm_add_ps(_mm_mul_ps(c.r10, xL), _mm_mul_ps(c.r11, xR));
    intoRight = _mm_add_ps(_mm_add_ps(intoRight, _mm_mul_ps(c.crossLR, yL)), _mm_mul_ps(c.feedbackR, yR));
    StoreGroup(io.lineOutL, ClampToLine(c, intoLeft), m);
    StoreGroup(io.lineOutR, ClampToLine(c, intoRight), m);
}

// n samples of the block in groups of `group` (1 .. 4), none of whose line
// reads or writes crosses the end of the line.
inline void RunGroups(const TGroupConstants& c, TGroupState& s, TGroupIo io, long n, long group) {
    auto advance = [&io](long by) {
        io.inL += by;
        io.inR += by;
        io.lineInL += by;
        io.lineInR += by;
        io.outL += by;
        io.outR += by;
        io.lineOutL += by;
        io.lineOutR += by;
    };
    long j = 0;
    if (group == kGroup) {
        for (; j + kGroup <= n; j += kGroup, advance(kGroup)) RunGroup(c, s, io, kGroup);
    }
    for (long m = 0; j < n; j += m, advance(m)) {
        m = std::min(group, n - j);
        RunGroup(c, s, io, m);
    }
}

// n samples of the block: as many sixteen-sample groups as fit through the
// wide loop, the rest in groups of four.
void RunWideThenGroups(const TGroupConstants& c, TGroupState& s, const dual_delay::TWideConstants& wide,
                       TGroupIo io, long n) {
    const long groups = n / dual_delay::kWideGroup;
    if (groups > 0) {
        dual_delay::TWideState state;
        alignas(16) float lanes[4];
        _mm_storeu_ps(state.followers, s.followers);
        _mm_store_ps(lanes, s.highPass);
        state.highPass[0] = lanes[0];
        state.highPass[1] = lanes[1];
        dual_delay::RunWideGroups(wide, state, io, groups);
        s.followers = _mm_loadu_ps(state.followers);
        s.highPass = _mm_setr_ps(state.highPass[0], state.highPass[1], 0.0f, 0.0f);
        const long done = groups * dual_delay::kWideGroup;
        for (auto* p : {&io.inL, &io.inR, &io.lineInL, &io.lineInR}) *p += done;
        for (auto* p : {&io.outL, &io.outR, &io.lineOutL, &io.lineOutR}) *p += done;
        n -= done;
    }
    RunGroups(c, s, io, n, kGroup);
}

}  // namespace

void CDualDelayDSP::RunInChunks(const LoopConstants& k, LoopState& state, Taps taps, const Buffers& io) {
    const long length = length_;
    // A delay d of 1 .. length - 1 reads what was written d samples before,
    // so a group of more than d samples would read its own writes. Delays of
    // 0 and of the whole line read the slot about to be written, before it
    // is.
    auto safeGroup = [length](int32_t d, long most) { return d > 0 && d < length ? std::min<long>(d, most) : most; };
    const long group = std::min(safeGroup(taps.left, kGroup), safeGroup(taps.right, kGroup));
    const bool wide = !fourSampleGroupsOnly_ && dual_delay::HasWideGroups() &&
                      std::min(safeGroup(taps.left, dual_delay::kWideGroup),
                               safeGroup(taps.right, dual_delay::kWideGroup)) == dual_delay::kWideGroup;
    const dual_delay::TWideConstants wideConstants{k.keepHigh,   k.keepMix,   k.keepLow,   k.lowCut,
                                                   k.highCut,    kAntiDenormal, kLineCeiling, k.towardsL,
                                                   k.towardsR,   {k.route[0], k.route[1], k.route[2], k.route[3]},
                                                   k.crossRL,    k.crossLR,   k.feedbackL, k.feedbackR};
    auto readIndex = [length](long w, int32_t d) {
        const long at = w - d;
        return at < 0 ? at + length : at;
    };
    const TGroupConstants c{_mm_setr_ps(k.keepHigh, k.keepHigh, k.keepMix, k.keepMix),
                            _mm_setr_ps(0.0f, 0.0f, k.towardsL, k.towardsR),
                            _mm_set1_ps(k.keepLow),
                            // Zero in the mix lanes keeps the high-pass's upper lanes at zero.
                            _mm_setr_ps(k.lowCut, k.lowCut, 0.0f, 0.0f),
                            _mm_set1_ps(k.highCut),
                            _mm_set1_ps(kAntiDenormal),
                            _mm_set1_ps(1.0f),
                            _mm_set1_ps(k.route[0]),
                            _mm_set1_ps(k.route[1]),
                            _mm_set1_ps(k.route[2]),
                            _mm_set1_ps(k.route[3]),
                            _mm_set1_ps(k.crossRL),
                            _mm_set1_ps(k.crossLR),
                            _mm_set1_ps(k.feedbackL),
                            _mm_set1_ps(k.feedbackR),
                            _mm_set1_ps(-kLineCeiling),
                            _mm_set1_ps(kLineCeiling)};
    TGroupState s{_mm_setr_ps(state.lpL, state.lpR, state.mixL, state.mixR),
                  _mm_setr_ps(state.hpL, state.hpR, 0.0f, 0.0f)};
    float* const lineL = leftLine_.data();
    float* const lineR = rightLine_.data();
    long w = state.w;
    for (long from = 0; from < io.frames;) {
        const long readL = readIndex(w, taps.left), readR = readIndex(w, taps.right);
        // No run crosses the end of the line, where it writes or reads.
        const long n = std::min({io.frames - from, length - w, length - readL, length - readR});
        const TGroupIo at{io.inL + from, io.inR + from, lineL + readL, lineR + readR, io.outL + from,
                          io.outR + from, lineL + w,    lineR + w,     io.mono};
        if (wide) RunWideThenGroups(c, s, wideConstants, at, n);
        else RunGroups(c, s, at, n, group);
        from += n;
        w = w + n < length ? w + n : 0;
    }
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, s.followers);
    state.lpL = lanes[0];
    state.lpR = lanes[1];
    state.mixL = lanes[2];
    state.mixR = lanes[3];
    _mm_store_ps(lanes, s.highPass);
    state.hpL = lanes[0];
    state.hpR = lanes[1];
    state.w = w;
}

#else

// Without the vector unit the per-sample loop serves: with the one sounding
// set whole, it is this loop's arithmetic.
void CDualDelayDSP::RunInChunks(const LoopConstants& k, LoopState& state, Taps taps, const Buffers& io) {
    RunPerSample(k, state, taps, taps, 1.0f, 0.0f, io);
}

#endif
