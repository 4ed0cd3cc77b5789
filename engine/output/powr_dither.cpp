#include "engine/output/powr_dither.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/simd.h"

namespace {

constexpr double kQ29 = 536870911.0;
constexpr double kQ28 = 268435455.0;
// Above this rate the coefficient sets for high sample rates apply.
constexpr double kHighRateFrom = 59999.0;

constexpr double kShapingLow[5] = {1.564645, 0.7301, -0.411287, -0.25, 0.0233};
constexpr double kShapingHigh[5] = {2.234, 0.553, 0.528, -0.273, 0.0233};

struct FeedbackSet {
  int32_t order;
  double r[9];
};
constexpr FeedbackSet kType2Low = {4, {1.45, -1.25, 0.67, -0.2, 0.06}};
constexpr FeedbackSet kType2High = {2, {2.065, -1.597, 0.445}};
constexpr FeedbackSet kType3Low = {
    8, {2.202739, -3.209792, 3.970114, -4.403745, 3.667517, -2.65633, 1.644083, -0.767123, 0.117737}};
constexpr FeedbackSet kType3High = {4, {2.84847, -3.81317, 2.86369, -1.17808, 0.20538}};

// A set's Q28 coefficients as Configure computes them, made at compile time
// so that a kernel for the set multiplies by constants.
struct FixedFeedback {
  int32_t r[9];
};
constexpr FixedFeedback Fixed(const FeedbackSet& set) {
  FixedFeedback fixed{};
  for (int i = 0; i < 9; ++i) fixed.r[i] = static_cast<int32_t>(set.r[i] * kQ28);
  return fixed;
}
constexpr FixedFeedback kFixedSets[4] = {Fixed(kType2Low), Fixed(kType2High), Fixed(kType3Low), Fixed(kType3High)};
constexpr int32_t kFixedOrders[4] = {kType2Low.order, kType2High.order, kType3Low.order, kType3High.order};

// The 8-bit variants read their input in steps of one 8-bit output step.
constexpr double kEightBitInputStep = 16777215.0;

// Linear congruential steps of the noise generators, wrapping at 32 bits.
constexpr uint32_t kShapingFactor = 1664525u, kShapingStep = 32767u;
constexpr uint32_t kFeedbackFactor = 389569705u, kFeedbackStep = 0u - 1293051406u;
uint32_t NextShapingRandom(uint32_t r) { return r * kShapingFactor + kShapingStep; }
uint32_t NextFeedbackRandom(uint32_t r) { return r * kFeedbackFactor + kFeedbackStep; }

// Eight feedback steps as one: r -> factor * r + step.
struct LinearStep {
  uint32_t factor, step;
};
constexpr LinearStep kFeedbackJump = [] {
  LinearStep jump{1u, 0u};
  for (int i = 0; i < 8; ++i) jump = {jump.factor * kFeedbackFactor, jump.step * kFeedbackFactor + kFeedbackStep};
  return jump;
}();

int32_t ShiftedNoise(uint32_t random, int32_t w) { return static_cast<int32_t>(random) >> w; }

int64_t QMul(int32_t coefficient, int64_t value, int bits) { return (coefficient * value) >> bits; }

}  // namespace

CPOWrDither::CPOWrDither(int32_t seed) : seed_(seed) { Reset(); }

int CPOWrDither::Configure(int32_t wordLength, int32_t type, double rateHz) {
  if (wordLength < 8 || wordLength > 24) return kBadWordLength;
  if (type < 1 || type > 6) return kBadType;
  if (rateHz < 44000.0 || rateHz > 98000.0) return kBadRate;
  type_ = type;
  wordLength_ = wordLength;
  shift_ = 32 - wordLength;
  mask_ = static_cast<int32_t>(0xFFFFFFFFu << shift_);
  halfStep_ = (1 << 30) >> (wordLength - 1);
  const bool high = rateHz > kHighRateFrom;
  if (type == 1) {
    const double* k = high ? kShapingHigh : kShapingLow;
    for (int i = 0; i < 5; ++i) k_[i] = static_cast<int32_t>(k[i] * kQ29);
  } else if (type == 2 || type == 3) {
    const FeedbackSet& set = type == 2 ? (high ? kType2High : kType2Low) : (high ? kType3High : kType3Low);
    order_ = set.order;
    for (int i = 0; i < 9; ++i) r_[i] = static_cast<int32_t>(set.r[i] * kQ28);
  }
  return kConfigured;
}

void CPOWrDither::Reset() {
  for (int32_t& s : state_) s = 0;
  for (double& s : wideState_) s = 0;
  random_ = static_cast<uint32_t>(seed_);
  wideRandom_.seed(static_cast<uint32_t>(seed_) + 1u);
  clip_ = false;
}

bool CPOWrDither::TakeClipFlag() {
  const bool clipped = clip_;
  clip_ = false;
  return clipped;
}

void CPOWrDither::Process(const int32_t* input, int32_t* output, int32_t n) {
  if (type_ == 1)
    ProcessShaped(input, output, n);
  else if (type_ == 2 || type_ == 3)
    ProcessFeedback(input, output, n);
  else
    ProcessEightBit(input, output, n);
}

// Noise-shaped dither: the filtered difference of successive noise values is
// added before the word is cut, pushing the noise out of the ear's most
// sensitive band.  The whole state lives in locals for the block.
void CPOWrDither::ProcessShaped(const int32_t* input, int32_t* output, int32_t n) {
  int64_t s1 = state_[0], s2 = state_[1], z = state_[2];
  uint32_t random = random_;
  bool clipped = false;
  const int32_t w = wordLength_, shift = shift_, mask = mask_;
  const int64_t half = halfStep_;
  const int32_t k0 = k_[0], k1 = k_[1], k2 = k_[2], k3 = k_[3], k4 = k_[4];
  for (int32_t i = 0; i < n; ++i) {
    random = NextShapingRandom(random);
    const int64_t u = ShiftedNoise(random, w);
    const int64_t e = u - z;
    const int32_t y = SaturateNoting(static_cast<int64_t>(input[i]) + e + half, clipped);
    output[i] = y & mask;
    const int64_t s = e + QMul(k2, s1, 29) + QMul(k3, s2, 29);
    z = QMul(k0, s, 29) + QMul(k1, s1, 29);
    // The cubic term is measured in output steps so that it stays in range.
    const int64_t zSquaredInSteps = (z * (z < 0 ? -z : z)) >> shift;
    z -= QMul(k4, zSquaredInSteps, 29);
    s2 = s1;
    s1 = s;
  }
  random_ = random;
  state_[0] = SaturateNoting(s1, clipped);
  state_[1] = SaturateNoting(s2, clipped);
  state_[2] = SaturateNoting(z, clipped);
  if (clipped) clip_ = true;
}

// Error feedback with triangular dither: the filtered error of the previous
// samples is subtracted from the next input.  One lane holds a channel's
// whole state in locals for a block; the filter order is a template argument
// so that the error history is a set of registers rather than an array.
template <int32_t kOrder, int kFixedSet>
struct CPOWrDither::FeedbackLane {
  CPOWrDither* owner;
  int32_t l;
  int32_t errors[kOrder + 1];  // errors[1..kOrder] hold e1..eQ
  int32_t r[kOrder + 1];
  uint32_t random;
  int32_t w, mask;
  int64_t half;
  bool clipped = false;

  explicit FeedbackLane(CPOWrDither& dither)
      : owner(&dither), l(dither.state_[0]), random(dither.random_), w(dither.wordLength_), mask(dither.mask_),
        half(dither.halfStep_) {
    for (int32_t q = 1; q <= kOrder; ++q) errors[q] = dither.state_[q];
    for (int32_t q = 0; q <= kOrder; ++q) r[q] = dither.r_[q];
  }

  int32_t Coefficient(int32_t q) const {
    if constexpr (kFixedSet >= 0)
      return kFixedSets[kFixedSet].r[q];
    else
      return r[q];
  }

  int32_t Step(int32_t x) {
    const int32_t v = SaturateNoting(static_cast<int64_t>(x) - l, clipped);
    const int64_t noise = static_cast<int64_t>(ShiftedNoise(NextShapingRandom(random), w)) +
                          ShiftedNoise(NextFeedbackRandom(random), w);
    random = NextFeedbackRandom(random);
    const int32_t out = SaturateNoting(v + noise + half, clipped) & mask;
    const int64_t e = static_cast<int64_t>(out) - v;
    int64_t sum = QMul(Coefficient(0), e, 28);
#pragma GCC unroll 8
    for (int32_t q = 1; q <= kOrder; ++q) sum += QMul(Coefficient(q), errors[q], 28);
#pragma GCC unroll 8
    for (int32_t q = kOrder; q > 1; --q) errors[q] = errors[q - 1];
    if constexpr (kOrder >= 1) {
      errors[1] = SaturateNoting(e, clipped);
      l = SaturateNoting(sum, clipped);
    } else {
      l = 0;
    }
    return out;
  }

  // Step without the saturations, for stretches where nothing leaves 32
  // bits: then it is exactly Step.  Whether something did is noted in range
  // (a bit above 31 of value + 2^31).
  int32_t FastStep(int32_t x, uint64_t& range) {
    const int64_t v = static_cast<int64_t>(x) - l;
    const int64_t noise = static_cast<int64_t>(ShiftedNoise(NextShapingRandom(random), w)) +
                          ShiftedNoise(NextFeedbackRandom(random), w);
    random = NextFeedbackRandom(random);
    const int64_t y = v + noise + half;
    const int32_t out = static_cast<int32_t>(y) & mask;
    const int64_t e = static_cast<int64_t>(out) - v;
    int64_t sum = QMul(Coefficient(0), e, 28);
#pragma GCC unroll 8
    for (int32_t q = 1; q <= kOrder; ++q) sum += QMul(Coefficient(q), errors[q], 28);
#pragma GCC unroll 8
    for (int32_t q = kOrder; q > 1; --q) errors[q] = errors[q - 1];
    range |= OffsetBits(v) | OffsetBits(y);
    if constexpr (kOrder >= 1) {
      errors[1] = static_cast<int32_t>(e);
      l = static_cast<int32_t>(sum);
      range |= OffsetBits(e) | OffsetBits(sum);
    } else {
      l = 0;
    }
    return out;
  }
  static uint64_t OffsetBits(int64_t value) { return static_cast<uint64_t>(value) + 0x80000000u; }
  static bool LeftRange(uint64_t range) { return (range >> 32) != 0; }

#if SENVOLA_X86_AVX2
  // While v and y stay in 32 bits an error lies within two output steps of
  // zero (|e| < 2^(33-w)), and every sum of the filter's terms, 23 times the
  // largest error at most, stays in 32 bits for every word length from 8 up.
  // A stretch may then run on 32-bit terms, provided the errors it starts
  // from are that small too: every step keeps them so, saturated or not,
  // but the state is checked here rather than trusted.
  bool ErrorsSmallEnough() const {
    const int64_t bound = int64_t{1} << (34 - w);
    for (int32_t q = 1; q <= kOrder; ++q)
      if (errors[q] >= bound || errors[q] <= -bound) return false;
    return true;
  }

  // The noise and half step of each sample of a stretch, which depend on
  // the random state alone: eight samples at a time, each lane of the
  // vector eight steps of the generator ahead of the one before it.  noise
  // holds m rounded up to eight.
  SENVOLA_AVX2 void NoiseAhead(int32_t* noise, int32_t m) {
    alignas(32) uint32_t states[8];
    for (uint32_t& state : states) {
      state = random;
      random = NextFeedbackRandom(random);
    }
    __m256i lanes = _mm256_load_si256(reinterpret_cast<const __m256i*>(states));
    const __m256i shapingFactor = _mm256_set1_epi32(static_cast<int32_t>(kShapingFactor));
    const __m256i shapingStep = _mm256_set1_epi32(static_cast<int32_t>(kShapingStep));
    const __m256i feedbackFactor = _mm256_set1_epi32(static_cast<int32_t>(kFeedbackFactor));
    const __m256i feedbackStep = _mm256_set1_epi32(static_cast<int32_t>(kFeedbackStep));
    const __m256i eightFactor = _mm256_set1_epi32(static_cast<int32_t>(kFeedbackJump.factor));
    const __m256i eightStep = _mm256_set1_epi32(static_cast<int32_t>(kFeedbackJump.step));
    const __m256i halfStep = _mm256_set1_epi32(static_cast<int32_t>(half));
    const __m128i shift = _mm_cvtsi32_si128(w);
    for (int32_t i = 0;; i += 8) {
      const __m256i shaping = _mm256_add_epi32(_mm256_mullo_epi32(lanes, shapingFactor), shapingStep);
      const __m256i following = _mm256_add_epi32(_mm256_mullo_epi32(lanes, feedbackFactor), feedbackStep);
      const __m256i sum = _mm256_add_epi32(_mm256_sra_epi32(shaping, shift), _mm256_sra_epi32(following, shift));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(noise + i), _mm256_add_epi32(sum, halfStep));
      if (i + 8 >= m) {
        // The state after the stretch's last sample.
        _mm256_store_si256(reinterpret_cast<__m256i*>(states), following);
        random = states[m - 1 - i];
        return;
      }
      lanes = _mm256_add_epi32(_mm256_mullo_epi32(lanes, eightFactor), eightStep);
    }
  }

  // What the errors already known add to each of the next eight sums:
  // pending[k] belongs to the sum made k samples after the next one.
  void PendingTerms(int32_t pending[8]) const {
    for (int32_t k = 0; k < 8; ++k) {
      int64_t sum = 0;
      for (int32_t q = k + 1; q <= kOrder; ++q) sum += QMul(Coefficient(q), errors[q - k], 28);
      pending[k] = static_cast<int32_t>(sum);
    }
  }

  // The errors of the stretch's last kOrder samples become the lane's
  // history; history[kOrder + i] is the stretch's sample i.
  void KeepErrors(const int32_t* history, int32_t m) {
    for (int32_t q = 1; q <= kOrder; ++q) errors[q] = history[kOrder + m - q];
  }
  void StartHistory(int32_t* history) const {
    for (int32_t q = 1; q <= kOrder; ++q) history[kOrder - q] = errors[q];
  }

  // One sample of a stretch run on vectors: the error's products with the
  // coefficients after the first are added in one step to the sums they
  // belong to, so that only the first coefficient's product lies on the
  // chain from one sample to the next.  The same arithmetic as FastStep:
  // whether v or y left 32 bits is noted in range.
  struct Vector {
    __m256i odd, even;  // coefficients 1,3,5,7 and 2,4,6,8 in the low halves of 64-bit lanes
    __m256i pending;
  };
  SENVOLA_AVX2 static Vector StartVector(const FeedbackLane& lane) {
    int32_t c[9] = {};
    for (int32_t q = 1; q <= kOrder; ++q) c[q] = lane.Coefficient(q);
    int32_t pending[8];
    lane.PendingTerms(pending);
    Vector vector;
    vector.odd = _mm256_setr_epi32(c[1], 0, c[3], 0, c[5], 0, c[7], 0);
    vector.even = _mm256_setr_epi32(c[2], 0, c[4], 0, c[6], 0, c[8], 0);
    vector.pending = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pending));
    return vector;
  }
  SENVOLA_AVX2 int32_t VectorStep(int32_t x, int32_t noise, Vector& vector, int32_t& error, uint64_t& range) {
    const int64_t v = static_cast<int64_t>(x) - l;
    const int64_t y = v + noise;
    range |= OffsetBits(v) | OffsetBits(y);
    const int32_t out = static_cast<int32_t>(y) & mask;
    const int32_t e = static_cast<int32_t>(static_cast<int64_t>(out) - v);
    error = e;
    const uint32_t next = static_cast<uint32_t>(_mm256_cvtsi256_si32(vector.pending));
    l = static_cast<int32_t>(static_cast<uint32_t>(QMul(Coefficient(0), e, 28)) + next);
    // Bits 28-59 of each 64-bit product are its term: low halves of the odd
    // products shifted down, high halves of the even ones shifted up.
    const __m256i spread = _mm256_set1_epi32(e);
    const __m256i odd = _mm256_srli_epi64(_mm256_mul_epi32(spread, vector.odd), 28);
    const __m256i even = _mm256_slli_epi64(_mm256_mul_epi32(spread, vector.even), 4);
    const __m256i terms = _mm256_blend_epi32(odd, even, 0xAA);
    // Each sum moves one place nearer; the last place starts empty.
    const __m256i moved = _mm256_permutevar8x32_epi32(vector.pending, _mm256_setr_epi32(1, 2, 3, 4, 5, 6, 7, 0));
    vector.pending = _mm256_add_epi32(_mm256_blend_epi32(moved, _mm256_setzero_si256(), 0x80), terms);
    return out;
  }

  // Runs a stretch of both lanes on vectors; answers whether it stayed in
  // 32 bits, as a run of FastStep would have.
  SENVOLA_AVX2 static bool VectorStretch(FeedbackLane& a, FeedbackLane& b, int32_t* sa, int32_t* sb, int32_t m) {
    constexpr int32_t kLongest = 256;
    static_assert(kLongest % 8 == 0, "the noise is made eight samples at a time");
    int32_t noiseA[kLongest], noiseB[kLongest];
    int32_t historyA[kOrder + kLongest], historyB[kOrder + kLongest];
    a.NoiseAhead(noiseA, m);
    b.NoiseAhead(noiseB, m);
    a.StartHistory(historyA);
    b.StartHistory(historyB);
    Vector va = StartVector(a), vb = StartVector(b);
    uint64_t range = 0;
    for (int32_t i = 0; i < m; ++i) {
      sa[i] = a.VectorStep(sa[i], noiseA[i], va, historyA[kOrder + i], range);
      sb[i] = b.VectorStep(sb[i], noiseB[i], vb, historyB[kOrder + i], range);
    }
    a.KeepErrors(historyA, m);
    b.KeepErrors(historyB, m);
    return !LeftRange(range);
  }
#endif

  void Store() {
    owner->state_[0] = l;
    for (int32_t q = 1; q <= kOrder; ++q) owner->state_[q] = errors[q];
    owner->random_ = random;
    if (clipped) owner->clip_ = true;
  }
};

template <int32_t kOrder>
void CPOWrDither::FeedbackKernel(const int32_t* input, int32_t* output, int32_t n) {
  FeedbackLane<kOrder, -1> lane(*this);
  for (int32_t i = 0; i < n; ++i) output[i] = lane.Step(input[i]);
  lane.Store();
}

// Two channels in one loop: their chains of dependent steps are independent,
// so the processor overlaps them.
template <int kFixedSet>
void CPOWrDither::FeedbackKernelPair(CPOWrDither& a, int32_t* aSamples, CPOWrDither& b, int32_t* bSamples,
                                     int32_t n) {
  constexpr int32_t kOrder = kFixedOrders[kFixedSet];
  using Lane = FeedbackLane<kOrder, kFixedSet>;
  Lane laneA(a), laneB(b);
  // Stretches are run without saturating; the rare stretch where a value
  // left 32 bits is run again from its start with the saturations.
  constexpr int32_t kStretch = 256;
  int32_t keptA[kStretch], keptB[kStretch];
  for (int32_t done = 0; done < n;) {
    const int32_t m = std::min(kStretch, n - done);
    int32_t* sa = aSamples + done;
    int32_t* sb = bSamples + done;
    std::copy(sa, sa + m, keptA);
    std::copy(sb, sb + m, keptB);
    const Lane startA = laneA, startB = laneB;
    bool inRange;
#if SENVOLA_X86_AVX2
    if (kCpuHasAvx2 && kOrder >= 1 && laneA.ErrorsSmallEnough() && laneB.ErrorsSmallEnough()) {
      inRange = Lane::VectorStretch(laneA, laneB, sa, sb, m);
    } else
#endif
    {
      uint64_t range = 0;
      for (int32_t i = 0; i < m; ++i) {
        sa[i] = laneA.FastStep(sa[i], range);
        sb[i] = laneB.FastStep(sb[i], range);
      }
      inRange = !Lane::LeftRange(range);
    }
    if (!inRange) {
      laneA = startA;
      laneB = startB;
      for (int32_t i = 0; i < m; ++i) {
        sa[i] = laneA.Step(keptA[i]);
        sb[i] = laneB.Step(keptB[i]);
      }
    }
    done += m;
  }
  laneA.Store();
  laneB.Store();
}

void CPOWrDither::ProcessFeedback(const int32_t* input, int32_t* output, int32_t n) {
  switch (std::clamp<int32_t>(order_, 0, 8)) {
    case 0: FeedbackKernel<0>(input, output, n); break;
    case 1: FeedbackKernel<1>(input, output, n); break;
    case 2: FeedbackKernel<2>(input, output, n); break;
    case 3: FeedbackKernel<3>(input, output, n); break;
    case 4: FeedbackKernel<4>(input, output, n); break;
    case 5: FeedbackKernel<5>(input, output, n); break;
    case 6: FeedbackKernel<6>(input, output, n); break;
    case 7: FeedbackKernel<7>(input, output, n); break;
    default: FeedbackKernel<8>(input, output, n); break;
  }
}

void CPOWrDither::ProcessPair(CPOWrDither& a, int32_t* aSamples, CPOWrDither& b, int32_t* bSamples, int32_t n) {
  // Both channels configured alike with one of the known sets: the kernel
  // for that set.  Anything else, one channel after the other.
  int fixed = -1;
  const bool feedback = (a.type_ == 2 || a.type_ == 3) && a.type_ == b.type_;
  for (int set = 0; feedback && set < 4 && fixed < 0; ++set) {
    bool same = a.order_ == kFixedOrders[set] && b.order_ == kFixedOrders[set];
    for (int q = 0; q < 9 && same; ++q) same = a.r_[q] == kFixedSets[set].r[q] && b.r_[q] == kFixedSets[set].r[q];
    if (same) fixed = set;
  }
  switch (fixed) {
    case 0: FeedbackKernelPair<0>(a, aSamples, b, bSamples, n); break;
    case 1: FeedbackKernelPair<1>(a, aSamples, b, bSamples, n); break;
    case 2: FeedbackKernelPair<2>(a, aSamples, b, bSamples, n); break;
    case 3: FeedbackKernelPair<3>(a, aSamples, b, bSamples, n); break;
    default:
      a.Process(aSamples, aSamples, n);
      b.Process(bSamples, bSamples, n);
      break;
  }
}

// The 8-bit variants in double precision; never selected by the output stage.
void CPOWrDither::ProcessEightBit(const int32_t* input, int32_t* output, int32_t n) {
  std::uniform_real_distribution<double> uniform(-0.5, 0.5);
  const FeedbackSet& set = type_ == 5 ? kType2Low : kType3Low;
  double* h = wideState_;
  for (int32_t i = 0; i < n; ++i) {
    const double x = input[i] / kEightBitInputStep;
    double rounded;
    if (type_ == 4) {
      // h[0] s1, h[1] s2, h[2] z
      const double e = uniform(wideRandom_) - h[2];
      rounded = std::round(x + e);
      const double s = e + kShapingLow[2] * h[0] + kShapingLow[3] * h[1];
      double z = kShapingLow[0] * s + kShapingLow[1] * h[0];
      z -= kShapingLow[4] * z * std::fabs(z);
      h[2] = z;
      h[1] = h[0];
      h[0] = s;
      if (rounded > 127.0 || rounded < -128.0) clip_ = true;
    } else {
      // h[0] l, h[1..8] the previous errors
      const double v = x - h[0];
      rounded = std::round(v + uniform(wideRandom_) + uniform(wideRandom_));
      const double e = std::clamp(rounded, -128.0, 127.0) - v;
      double l = set.r[0] * e;
      for (int32_t q = 1; q <= set.order; ++q) l += set.r[q] * h[q];
      for (int32_t q = set.order; q > 1; --q) h[q] = h[q - 1];
      h[1] = e;
      h[0] = l;
    }
    output[i] = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int32_t>(std::clamp(rounded, -128.0, 127.0)))
                                     << 24);
  }
}
