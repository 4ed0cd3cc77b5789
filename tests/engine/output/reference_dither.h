#pragma once
// The POW-r dithers written out sample by sample from their definition, in
// the plainest form: the reference the engine's fast kernels must match bit
// for bit.  Low coefficient sets only (rates below 60000 Hz).

#include <algorithm>
#include <cstdint>
#include <vector>

namespace reference {

class Dither {
 public:
  // Type 1-3, word length 8-24, seeded like the engine's: with the channel.
  Dither(int32_t type, int32_t wordLength, int32_t seed)
      : type_(type), w_(wordLength), random_(static_cast<uint32_t>(seed)) {
    static const double kShaping[5] = {1.564645, 0.7301, -0.411287, -0.25, 0.0233};
    static const double kType2[5] = {1.45, -1.25, 0.67, -0.2, 0.06};
    static const double kType3[9] = {2.202739, -3.209792, 3.970114, -4.403745, 3.667517,
                                     -2.65633, 1.644083, -0.767123, 0.117737};
    if (type == 1)
      for (int i = 0; i < 5; ++i) k_[i] = static_cast<int32_t>(kShaping[i] * 536870911.0);
    const double* r = type == 2 ? kType2 : kType3;
    order_ = type == 2 ? 4 : 8;
    for (int i = 0; i <= order_; ++i) r_[i] = static_cast<int32_t>(r[i] * 268435455.0);
    mask_ = static_cast<int32_t>(0xFFFFFFFFu << (32 - w_));
    half_ = (1 << 30) >> (w_ - 1);
  }

  // Dithers one block; the engine keeps its type-1 state in 32 bits between
  // blocks, so the state is saturated at the end of each block.
  std::vector<int32_t> Block(const std::vector<int32_t>& in) {
    std::vector<int32_t> out(in.size());
    for (size_t i = 0; i < in.size(); ++i) out[i] = type_ == 1 ? Shaped(in[i]) : Feedback(in[i]);
    if (type_ == 1) {
      s1_ = Saturate(s1_);
      s2_ = Saturate(s2_);
      z_ = Saturate(z_);
    }
    return out;
  }

  bool clipped = false;

 private:
  int64_t Saturate(int64_t v) {
    if (v > INT32_MAX || v < INT32_MIN) clipped = true;
    return std::clamp<int64_t>(v, INT32_MIN, INT32_MAX);
  }
  int64_t Noise(uint32_t r) const { return static_cast<int32_t>(r) >> w_; }

  int32_t Shaped(int32_t x) {
    random_ = random_ * 1664525u + 32767u;
    const int64_t e = Noise(random_) - z_;
    const int32_t out = static_cast<int32_t>(Saturate(x + e + half_)) & mask_;
    const int64_t s = e + ((k_[2] * s1_) >> 29) + ((k_[3] * s2_) >> 29);
    z_ = ((k_[0] * s) >> 29) + ((k_[1] * s1_) >> 29);
    const int64_t cubic = (z_ * (z_ < 0 ? -z_ : z_)) >> (32 - w_);
    z_ -= (k_[4] * cubic) >> 29;
    s2_ = s1_;
    s1_ = s;
    return out;
  }

  int32_t Feedback(int32_t x) {
    const int64_t v = Saturate(static_cast<int64_t>(x) - l_);
    const int64_t noise = Noise(random_ * 1664525u + 32767u) + Noise(random_ * 389569705u - 1293051406u);
    random_ = random_ * 389569705u - 1293051406u;
    const int32_t out = static_cast<int32_t>(Saturate(v + noise + half_)) & mask_;
    const int64_t e = out - v;
    int64_t l = (r_[0] * e) >> 28;
    for (int q = 1; q <= order_; ++q) l += (r_[q] * static_cast<int64_t>(errors_[q])) >> 28;
    for (int q = order_; q > 1; --q) errors_[q] = errors_[q - 1];
    errors_[1] = static_cast<int32_t>(Saturate(e));
    l_ = static_cast<int32_t>(Saturate(l));
    return out;
  }

  int32_t type_, w_, order_ = 0, mask_ = 0, half_ = 0;
  uint32_t random_;
  int64_t k_[5] = {};
  int64_t r_[9] = {};
  int64_t s1_ = 0, s2_ = 0, z_ = 0;
  int32_t l_ = 0;
  int32_t errors_[9] = {};
};

// The output stage's float-to-integer step: limited to full scale, times
// 2^31, truncated, 1.0 giving the largest integer.
inline int32_t ToFullScale(float x) {
  const double scaled = static_cast<double>(std::clamp(x, -1.0f, 1.0f)) * 2147483648.0;
  return scaled >= 2147483647.0 ? INT32_MAX : static_cast<int32_t>(scaled);
}

}  // namespace reference
