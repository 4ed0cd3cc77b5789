#include "dsp/correlation_dsp.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "dsp/sse_lane_select.h"
#include "platform/accelerate/vector_ops.h"
#include "plugin-framework/proc_data.h"
#include "toolkit/foundation/exceptions.h"

namespace {

// Smallest product of the two energies that still yields a correlation;
// below it (silence after the start energies have decayed) the value is 0.
constexpr double kEpsilon = 1e-10;
constexpr float kFallback = 0.0f;
// Keeps a falling hold out of the denormal range.
constexpr double kDenormalGuard = 1e-10;
// At least the guard as a falling step adds it, rounded.
constexpr double kGuardBound = 1.000001e-10;
// Far above what rounding moves a value of about 1 in a block's falling steps.
constexpr double kFallMargin = 1e-9;
// Above this share of one side the display reading leans towards +1.
constexpr float kOneSidedBalance = 0.99f;
constexpr float kOneSidedSlope = 100.0001f;
// The cores measure per block and use no control steps, but the context wants one.
constexpr float kControlIntervalSeconds = 0.0004f;

// Per-sample factor that lets a sum fall to a tenth after `ms`.
double TenthAfter(float ms, float rate) { return std::pow(10.0, -1000.0 / (static_cast<double>(ms) * rate)); }

bool IsUsableTime(float ms) { return ms >= 0.0f; }

// A sample that is not a finite number carries no phase: it counts as silence.
float Finite(float x) { return std::fabs(x) <= FLT_MAX ? x : 0.0f; }

struct Sums {
    double a, b, c;

    void Add(float l, float r, double d) {
        const double x = Finite(l), y = Finite(r);
        a = a * d + x * x;
        b = b * d + y * y;
        c = c * d + x * y;
    }
    // Two samples at once; the first one's sums go to `first`. The second
    // one's sums come from the block's start through d squared, so that the
    // running sums form a dependency chain half as long as one step per
    // sample would (the rounding differs only in the last bits of a double).
    void AddTwo(float l0, float r0, float l1, float r1, double d, double dd, Sums& first) {
        const double x0 = Finite(l0), y0 = Finite(r0), x1 = Finite(l1), y1 = Finite(r1);
        const double xx0 = x0 * x0, yy0 = y0 * y0, xy0 = x0 * y0;
        first = {a * d + xx0, b * d + yy0, c * d + xy0};
        a = a * dd + (xx0 * d + x1 * x1);
        b = b * dd + (yy0 * d + y1 * y1);
        c = c * dd + (xy0 * d + x1 * y1);
    }
    // The correlation squared with its sign.
    float Squared() const {
        const double ab = a * b;
        return ab > kEpsilon ? static_cast<float>(c * std::fabs(c) / ab) : kFallback;
    }
};

// Both sums' Squared() into out[0] and out[1]; the vector path divides
// the two at once and yields the same values.
void SquaredPair(const Sums& s0, const Sums& s1, float* out) {
#if defined(__SSE2__)
    static_assert(kFallback == 0.0f, "masked lanes read as 0");
    const __m128d numerator = _mm_set_pd(s1.c * std::fabs(s1.c), s0.c * std::fabs(s0.c));
    const __m128d denominator = _mm_set_pd(s1.a * s1.b, s0.a * s0.b);
    const __m128d usable = _mm_cmpgt_pd(denominator, _mm_set1_pd(kEpsilon));
    const __m128 squared = _mm_cvtpd_ps(_mm_and_pd(usable, _mm_div_pd(numerator, denominator)));
    _mm_storel_pi(reinterpret_cast<__m64*>(out), squared);
#else
    out[0] = s0.Squared();
    out[1] = s1.Squared();
#endif
}

#if defined(__SSE2__)
// Forced inline so that each entry below gets its own copy, encoded for
// that entry's instruction set.
#define SENVOLA_CORRELATION_INLINE __attribute__((always_inline)) inline

sse_lanes::CEncodingChoice gEncoding;

// The running sums and values of frames [0, frames) four at a time (two
// steps of two): the same operations in the same order as AddTwo and
// SquaredPair, so the same values to the bit, in about half the
// instructions. Run returns how many frames it took (a multiple of four);
// the caller finishes the rest. The plain vector entry keeps a and b side
// by side in one register and c's two values (after each frame of a step)
// in another. Where the processor has AVX, a, b and c (twice) share one wide
// register, so that a step of the sums is one multiply and one add for all
// three; the four frames' values take one wide division, and the entry also
// gathers the values' lanes of Extremes below.
class SumsFourByFour {
public:
    SENVOLA_CORRELATION_INLINE SumsFourByFour(const Sums& sums, double d)
        : ab_(_mm_set_pd(sums.b, sums.a)),
          c_(_mm_set1_pd(sums.c)),
          d_(_mm_set1_pd(d)),
          dd_(_mm_set1_pd(d * d)),
          cFactors_(_mm_set_pd(d * d, d)) {}

    // `low` and `high` take each lane's smallest and largest value (lane k
    // the values k, k + 4, ...), as Extremes gathers them.
    long Run(const float* left, const float* right, long frames, float* values, __m128& low, __m128& high) {
        if (gEncoding.UseAvx()) return RunAvx(left, right, frames, values, low, high);
        const long done = RunFrames(left, right, frames, values);
        ExtremeLanes(values, done, low, high);
        return done;
    }

    Sums Result() const {
        alignas(16) double ab[2];
        _mm_store_pd(ab, ab_);
        return {ab[0], ab[1], _mm_cvtsd_f64(c_)};
    }

    // Each lane's smallest and largest of values [0, count), count a multiple of four.
    SENVOLA_CORRELATION_INLINE static void ExtremeLanes(const float* values, long count, __m128& low, __m128& high) {
        for (long i = 0; i + 4 <= count; i += 4) {
            const __m128 v = _mm_loadu_ps(values + i);
            low = _mm_min_ps(low, v);
            high = _mm_max_ps(high, v);
        }
    }

private:
    // A block whose samples are all finite leaves finite sums, and one with
    // a sample that is not leaves sums that are not (such a sample's
    // square stays in them): the block runs without the finite test first
    // and again with it, from the same start, when its sums end up so.
    __attribute__((target("avx"), noinline)) long RunAvx(const float* left, const float* right, long frames,
                                                         float* values, __m128& lowLanes, __m128& highLanes) {
        const __m128d ab = ab_, c = c_;
        const __m128 low = lowLanes, high = highLanes;
        const long done = RunWide<false>(left, right, frames, values, lowLanes, highLanes);
        const __m128d magnitude = TChains::Magnitude(), largest = _mm_set1_pd(DBL_MAX);
        const __m128d finite = _mm_and_pd(_mm_cmple_pd(_mm_and_pd(ab_, magnitude), largest),
                                          _mm_cmple_pd(_mm_and_pd(c_, magnitude), largest));
        if (_mm_movemask_pd(finite) == 3) return done;
        ab_ = ab;
        c_ = c;
        lowLanes = low;
        highLanes = high;
        return RunWide<true>(left, right, frames, values, lowLanes, highLanes);
    }

    // The sums as (a, c, b, c) in one register: frame by frame the squares
    // and products come as (x x, x y, y y, x y), the same numbers in every
    // lane as the plain steps; lanes 1 and 3 work out c twice alike.
    template <bool Masked>
    __attribute__((target("avx"), always_inline)) inline long RunWide(const float* left, const float* right,
                                                                      long frames, float* values, __m128& lowLanes,
                                                                      __m128& highLanes) {
        const __m256d d = _mm256_set1_pd(_mm_cvtsd_f64(d_));
        const __m256d dd = _mm256_set1_pd(_mm_cvtsd_f64(dd_));
        const __m256d epsilon = _mm256_set1_pd(kEpsilon);
        // All bits for b (lanes 0 and 2), all but the sign for c (lanes 1 and 3).
        const __m256d bAndMagnitude = _mm256_castsi256_pd(
            _mm256_set_epi64x(0x7fffffffffffffffLL, -1LL, 0x7fffffffffffffffLL, -1LL));
        __m256d sums = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_unpacklo_pd(ab_, c_)),
                                            _mm_unpackhi_pd(ab_, c_), 1);
        __m128 low = lowLanes, high = highLanes;
        long i = 0;
        for (; i + 4 <= frames; i += 4) {
            __m128 l = _mm_loadu_ps(left + i), r = _mm_loadu_ps(right + i);
            if constexpr (Masked) {
                // Each sample that is not finite as 0, as Finite() does.
                const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
                const __m128 largest = _mm_set1_ps(FLT_MAX);
                l = _mm_and_ps(l, _mm_cmple_ps(_mm_and_ps(l, magnitude), largest));
                r = _mm_and_ps(r, _mm_cmple_ps(_mm_and_ps(r, magnitude), largest));
            }
            // (x0..x3) and (y0..y3); their squares and products; frame by
            // frame as (x x, x y, y y, x y).
            const __m256d x = _mm256_cvtps_pd(l), y = _mm256_cvtps_pd(r);
            const __m256d xx = _mm256_mul_pd(x, x), yy = _mm256_mul_pd(y, y), xy = _mm256_mul_pd(x, y);
            const __m256d xxXy02 = _mm256_unpacklo_pd(xx, xy), xxXy13 = _mm256_unpackhi_pd(xx, xy);
            const __m256d yyXy02 = _mm256_unpacklo_pd(yy, xy), yyXy13 = _mm256_unpackhi_pd(yy, xy);
            const __m256d f0 = _mm256_permute2f128_pd(xxXy02, yyXy02, 0x20);
            const __m256d f1 = _mm256_permute2f128_pd(xxXy13, yyXy13, 0x20);
            const __m256d f2 = HighHalves(xxXy02, yyXy02);
            const __m256d f3 = HighHalves(xxXy13, yyXy13);
            // The sums after each frame: a first one from d, a second from d
            // squared, as AddTwo.
            const __m256d s0 = _mm256_add_pd(_mm256_mul_pd(sums, d), f0);
            const __m256d s1 = _mm256_add_pd(_mm256_mul_pd(sums, dd), _mm256_add_pd(_mm256_mul_pd(f0, d), f1));
            const __m256d s2 = _mm256_add_pd(_mm256_mul_pd(s1, d), f2);
            sums = _mm256_add_pd(_mm256_mul_pd(s1, dd), _mm256_add_pd(_mm256_mul_pd(f2, d), f3));
            // (ab, c|c|) of frames 0 and 2, then of frames 1 and 3; the four
            // denominators and the four numerators.
            const __m256d q02 = Terms(s0, s2, bAndMagnitude), q13 = Terms(s1, sums, bAndMagnitude);
            const __m256d denominator = _mm256_unpacklo_pd(q02, q13);
            const __m256d numerator = _mm256_unpackhi_pd(q02, q13);
            const __m256d usable = _mm256_cmp_pd(denominator, epsilon, _CMP_GT_OQ);
            const __m128 squared = _mm256_cvtpd_ps(_mm256_and_pd(usable, _mm256_div_pd(numerator, denominator)));
            _mm_storeu_ps(values + i, squared);
            low = _mm_min_ps(low, squared);
            high = _mm_max_ps(high, squared);
        }
        const __m128d lo = _mm256_castpd256_pd128(sums), hi = _mm256_extractf128_pd(sums, 1);
        ab_ = _mm_unpacklo_pd(lo, hi);
        c_ = _mm_unpackhi_pd(lo, lo);
        lowLanes = low;
        highLanes = high;
        return i;
    }

    // The high halves of a and b, as _mm256_permute2f128_pd(a, b, 0x31)
    // gives them: that one instruction takes three times the cycles of the
    // two extracts and the insert on some processors.
    __attribute__((target("avx"), always_inline)) static inline __m256d HighHalves(__m256d a, __m256d b) {
        const __m128d highOfA = _mm256_extractf128_pd(a, 1), highOfB = _mm256_extractf128_pd(b, 1);
        return _mm256_insertf128_pd(_mm256_castpd128_pd256(highOfA), highOfB, 1);
    }

    // Two frames' sums (a, c, b, c) in, (a0 b0, c0 |c0|, a1 b1, c1 |c1|) out.
    __attribute__((target("avx"), always_inline)) static inline __m256d Terms(__m256d s0, __m256d s1,
                                                                              __m256d bAndMagnitude) {
        const __m256d ac = _mm256_permute2f128_pd(s0, s1, 0x20);
        const __m256d bc = _mm256_and_pd(HighHalves(s0, s1), bAndMagnitude);
        return _mm256_mul_pd(ac, bc);
    }

    SENVOLA_CORRELATION_INLINE long RunFrames(const float* left, const float* right, long frames, float* values) {
        const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
        const __m128 largest = _mm_set1_ps(FLT_MAX);
        // The running sums in locals, so that they stay in registers: kept
        // in the object they would go through memory on every step.
        TChains chains{ab_, c_, d_, dd_, cFactors_};
        long i = 0;
        for (; i + 4 <= frames; i += 4) {
            const __m128 l = _mm_loadu_ps(left + i), r = _mm_loadu_ps(right + i);
            // (l0, r0, l1, r1) and (l2, r2, l3, r3), each sample that is not
            // finite as 0, as Finite() does.
            __m128 low = _mm_unpacklo_ps(l, r), high = _mm_unpackhi_ps(l, r);
            low = _mm_and_ps(low, _mm_cmple_ps(_mm_and_ps(low, magnitude), largest));
            high = _mm_and_ps(high, _mm_cmple_ps(_mm_and_ps(high, magnitude), largest));
            __m128d numerator0, denominator0, numerator1, denominator1;
            chains.Step(_mm_cvtps_pd(low), _mm_cvtps_pd(_mm_movehl_ps(low, low)), numerator0, denominator0);
            chains.Step(_mm_cvtps_pd(high), _mm_cvtps_pd(_mm_movehl_ps(high, high)), numerator1, denominator1);
            Divide(numerator0, denominator0, values + i);
            Divide(numerator1, denominator1, values + i + 2);
        }
        ab_ = chains.ab;
        c_ = chains.c;
        return i;
    }

    // The sums' registers and the decay factors a step needs.
    struct TChains {
        __m128d ab, c, d, dd, cFactors;

        // Frames (x0, y0) and (x1, y1): the sums after each, and the two
        // values' numerators c|c| and denominators ab.
        SENVOLA_CORRELATION_INLINE void Step(__m128d xy0, __m128d xy1, __m128d& numerator, __m128d& denominator) {
            const __m128d squares0 = _mm_mul_pd(xy0, xy0), squares1 = _mm_mul_pd(xy1, xy1);
            const __m128d products = _mm_mul_pd(_mm_unpacklo_pd(xy0, xy1), _mm_unpackhi_pd(xy0, xy1));
            // a and b after the first frame, then after the second.
            const __m128d firstAb = _mm_add_pd(_mm_mul_pd(ab, d), squares0);
            ab = _mm_add_pd(_mm_mul_pd(ab, dd), _mm_add_pd(_mm_mul_pd(squares0, d), squares1));
            // c after the first frame and after the second: c x (d, dd) +
            // (x0 y0, x0 y0 x d + x1 y1).
            const __m128d carried = _mm_add_pd(_mm_mul_pd(products, d), _mm_shuffle_pd(products, products, 1));
            const __m128d cs = _mm_add_pd(_mm_mul_pd(c, cFactors), _mm_unpacklo_pd(products, carried));
            c = _mm_unpackhi_pd(cs, cs);
            numerator = _mm_mul_pd(cs, _mm_and_pd(cs, Magnitude()));
            denominator = _mm_mul_pd(_mm_unpacklo_pd(firstAb, ab), _mm_unpackhi_pd(firstAb, ab));
        }

        SENVOLA_CORRELATION_INLINE static __m128d Magnitude() {
            return _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffffLL));
        }
    };

    SENVOLA_CORRELATION_INLINE static void Divide(__m128d numerator, __m128d denominator, float* values) {
        const __m128d usable = _mm_cmpgt_pd(denominator, _mm_set1_pd(kEpsilon));
        const __m128 squared = _mm_cvtpd_ps(_mm_and_pd(usable, _mm_div_pd(numerator, denominator)));
        _mm_storel_pi(reinterpret_cast<__m64*>(values), squared);
    }

    __m128d ab_, c_, d_, dd_, cFactors_;
};
#endif

// The smallest and the largest of `count` finite values (FLT_MAX and
// -FLT_MAX for none); the vector path finds the same two. `from` values
// (a multiple of four) have already gone into the lanes `low` and `high`
// (lane k the values k, k + 4, ...), which start at FLT_MAX and -FLT_MAX.
#if defined(__SSE2__)
void Extremes(const float* values, long from, long count, __m128 low, __m128 high, float& lowest, float& highest) {
    long i = from;
    for (; i + 4 <= count; i += 4) {
        const __m128 v = _mm_loadu_ps(values + i);
        low = _mm_min_ps(low, v);
        high = _mm_max_ps(high, v);
    }
    alignas(16) float lows[4], highs[4];
    _mm_store_ps(lows, low);
    _mm_store_ps(highs, high);
    lowest = FLT_MAX;
    highest = -FLT_MAX;
    for (long k = 0; k < 4; ++k) {
        lowest = std::min(lowest, lows[k]);
        highest = std::max(highest, highs[k]);
    }
    for (; i < count; ++i) {
        lowest = std::min(lowest, values[i]);
        highest = std::max(highest, values[i]);
    }
}
#else
void Extremes(const float* values, long count, float& lowest, float& highest) {
    lowest = FLT_MAX;
    highest = -FLT_MAX;
    for (long i = 0; i < count; ++i) {
        lowest = std::min(lowest, values[i]);
        highest = std::max(highest, values[i]);
    }
}
#endif

// What a falling step adds for each of a block's values, m x fall + the
// denormal guard: the same for both holds, so worked out once per block,
// and only when a hold falls in it. Likewise what each four of them from
// the block's start add to a hold that falls through them, as FallFour
// sums them.
class FallSteps {
public:
    FallSteps(const float* values, long frames, double fall, double* steps, double* groups)
        : values_(values), frames_(frames), fall_(fall), steps_(steps), groups_(groups) {}

    double Fall() const { return fall_; }
    double Step(long i) const { return values_[i] * fall_ + kDenormalGuard; }

    const double* Get() {
        if (!ready_) Fill();
        ready_ = true;
        return steps_;
    }

    // Where a hold falls from `v` through each four frames from the
    // block's start (frames / 4 of them), as FallFour takes them: v x keep^4
    // + ((t0 x keep + t1) x keep + t2) x keep + t3 of their steps t, four
    // by four. The sums of the fours are worked out with the first hold
    // that asks, alongside its fall, and kept for the other.
    double FallByFours(double v, double keep4) {
        const long groups = frames_ / 4;
        long g = 0;
        if (!groupsReady_) {
            groupsReady_ = true;
            const double keep = 1.0 - fall_;
#if defined(__SSE2__)
            if (gEncoding.UseAvx()) g = FallByFoursAvx(groups, keep, keep4, v);
#endif
            for (; g < groups; ++g) {
                const long i = 4 * g;
                groups_[g] = ((Step(i) * keep + Step(i + 1)) * keep + Step(i + 2)) * keep + Step(i + 3);
                v = v * keep4 + groups_[g];
            }
            return v;
        }
        for (; g < groups; ++g) v = v * keep4 + groups_[g];
        return v;
    }

private:
    // The vector path makes the same products and sums.
    void Fill() {
        long i = 0;
#if defined(__SSE2__)
        const __m128d fall = _mm_set1_pd(fall_), guard = _mm_set1_pd(kDenormalGuard);
        for (; i + 4 <= frames_; i += 4) {
            const __m128 m = _mm_loadu_ps(values_ + i);
            _mm_storeu_pd(steps_ + i, _mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(m), fall), guard));
            _mm_storeu_pd(steps_ + i + 2, _mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(m, m)), fall), guard));
        }
#endif
        for (; i < frames_; ++i) steps_[i] = Step(i);
    }

#if defined(__SSE2__)
    // Four fours at once: their first steps side by side, then their
    // second ones, and so on, the same operations lane by lane; the fall
    // through them meanwhile, one after the other.
    __attribute__((target("avx"), noinline)) long FallByFoursAvx(long groups, double keepValue, double keep4,
                                                                 double& fallen) {
        const __m256d fall = _mm256_set1_pd(fall_), guard = _mm256_set1_pd(kDenormalGuard);
        const __m256d keep = _mm256_set1_pd(keepValue);
        double v = fallen;
        long g = 0;
        for (; g + 4 <= groups; g += 4) {
            const float* m = values_ + 4 * g;
            __m128 m0 = _mm_loadu_ps(m), m1 = _mm_loadu_ps(m + 4), m2 = _mm_loadu_ps(m + 8), m3 = _mm_loadu_ps(m + 12);
            _MM_TRANSPOSE4_PS(m0, m1, m2, m3);
            const __m256d t0 = _mm256_add_pd(_mm256_mul_pd(_mm256_cvtps_pd(m0), fall), guard);
            const __m256d t1 = _mm256_add_pd(_mm256_mul_pd(_mm256_cvtps_pd(m1), fall), guard);
            const __m256d t2 = _mm256_add_pd(_mm256_mul_pd(_mm256_cvtps_pd(m2), fall), guard);
            const __m256d t3 = _mm256_add_pd(_mm256_mul_pd(_mm256_cvtps_pd(m3), fall), guard);
            const __m256d s1 = _mm256_add_pd(_mm256_mul_pd(t0, keep), t1);
            const __m256d s2 = _mm256_add_pd(_mm256_mul_pd(s1, keep), t2);
            _mm256_storeu_pd(groups_ + g, _mm256_add_pd(_mm256_mul_pd(s2, keep), t3));
            for (long k = 0; k < 4; ++k) v = v * keep4 + groups_[g + k];
        }
        fallen = v;
        return g;
    }
#endif

    const float* values_;
    long frames_;
    double fall_;
    double* steps_;
    double* groups_;
    bool ready_ = false;
    bool groupsReady_ = false;
};

// One held extreme: it follows every new extreme at once and, after the
// hold time without one, moves back towards the current value. During a
// block the value is a double and a falling step is value x (1 - fall) +
// m x fall: one multiply and one add deep per sample, where the float form
// value + (m - value) x fall was four rounded steps deep and drifted by a
// few thousandths over a long fall. `Highest` holds the highest value (a
// larger value renews it), otherwise the lowest.
template <bool Highest>
struct Hold {
    double value;
    long counter;

    static bool Beyond(double v, double held) { return Highest ? v > held : held > v; }

    // `step` is the value's m x fall + the denormal guard.
    void Track(double m, double step, long holdSamples, double keep) {
        if (Beyond(m, value)) {
            value = m;
            counter = holdSamples;
            return;
        }
        if (counter > 0) --counter;
        if (counter <= 0) value = value * keep + step;
    }

    // A block's values, whose most extreme one is `extreme`. A block that
    // brings no new extreme and ends before the hold runs out only counts
    // down; one whose new extremes all come before the hold could run out
    // takes the first frame of its extreme and counts down from there; one
    // that falls from its start and can bring no new extreme falls through
    // at once. Each with the same result as following it sample by sample.
    void Follow(const float* values, long frames, float extreme, long holdSamples, FallSteps& fallSteps) {
        if (!Beyond(extreme, value)) {
            if (counter > frames) {
                counter -= frames;
                return;
            }
            if (counter <= 0 && FallThrough(frames, extreme, fallSteps)) return;
        } else if (counter > frames && holdSamples >= frames) {
            // Neither before the first new extreme nor after any can the
            // count run out; each new extreme renews the hold, the last one
            // being the first frame that reaches the block's extreme.
            const long at = FirstOf(values, frames, extreme);
            value = values[at];
            counter = holdSamples - (frames - 1 - at);
            return;
        }
        const double keep = 1.0 - fallSteps.Fall();
        const double* steps = fallSteps.Get();
        long i = 0;
        while (i < frames) {
            if (counter <= 0 && i + 4 <= frames && FallFour(values + i, steps + i, keep)) {
                i += 4;
                continue;
            }
            Track(values[i], steps[i], holdSamples, keep);
            ++i;
        }
    }

    // The first of `frames` values that equals `extreme` (one of them does).
    static long FirstOf(const float* values, long frames, float extreme) {
        long i = 0;
#if defined(__SSE2__)
        const __m128 wanted = _mm_set1_ps(extreme);
        for (; i + 4 <= frames; i += 4) {
            const int equal = _mm_movemask_ps(_mm_cmpeq_ps(_mm_loadu_ps(values + i), wanted));
            if (equal != 0) return i + __builtin_ctz(static_cast<unsigned>(equal));
        }
#endif
        while (i + 1 < frames && values[i] != extreme) ++i;
        return i;
    }

    // A hold whose count has run out, through a whole block by the falling
    // steps alone (four at a time and the rest one by one, as Follow takes
    // them), when that provably brings no new extreme; false, changing
    // nothing, otherwise. Were there one, the fall from it on would stay
    // within the block's extreme (plus a guard per step, for the highest):
    // an end beyond that by a margin far above the rounding rules it out.
    bool FallThrough(long frames, float extreme, FallSteps& fallSteps) {
        const double keep = 1.0 - fallSteps.Fall();
        const double keep2 = keep * keep;
        double v = fallSteps.FallByFours(value, keep2 * keep2);
        for (long i = frames - frames % 4; i < frames; ++i) v = v * keep + fallSteps.Step(i);
        const double margin = kFallMargin * (1.0 + std::fabs(v) + std::fabs(static_cast<double>(extreme)));
        const bool clear = Highest ? v >= extreme + (static_cast<double>(frames) * kGuardBound + margin)
                                   : v <= extreme - margin;
        if (clear) value = v;
        return clear;
    }

    // Four falling steps at once, their chain one multiply and one add deep,
    // when none of the four values renews the hold (the counter has run out,
    // so it stays out); false, changing nothing, otherwise.
    bool FallFour(const float* m, const double* t, double keep) {
        const double keep2 = keep * keep;
        const double s1 = t[0] * keep + t[1];
        const double s2 = s1 * keep + t[2];
        const double v1 = value * keep + t[0], v2 = value * keep2 + s1, v3 = value * (keep2 * keep) + s2;
        if (Beyond(m[0], value) || Beyond(m[1], v1) || Beyond(m[2], v2) || Beyond(m[3], v3)) return false;
        value = value * (keep2 * keep2) + (s2 * keep + t[3]);
        return true;
    }
};

}  // namespace

float CCorrelationAnalyser::SignedRoot(float v) { return v < 0.0f ? -std::sqrt(-v) : std::sqrt(v); }

CCorrelationAnalyser::CCorrelationAnalyser(CProcData* context)
    : CDSPModule(context),
      values_(std::make_unique<float[]>(std::max(1L, context->GetMaxBlock()))),
      fallSteps_(std::make_unique<double[]>(std::max(1L, context->GetMaxBlock()))),
      fallGroups_(std::make_unique<double[]>(std::max(1L, context->GetMaxBlock() / 4))) {
    inputs_[0] = inputs_[1] = ZeroBuffer();
    SetHoldTime(kDefaultHoldMs);
    SetFallTime(kDefaultFallMs);
    SetIntegrationTime(kDefaultIntegrationMs);
    Reset();
}

float* CCorrelationAnalyser::SetInput(long which, float* samples) {
    if (which < 0 || which > 1) return samples;
    return inputs_[which] = samples ? samples : ZeroBuffer();
}

void CCorrelationAnalyser::SetIntegrationTime(float ms) {
    if (!IsUsableTime(ms)) return;
    integrationMs_.store(ms, std::memory_order_relaxed);
    decay_.store(TenthAfter(ms, context_->GetSampleRate()), std::memory_order_relaxed);
}

void CCorrelationAnalyser::SetHoldTime(float ms) {
    if (std::isnan(ms)) return;
    const double samples = std::trunc(0.001 * context_->GetSampleRate() * ms);
    // 2^63 itself does not fit a long: from there on the hold is endless too.
    const long hold = samples < 0.0 || samples >= 0x1p63 ? kEndlessHold : static_cast<long>(samples);
    holdSamples_.store(hold, std::memory_order_relaxed);
}

void CCorrelationAnalyser::SetFallTime(float ms) {
    if (!IsUsableTime(ms)) return;
    fall_.store(static_cast<float>(1.0 - TenthAfter(ms, context_->GetSampleRate())), std::memory_order_relaxed);
}

void CCorrelationAnalyser::Reset() {
    lowest_.store(0.0f, std::memory_order_relaxed);
    highest_.store(0.0f, std::memory_order_relaxed);
    c_.store(0.0, std::memory_order_relaxed);
    m_.store(0.0f, std::memory_order_relaxed);
    a_.store(1.0, std::memory_order_relaxed);
    b_.store(1.0, std::memory_order_relaxed);
    ResetHolds();
    LatchLowest();
}

void CCorrelationAnalyser::ResetHolds() {
    const long hold = HoldSamples();
    highestCounter_.store(hold, std::memory_order_relaxed);
    lowestCounter_.store(hold, std::memory_order_relaxed);
    const float m = m_.load(std::memory_order_relaxed);
    highest_.store(m, std::memory_order_relaxed);
    lowest_.store(m, std::memory_order_relaxed);
}

void CCorrelationAnalyser::LatchLowest() { latched_.store(lowest_.load(std::memory_order_relaxed), std::memory_order_relaxed); }

void CCorrelationAnalyser::Clear() {
    const long hold = HoldSamples();
    highestCounter_.store(hold, std::memory_order_relaxed);
    lowestCounter_.store(hold, std::memory_order_relaxed);
    a_.store(1.0, std::memory_order_relaxed);
    b_.store(1.0, std::memory_order_relaxed);
    c_.store(0.0, std::memory_order_relaxed);
    for (auto* value : {&lowest_, &highest_, &m_}) value->store(0.0f, std::memory_order_relaxed);
}

float CCorrelationAnalyser::GetBalance() const {
    const double a = a_.load(std::memory_order_relaxed), b = b_.load(std::memory_order_relaxed);
    if (!(a + b > 0.0)) return 0.0f;
    const float x = static_cast<float>(2.0 * b / (a + b) - 1.0);
    return std::fabs(x) * x;
}

float CCorrelationAnalyser::GetEnergy() const {
    const double energy = a_.load(std::memory_order_relaxed) + b_.load(std::memory_order_relaxed);
    return static_cast<float>(std::min(energy, static_cast<double>(FLT_MAX)));
}

float CCorrelationAnalyser::GetDisplayCorrelation() const {
    const float r = GetCorrelation();
    const float side = std::fabs(GetBalance());
    return side > kOneSidedBalance ? r + (side - kOneSidedBalance) * kOneSidedSlope * (1.0f - r) : r;
}

// Without hold tracking the value is taken once per block; with it, every
// sample's value moves the holds and the latched lowest value.
void CCorrelationAnalyser::Process() {
    if (!IsEnabled()) return;
    // The owner clamps its blocks to the context's largest; the value buffer relies on it.
    const long frames = std::clamp(context_->GetBlockLength(), 0L, context_->GetMaxBlock());
    const float* left = inputs_[0];
    const float* right = inputs_[1];
    const double d = Decay();
    Sums sums{a_.load(std::memory_order_relaxed), b_.load(std::memory_order_relaxed), c_.load(std::memory_order_relaxed)};
    const long holdSamples = HoldSamples();
    float m;
    if (holdSamples == 0) {
        for (long i = 0; i < frames; ++i) sums.Add(left[i], right[i], d);
        m = sums.Squared();
    } else {
        // The block's values first, then the holds: a hold that neither
        // renews nor runs out in this block skips it.
        float* values = values_.get();
        float lowestValue, highestValue;
        const double dd = d * d;
        long i = 0;
#if defined(__SSE2__)
        __m128 lowLanes = _mm_set1_ps(FLT_MAX), highLanes = _mm_set1_ps(-FLT_MAX);
        SumsFourByFour fourByFour(sums, d);
        i = fourByFour.Run(left, right, frames, values, lowLanes, highLanes);
        sums = fourByFour.Result();
        const long gathered = i;
#endif
        for (; i + 2 <= frames; i += 2) {
            Sums first;
            sums.AddTwo(left[i], right[i], left[i + 1], right[i + 1], d, dd, first);
            SquaredPair(first, sums, values + i);
        }
        for (; i < frames; ++i) {
            sums.Add(left[i], right[i], d);
            values[i] = sums.Squared();
        }
#if defined(__SSE2__)
        Extremes(values, gathered, frames, lowLanes, highLanes, lowestValue, highestValue);
#else
        Extremes(values, frames, lowestValue, highestValue);
#endif
        const double fall = FallCoefficient();
        const float latched = std::min(latched_.load(std::memory_order_relaxed), lowestValue);
        Hold<false> lowest{lowest_.load(std::memory_order_relaxed), lowestCounter_.load(std::memory_order_relaxed)};
        Hold<true> highest{highest_.load(std::memory_order_relaxed), highestCounter_.load(std::memory_order_relaxed)};
        FallSteps steps(values, frames, fall, fallSteps_.get(), fallGroups_.get());
        lowest.Follow(values, frames, lowestValue, holdSamples, steps);
        highest.Follow(values, frames, highestValue, holdSamples, steps);
        m = frames > 0 ? values[frames - 1] : m_.load(std::memory_order_relaxed);
        latched_.store(latched, std::memory_order_relaxed);
        lowest_.store(static_cast<float>(lowest.value), std::memory_order_relaxed);
        highest_.store(static_cast<float>(highest.value), std::memory_order_relaxed);
        // An endless hold never counts down, so it never starts to fall.
        if (holdSamples != kEndlessHold) {
            lowestCounter_.store(lowest.counter, std::memory_order_relaxed);
            highestCounter_.store(highest.counter, std::memory_order_relaxed);
        }
    }
    a_.store(sums.a, std::memory_order_relaxed);
    b_.store(sums.b, std::memory_order_relaxed);
    c_.store(sums.c, std::memory_order_relaxed);
    m_.store(m, std::memory_order_relaxed);
}

CCorrelationDSP::CCorrelationDSP(float sampleRate, long channels, long pairs, long maxBlock)
    : CDSPObject(CDSPObject::RateWord(sampleRate), channels, channels, nullptr, maxBlock),
      channels_(channels),
      pairs_(pairs) {
    if (channels < 1 || pairs < 1 || (pairs == 1 && channels != 2) || maxBlock < 1) GCheckAlloc(nullptr);
    context_ = std::make_unique<CProcData>(maxBlock);
    context_->SetSampleRate(sampleRate);
    context_->SetControlInterval(kControlIntervalSeconds);
    analysers_ = std::make_unique<std::unique_ptr<CCorrelationAnalyser>[]>(pairs);
    left_ = std::make_unique<std::atomic<long>[]>(pairs);
    right_ = std::make_unique<std::atomic<long>[]>(pairs);
    for (long p = 0; p < pairs; ++p) {
        analysers_[p] = std::make_unique<CCorrelationAnalyser>(context_.get());
        left_[p].store(kNoMember, std::memory_order_relaxed);
        right_[p].store(kNoMember, std::memory_order_relaxed);
    }
    if (pairs == 1) {
        left_[0].store(0, std::memory_order_relaxed);
        right_[0].store(1, std::memory_order_relaxed);
    }
    if (channels >= 3) {
        sum_ = std::make_unique<float[]>(maxBlock);
        sumMembers_ = std::make_unique<std::atomic<bool>[]>(channels);
        for (long c = 0; c < channels; ++c) sumMembers_[c].store(false, std::memory_order_relaxed);
    }
}

CCorrelationDSP::~CCorrelationDSP() = default;

template <typename Action>
void CCorrelationDSP::ForEach(Action action) const {
    for (long p = 0; p < pairs_; ++p) action(*analysers_[p]);
}

CCorrelationAnalyser* CCorrelationDSP::Analyser(long pair) const {
    return pair >= 0 && pair < pairs_ ? analysers_[pair].get() : nullptr;
}

long CCorrelationDSP::LeftMember(long pair) const {
    return pair >= 0 && pair < pairs_ ? left_[pair].load(std::memory_order_relaxed) : kNoMember;
}

long CCorrelationDSP::RightMember(long pair) const {
    return pair >= 0 && pair < pairs_ ? right_[pair].load(std::memory_order_relaxed) : kNoMember;
}

void CCorrelationDSP::SetIntegrationTime(float ms) { ForEach([ms](CCorrelationAnalyser& a) { a.SetIntegrationTime(ms); }); }
void CCorrelationDSP::SetHoldTime(float ms) { ForEach([ms](CCorrelationAnalyser& a) { a.SetHoldTime(ms); }); }
void CCorrelationDSP::SetFallTime(float ms) { ForEach([ms](CCorrelationAnalyser& a) { a.SetFallTime(ms); }); }
void CCorrelationDSP::ResetHolds() { ForEach([](CCorrelationAnalyser& a) { a.ResetHolds(); }); }
void CCorrelationDSP::LatchLowest() { ForEach([](CCorrelationAnalyser& a) { a.LatchLowest(); }); }
void CCorrelationDSP::Clear() { ForEach([](CCorrelationAnalyser& a) { a.Clear(); }); }
void CCorrelationDSP::ResetAll() { ForEach([](CCorrelationAnalyser& a) { a.Reset(); }); }

// The stereo path reads its pair's two channels without a test, so they are
// held to 0 and 1 here; the sum exists only with three or more channels.
bool CCorrelationDSP::IsValidMember(long pair, long member) const {
    if (channels_ == 2 && pair == 0) return member == 0 || member == 1;
    if (member == kSumMember) return sum_ != nullptr;
    return member >= kNoMember && member < channels_;
}

bool CCorrelationDSP::SetPair(long pair, long left, long right) {
    if (pair < 0 || pair >= pairs_ || !IsValidMember(pair, left) || !IsValidMember(pair, right)) return false;
    left_[pair].store(left, std::memory_order_relaxed);
    right_[pair].store(right, std::memory_order_relaxed);
    return true;
}

void CCorrelationDSP::SetSumMember(long channel, bool member) {
    if (sumMembers_ && channel >= 0 && channel < channels_) sumMembers_[channel].store(member, std::memory_order_relaxed);
}

float CCorrelationDSP::GetBalance(long pair) const { return Analyser(pair) ? Analyser(pair)->GetBalance() : 0.0f; }
float CCorrelationDSP::GetEnergy(long pair) const { return Analyser(pair) ? Analyser(pair)->GetEnergy() : 0.0f; }
float CCorrelationDSP::GetDisplayCorrelation(long pair) const {
    return Analyser(pair) ? Analyser(pair)->GetDisplayCorrelation() : 0.0f;
}
float CCorrelationDSP::GetCorrelation(long pair) const { return Analyser(pair) ? Analyser(pair)->GetCorrelation() : 0.0f; }
float CCorrelationDSP::GetLowestHold(long pair) const { return Analyser(pair) ? Analyser(pair)->GetLowestHold() : 0.0f; }
float CCorrelationDSP::GetHighestHold(long pair) const { return Analyser(pair) ? Analyser(pair)->GetHighestHold() : 0.0f; }
float CCorrelationDSP::GetLowestLatched(long pair) const {
    return Analyser(pair) ? Analyser(pair)->GetLowestLatched() : 0.0f;
}

// A request is looked at before it is taken, so that a block without one
// pays no locked exchange.
void CCorrelationDSP::CarryOutRequests() {
    const auto take = [](std::atomic<bool>& pending) {
        return pending.load(std::memory_order_acquire) && pending.exchange(false, std::memory_order_acq_rel);
    };
    if (take(resetHoldsPending_)) ResetHolds();
    if (take(latchPending_)) LatchLowest();
    if (take(clearPending_)) Clear();
}

const float* CCorrelationDSP::Source(const TBufferList& list, long member, long frames, bool& sumBuilt) {
    if (member != kSumMember) return list.inputs ? list.inputs[member] : nullptr;
    if (!sumBuilt) {
        platform::accelerate::Clear(sum_.get(), frames);
        for (long c = 0; c < channels_; ++c)
            if (sumMembers_[c].load(std::memory_order_relaxed) && list.inputs && list.inputs[c])
                platform::accelerate::Add(sum_.get(), list.inputs[c], sum_.get(), frames);
        sumBuilt = true;
    }
    return sum_.get();
}

long CCorrelationDSP::ProcessList(TBufferList& list) {
    const long frames = std::min<long>(list.frameCount, context_->GetMaxBlock());
    CarryOutRequests();
    context_->BeginBlock(frames, list.blockPosition);
    bool sumBuilt = false;
    const long running = channels_ == 2 ? 1 : pairs_;
    for (long p = 0; p < running; ++p) {
        const long left = left_[p].load(std::memory_order_relaxed);
        const long right = right_[p].load(std::memory_order_relaxed);
        if (left == kNoMember || right == kNoMember) continue;
        CCorrelationAnalyser& analyser = *analysers_[p];
        // The analyser only reads its inputs.
        analyser.SetInput(0, const_cast<float*>(Source(list, left, frames, sumBuilt)));
        analyser.SetInput(1, const_cast<float*>(Source(list, right, frames, sumBuilt)));
        analyser.Process();
    }
    BypassCopy(list, -1);
    newData_.store(true, std::memory_order_release);
    return list.frameCount;
}

float CCorrelationDSP::ReadPair(long request, long pair) const {
    // A clear that waits for the next block already reads as done, so that
    // a meter cleared after playback stopped returns to rest.
    const bool clearing = clearPending_.load(std::memory_order_acquire);
    switch (request) {
        case kCorrelation: return clearing ? 0.0f : GetCorrelation(pair);
        case kLowestHold: return clearing ? 0.0f : GetLowestHold(pair);
        case kHighestHold: return clearing ? 0.0f : GetHighestHold(pair);
        default: return GetLowestLatched(pair);
    }
}

const void* CCorrelationDSP::GetData(long request, long size, long index, bool swap) {
    if (size > static_cast<long>(sizeof answer_)) return nullptr;
    switch (request) {
        case kCorrelation:
        case kLowestHold:
        case kHighestHold:
        case kLowestLatched: answer_.asFloat = ReadPair(request, index); break;
        case kResetHolds: resetHoldsPending_.store(true, std::memory_order_release); break;
        case kLatchLowest: latchPending_.store(true, std::memory_order_release); break;
        case kClear:
            clearPending_.store(true, std::memory_order_release);
            newData_.store(true, std::memory_order_release);
            break;
        case kNewData: answer_.asLong = HasNewData() ? 1 : 0; break;
        case kTakeNewData: answer_.asLong = newData_.exchange(false, std::memory_order_acq_rel) ? 1 : 0; break;
        case kSecondsSinceBlock: answer_.asFloat = GetSecondsSinceTimeStamp(); break;
        default: return nullptr;
    }
    answer_.SwapIf(swap);
    return &answer_;
}

#if defined(__SSE2__)
void CCorrelationAnalyser::ForceSseEncoding(bool forced) { gEncoding.ForceSse(forced); }
#else
void CCorrelationAnalyser::ForceSseEncoding(bool) {}
#endif
