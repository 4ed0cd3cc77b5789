#pragma once
// Reduces 32-bit samples (full scale 2^31) of one channel to a shorter word
// length with one of the POW-r noise-shaping dithers.

#include <cstdint>
#include <random>

class CPOWrDither {
 public:
  // Configuration results.
  enum { kConfigured = 0, kBadWordLength = 1, kBadType = 2, kBadRate = 3 };

  // The seed restarts the random state on every reset; outputs take their
  // channel index so that channels get different noise.
  explicit CPOWrDither(int32_t seed);
  virtual ~CPOWrDither() = default;

  // Word length 8-24, type 1-6, rate 44000-98000 Hz; anything else is refused
  // with its result code and leaves the configuration as it was.
  int Configure(int32_t wordLength, int32_t type, double rateHz);
  void Reset();
  // Dithers n samples; input and output may be the same array.
  void Process(const int32_t* input, int32_t* output, int32_t n);
  // Dithers n samples of each of two channels in place, the same as Process
  // on each, but faster.
  static void ProcessPair(CPOWrDither& a, int32_t* aSamples, CPOWrDither& b, int32_t* bSamples, int32_t n);
  // Whether a sum had to be saturated since the last call; clears the flag.
  bool TakeClipFlag();

  int32_t Type() const { return type_; }
  int32_t WordLength() const { return wordLength_; }
  int32_t Mask() const { return mask_; }
  int32_t HalfStep() const { return halfStep_; }
  int32_t Order() const { return order_; }
  // Q29 noise-shaping coefficients of type 1, Q28 feedback coefficients of
  // types 2 and 3.
  int32_t ShapingCoefficient(int i) const { return k_[i]; }
  int32_t FeedbackCoefficient(int i) const { return r_[i]; }

 private:
  void ProcessShaped(const int32_t* input, int32_t* output, int32_t n);
  void ProcessFeedback(const int32_t* input, int32_t* output, int32_t n);
  void ProcessEightBit(const int32_t* input, int32_t* output, int32_t n);
  template <int32_t kOrder, int kFixedSet>
  struct FeedbackLane;
  template <int32_t kOrder>
  void FeedbackKernel(const int32_t* input, int32_t* output, int32_t n);
  template <int kFixedSet>
  static void FeedbackKernelPair(CPOWrDither& a, int32_t* aSamples, CPOWrDither& b, int32_t* bSamples, int32_t n);
  // Saturates to 32 bits, noting a clip in a flag the caller keeps in a
  // register for the whole block.
  static int32_t SaturateNoting(int64_t value, bool& clipped) {
    const int64_t limited = value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value;
    clipped |= limited != value;
    return static_cast<int32_t>(limited);
  }

  int32_t seed_;
  int32_t mask_ = -1;
  int32_t type_ = 1;
  int32_t wordLength_ = 0;
  int32_t shift_ = 0;
  int32_t halfStep_ = 0;
  int32_t k_[5] = {};
  int32_t order_ = 0;
  int32_t r_[9] = {};
  int32_t state_[9] = {};
  double wideState_[9] = {};  // the 8-bit variants work in double precision
  uint32_t random_ = 0;
  std::minstd_rand wideRandom_;
  bool clip_ = false;
};
