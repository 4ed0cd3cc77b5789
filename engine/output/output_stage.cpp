#include "engine/output/output_stage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/buffer.h"
#include "engine/engine_globals.h"
#include "engine/simd.h"

namespace {

std::atomic<int32_t> gOutputWordLength{0};

// Samples of one piece of dithering; the stage holds its own piece so that
// stages on different threads never share it.
constexpr int32_t kWorkLength = 2048;
constexpr double kDefaultRateHz = 44100.0;

// Not-a-number leaves as silence: converted as it is it would become the
// most negative integer, a full-scale click. Infinities are limited to full
// scale like any other overload.
float NumberOrSilence(float x) { return std::isnan(x) ? 0.0f : x; }

#if defined(__SSE2__)
// NumberOrSilence for four samples: only a NaN is unordered with itself.
__m128 NumberOrSilence(__m128 x) { return _mm_and_ps(_mm_cmpord_ps(x, x), x); }
#endif

#if SENVOLA_X86_AVX2
SENVOLA_AVX2 __m256 NumberOrSilence(__m256 x) { return _mm256_and_ps(_mm256_cmp_ps(x, x, _CMP_ORD_Q), x); }
#endif

// Full scale of the 32-bit intermediate: 1.0 and above give the largest
// integer, -1.0 the smallest.
int32_t ToInt32(float limited) {
  const double scaled = static_cast<double>(limited) * 2147483648.0;
  if (scaled >= 2147483647.0) return 2147483647;
  return static_cast<int32_t>(scaled);
}

// n floats limited to [-1, 1] and made integers as ToInt32 makes them.
// Times 2^31 a float stays exact, and only 1.0 reaches 2^31, the one
// product the truncating conversion cannot give: it gives INT32_MIN there,
// whose complement is the largest integer.  A NaN becomes 0 first.
void ToInt32Limited(const float* in, int32_t* out, int32_t n) {
  int32_t i = 0;
#if defined(__SSE2__)
  const __m128 minus = _mm_set1_ps(-1.0f), plus = _mm_set1_ps(1.0f), scale = _mm_set1_ps(2147483648.0f);
  for (; i + 4 <= n; i += 4) {
    const __m128 limited = _mm_min_ps(plus, _mm_max_ps(minus, NumberOrSilence(_mm_loadu_ps(in + i))));
    const __m128i whole = _mm_cvttps_epi32(_mm_mul_ps(limited, scale));
    const __m128i top = _mm_castps_si128(_mm_cmpge_ps(limited, plus));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_xor_si128(whole, top));
  }
#endif
  for (; i < n; ++i) out[i] = ToInt32(std::clamp(NumberOrSilence(in[i]), -1.0f, 1.0f));
}

// Writes n integers (full scale 2^31) as the top bits of an integer sample
// type; one loop per type so that the type is not looked at per sample.
void WriteIntegers(void* data, int32_t type, int32_t stride, const int32_t* values, int32_t n) {
  switch (type) {
    case kSampleInt8: {
      auto* p = static_cast<int8_t*>(data);
      for (int32_t i = 0; i < n; ++i) p[i * stride] = static_cast<int8_t>(values[i] >> 24);
      break;
    }
    case kSampleInt16: {
      auto* p = static_cast<int16_t*>(data);
      for (int32_t i = 0; i < n; ++i) p[i * stride] = static_cast<int16_t>(values[i] >> 16);
      break;
    }
    case kSampleInt24: {
      auto* p = static_cast<uint8_t*>(data);
      for (int32_t i = 0; i < n; ++i) {
        uint8_t* q = p + static_cast<ptrdiff_t>(i) * stride * 3;
        const uint32_t bits = static_cast<uint32_t>(values[i]) >> 8;
        q[0] = static_cast<uint8_t>(bits);
        q[1] = static_cast<uint8_t>(bits >> 8);
        q[2] = static_cast<uint8_t>(bits >> 16);
      }
      break;
    }
    case kSampleInt32: {
      auto* p = static_cast<int32_t*>(data);
      for (int32_t i = 0; i < n; ++i) p[i * stride] = values[i];
      break;
    }
    case kSampleFloat32: {
      auto* p = static_cast<float*>(data);
      for (int32_t i = 0; i < n; ++i) p[i * stride] = static_cast<float>(values[i] * (1.0 / 2147483648.0));
      break;
    }
    default:
      break;
  }
}

// The smallest and largest of n samples, folded into lo and hi; samples
// that are not a number change neither, as with std::min and std::max.
void TrackRange(const float* in, int32_t n, float& lo, float& hi) {
  if (n <= 0) return;
  int32_t i = 0;
#if defined(__SSE2__)
  // minps(x, m) is x < m ? x : m, exactly std::min(m, x); likewise maxps.
  __m128 low0 = _mm_set1_ps(lo), low1 = low0, high0 = _mm_set1_ps(hi), high1 = high0;
  for (; i + 8 <= n; i += 8) {
    const __m128 a = _mm_loadu_ps(in + i), b = _mm_loadu_ps(in + i + 4);
    low0 = _mm_min_ps(a, low0);
    low1 = _mm_min_ps(b, low1);
    high0 = _mm_max_ps(a, high0);
    high1 = _mm_max_ps(b, high1);
  }
  alignas(16) float lows[8], highs[8];
  _mm_store_ps(lows, low0);
  _mm_store_ps(lows + 4, low1);
  _mm_store_ps(highs, high0);
  _mm_store_ps(highs + 4, high1);
  for (int32_t j = 0; j < 8; ++j) {
    lo = std::min(lo, lows[j]);
    hi = std::max(hi, highs[j]);
  }
#endif
  for (; i < n; ++i) {
    lo = std::min(lo, in[i]);
    hi = std::max(hi, in[i]);
  }
}

// std::clamp(x, -1, 1) for n samples, after NumberOrSilence.
void LimitFloats(const float* in, int32_t n, float* out, int32_t stride) {
  int32_t i = 0;
#if defined(__SSE2__)
  // maxps and minps answer their second operand when one is not a number.
  const __m128 minus = _mm_set1_ps(-1.0f), plus = _mm_set1_ps(1.0f);
  for (; i + 4 <= n; i += 4) {
    const __m128 x = _mm_min_ps(plus, _mm_max_ps(minus, NumberOrSilence(_mm_loadu_ps(in + i))));
    if (stride == 1) {
      _mm_storeu_ps(out + i, x);
    } else {
      alignas(16) float limited[4];
      _mm_store_ps(limited, x);
      for (int32_t j = 0; j < 4; ++j) out[(i + j) * stride] = limited[j];
    }
  }
#endif
  for (; i < n; ++i) out[i * stride] = std::clamp(NumberOrSilence(in[i]), -1.0f, 1.0f);
}

#if SENVOLA_X86_AVX2
// LimitFloatPair eight frames at a time where the processor has AVX2, with
// the same operations per sample; answers the frames done. The extremes come
// out the same however many lanes fold them: minps and maxps take a sample
// only when it is strictly beyond what they hold, never a not-a-number, so
// from the stage's starting zeros only one value (the smallest, the largest)
// can end up held.
SENVOLA_AVX2 int32_t LimitFloatPairAvx2(const float* left, const float* right, int32_t n, float* frames, float& lo,
                                        float& hi) {
  if (n < 8) return 0;
  const __m256 minus = _mm256_set1_ps(-1.0f), plus = _mm256_set1_ps(1.0f);
  __m256 low = _mm256_set1_ps(lo), high = _mm256_set1_ps(hi);
  int32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256 x = NumberOrSilence(_mm256_loadu_ps(left + i)), y = NumberOrSilence(_mm256_loadu_ps(right + i));
    low = _mm256_min_ps(y, _mm256_min_ps(x, low));
    high = _mm256_max_ps(y, _mm256_max_ps(x, high));
    const __m256 l = _mm256_min_ps(plus, _mm256_max_ps(minus, x));
    const __m256 r = _mm256_min_ps(plus, _mm256_max_ps(minus, y));
    // The unpacks work in halves: frames 0, 1, 4, 5 and 2, 3, 6, 7.
    const __m256 a = _mm256_unpacklo_ps(l, r), b = _mm256_unpackhi_ps(l, r);
    _mm256_storeu_ps(frames + 2 * i, _mm256_permute2f128_ps(a, b, 0x20));
    _mm256_storeu_ps(frames + 2 * i + 8, _mm256_permute2f128_ps(a, b, 0x31));
  }
  alignas(32) float lows[8], highs[8];
  _mm256_store_ps(lows, low);
  _mm256_store_ps(highs, high);
  float least = lo, most = hi;
  for (int32_t j = 0; j < 8; ++j) {
    least = std::min(least, lows[j]);
    most = std::max(most, highs[j]);
  }
  lo = least;
  hi = most;
  return i;
}
#endif

// Both channels limited to full scale into side-by-side frames, their
// extremes folded into lo and hi: TrackRange and LimitFloats for a pair.
void LimitFloatPair(const float* left, const float* right, int32_t n, float* frames, float& lo, float& hi) {
  int32_t i = 0;
#if SENVOLA_X86_AVX2
  if (kCpuHasAvx2) {
    const int32_t done = LimitFloatPairAvx2(left, right, n, frames, lo, hi);
    left += done;
    right += done;
    frames += 2 * done;
    n -= done;
  }
#endif
#if defined(__SSE2__)
  // Lanes that take no frame would only give back lo and hi.
  if (n >= 4) {
    const __m128 minus = _mm_set1_ps(-1.0f), plus = _mm_set1_ps(1.0f);
    __m128 low = _mm_set1_ps(lo), high = _mm_set1_ps(hi);
    for (; i + 4 <= n; i += 4) {
      const __m128 x = NumberOrSilence(_mm_loadu_ps(left + i)), y = NumberOrSilence(_mm_loadu_ps(right + i));
      // As in TrackRange: minps(x, m) is std::min(m, x), likewise maxps.
      low = _mm_min_ps(y, _mm_min_ps(x, low));
      high = _mm_max_ps(y, _mm_max_ps(x, high));
      const __m128 l = _mm_min_ps(plus, _mm_max_ps(minus, x));
      const __m128 r = _mm_min_ps(plus, _mm_max_ps(minus, y));
      _mm_storeu_ps(frames + 2 * i, _mm_unpacklo_ps(l, r));
      _mm_storeu_ps(frames + 2 * i + 4, _mm_unpackhi_ps(l, r));
    }
    alignas(16) float lows[4], highs[4];
    _mm_store_ps(lows, low);
    _mm_store_ps(highs, high);
    for (int32_t j = 0; j < 4; ++j) {
      lo = std::min(lo, lows[j]);
      hi = std::max(hi, highs[j]);
    }
  }
#endif
  TrackRange(left + i, n - i, lo, hi);
  TrackRange(right + i, n - i, lo, hi);
  for (; i < n; ++i) {
    frames[2 * i] = std::clamp(NumberOrSilence(left[i]), -1.0f, 1.0f);
    frames[2 * i + 1] = std::clamp(NumberOrSilence(right[i]), -1.0f, 1.0f);
  }
}

// Dithered integers of both channels as side-by-side float frames: the
// integer times 2^-31, rounded to float once, as WriteIntegers does.
void WriteFloatPair(const int32_t* left, const int32_t* right, int32_t n, float* frames) {
  int32_t i = 0;
#if defined(__SSE2__)
  // Converting first and scaling after rounds the same: the scale is a power of two.
  const __m128 scale = _mm_set1_ps(1.0f / 2147483648.0f);
  for (; i + 4 <= n; i += 4) {
    const __m128 l = _mm_mul_ps(_mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(left + i))), scale);
    const __m128 r = _mm_mul_ps(_mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(right + i))), scale);
    _mm_storeu_ps(frames + 2 * i, _mm_unpacklo_ps(l, r));
    _mm_storeu_ps(frames + 2 * i + 4, _mm_unpackhi_ps(l, r));
  }
#endif
  for (; i < n; ++i) {
    frames[2 * i] = static_cast<float>(left[i] * (1.0 / 2147483648.0));
    frames[2 * i + 1] = static_cast<float>(right[i] * (1.0 / 2147483648.0));
  }
}

bool HoldsSamples(int32_t type) { return type >= kSampleInt8 && type <= kSampleFloat64; }

int32_t RenderBlockSize() { return EngineGlobals().sliceLength.load(std::memory_order_relaxed); }

double EngineRateHz() {
  const int32_t rate = EngineGlobals().engineSampleRate.load(std::memory_order_relaxed);
  return rate > 0 ? rate : kDefaultRateHz;
}

}  // namespace

void SetOutputWordLength(int32_t bits) {
  gOutputWordLength.store(bits == 0 || bits == 8 || bits == 16 || bits == 24 ? bits : 0);
}

int32_t OutputWordLength() { return gOutputWordLength.load(std::memory_order_relaxed); }

namespace {

// One sample every `step` bytes. The size is known here, so each sample is
// a single store rather than a call: a silent channel of a bounce is cleared
// this way block after block.
template <int32_t Bytes>
void ClearEvery(uint8_t* p, int32_t count, ptrdiff_t step) {
  for (int32_t i = 0; i < count; ++i) std::memset(p + static_cast<ptrdiff_t>(i) * step, 0, Bytes);
}

}  // namespace

void ClearSampleBuffer(CZEPTBuffer* buffer, int32_t count) {
  if (!buffer || !buffer->view.data || !HoldsSamples(buffer->view.type)) return;
  const int32_t bytes = SampleTypeBytes(buffer->view.type);
  auto* p = static_cast<uint8_t*>(buffer->view.data);
  const int32_t stride = std::max<int32_t>(buffer->view.stride, 1);
  if (stride == 1) {
    std::memset(p, 0, static_cast<size_t>(count) * bytes);
    return;
  }
  const ptrdiff_t step = static_cast<ptrdiff_t>(stride) * bytes;
  switch (bytes) {
    case 1: ClearEvery<1>(p, count, step); break;
    case 2: ClearEvery<2>(p, count, step); break;
    case 3: ClearEvery<3>(p, count, step); break;
    case 4: ClearEvery<4>(p, count, step); break;
    case 8: ClearEvery<8>(p, count, step); break;
    default:
      for (int32_t i = 0; i < count; ++i) std::memset(p + static_cast<ptrdiff_t>(i) * step, 0, bytes);
  }
}

CZEPTOutputStage::CZEPTOutputStage(int32_t channels)
    : CZEPTProcessor(channels, channels), channels_(channels) {
  // Made here rather than on the first dithered block: the render thread
  // must not allocate.
  dithers_ = std::make_unique<std::unique_ptr<CPOWrDither>[]>(channels);
  for (int32_t c = 0; c < channels; ++c) dithers_[c] = std::make_unique<CPOWrDither>(c);
  // Room for one piece of each of two channels dithered together.
  work_ = std::make_unique<int32_t[]>(2 * kWorkLength);
}

CZEPTOutputStage::~CZEPTOutputStage() = default;

void CZEPTOutputStage::SetDitherMode(int32_t mode) { ditherMode_.store(mode >= 0 && mode <= 3 ? mode : 0); }

float CZEPTOutputStage::TakePeak() { return peak_.exchange(0.0f); }

void CZEPTOutputStage::Reconfigure(int32_t outputType) {
  const int32_t mode = DitherMode();
  int32_t wordLength = 0;
  if (outputType >= kSampleInt8 && outputType <= kSampleInt24) wordLength = outputType * 8;
  if (outputType == kSampleFloat32) wordLength = OutputWordLength();
  int32_t effective = 0;
  if (outputType >= kSampleInt8 && outputType <= kSampleInt24) effective = mode;
  if (outputType == kSampleFloat32 && wordLength != 0) effective = mode;
  configuredType_ = effective;
  configuredGlobalWordLength_ = OutputWordLength();
  configuredSampleType_ = outputType;
  configuredWordLength_ = effective > 0 ? wordLength : 0;
  for (int32_t c = 0; c < channels_; ++c) {
    if (effective > 0) dithers_[c]->Configure(wordLength, effective, EngineRateHz());
    dithers_[c]->Reset();
  }
}

void CZEPTOutputStage::ConvertFloat(int32_t channel, const float* in, CZEPTBuffer* out, int32_t n, float& lo,
                                    float& hi) {
  const int32_t type = out->view.type;
  const int32_t stride = std::max<int32_t>(out->view.stride, 1);
  void* data = out->view.data;
  float low = lo, high = hi;
  TrackRange(in, n, low, high);
  int32_t* work = work_.get();
  if (configuredWordLength_ > 0) {
    CPOWrDither& dither = *dithers_[channel];
    for (int32_t done = 0; done < n;) {
      const int32_t piece = std::min(kWorkLength, n - done);
      ToInt32Limited(in + done, work, piece);
      dither.Process(work, work, piece);
      WriteIntegers(static_cast<uint8_t*>(data) + static_cast<ptrdiff_t>(done) * stride * SampleTypeBytes(type), type,
                    stride, work, piece);
      if (dither.TakeClipFlag()) high = std::max(high, 1.01f);
      done += piece;
    }
  } else if (type == kSampleFloat32) {
    LimitFloats(in, n, static_cast<float*>(data), stride);
  } else if (type == kSampleFloat64) {
    auto* p = static_cast<double*>(data);
    for (int32_t i = 0; i < n; ++i) p[i * stride] = std::clamp(NumberOrSilence(in[i]), -1.0f, 1.0f);
  } else {
    for (int32_t done = 0; done < n;) {
      const int32_t piece = std::min(kWorkLength, n - done);
      ToInt32Limited(in + done, work, piece);
      WriteIntegers(static_cast<uint8_t*>(data) + static_cast<ptrdiff_t>(done) * stride * SampleTypeBytes(type), type,
                    stride, work, piece);
      done += piece;
    }
  }
  lo = low;
  hi = high;
}

// Two float channels into outputs of one type, handled together: dithered,
// both go through the dither in one loop; undithered into side-by-side float
// frames, both are limited and interleaved in one pass.  Answers false,
// having changed nothing but the configuration, for anything else.
bool CZEPTOutputStage::ProcessPair(CZEPTBuffer** inputs, CZEPTBuffer** outputs, int32_t block, float& lo,
                                           float& hi) {
  if (channels_ != 2 || !inputs || !outputs) return false;
  int32_t n[2];
  for (int32_t c = 0; c < 2; ++c) {
    const CZEPTBuffer* out = outputs[c];
    const CZEPTBuffer* in = inputs[c];
    if (!out || out->view.type == kBufferGraphOutput || !out->view.data) return false;
    if (!in || !in->view.data || in->view.type != kSampleFloat32 || in->view.stride != 1) return false;
    n[c] = std::max<int32_t>(0, std::min({in->view.frames, out->view.frames, block}));
  }
  const int32_t outType = outputs[0]->view.type;
  if (outputs[1]->view.type != outType || n[0] != n[1]) return false;
  if (DitherMode() != configuredType_ || outType != configuredSampleType_ ||
      OutputWordLength() != configuredGlobalWordLength_)
    Reconfigure(outType);
  const float* in[2] = {static_cast<const float*>(inputs[0]->view.data),
                        static_cast<const float*>(inputs[1]->view.data)};
  // Float frames, left and right side by side, as a bounce renders them.
  auto* interleaved = static_cast<float*>(outputs[0]->view.data);
  const bool sideBySide = outType == kSampleFloat32 && outputs[0]->view.stride == 2 &&
                          outputs[1]->view.stride == 2 && outputs[1]->view.data == interleaved + 1;
  if (configuredWordLength_ <= 0) {
    if (!sideBySide) return false;
    LimitFloatPair(in[0], in[1], n[0], interleaved, lo, hi);
    return true;
  }
  float low = lo, high = hi;
  TrackRange(in[0], n[0], low, high);
  TrackRange(in[1], n[1], low, high);
  int32_t* work[2] = {work_.get(), work_.get() + kWorkLength};
  const int32_t bytes = SampleTypeBytes(outType);
  for (int32_t done = 0; done < n[0];) {
    const int32_t piece = std::min(kWorkLength, n[0] - done);
    for (int32_t c = 0; c < 2; ++c)
      ToInt32Limited(in[c] + done, work[c], piece);
    CPOWrDither::ProcessPair(*dithers_[0], work[0], *dithers_[1], work[1], piece);
    for (int32_t c = 0; c < 2; ++c) {
      const int32_t stride = std::max<int32_t>(outputs[c]->view.stride, 1);
      if (!sideBySide)
        WriteIntegers(static_cast<uint8_t*>(outputs[c]->view.data) + static_cast<ptrdiff_t>(done) * stride * bytes,
                      outType, stride, work[c], piece);
      if (dithers_[c]->TakeClipFlag()) high = std::max(high, 1.01f);
    }
    if (sideBySide) WriteFloatPair(work[0], work[1], piece, interleaved + 2 * static_cast<ptrdiff_t>(done));
    done += piece;
  }
  lo = low;
  hi = high;
  return true;
}

bool CZEPTOutputStage::ClearSilentPair(CZEPTBuffer** inputs, CZEPTBuffer** outputs, int32_t block) const {
  if (keep_ || channels_ != 2 || !outputs || !outputs[0] || !outputs[1]) return false;
  for (int32_t c = 0; c < 2; ++c) {
    if (inputs && inputs[c] && inputs[c]->view.data) return false;
    const SSampleView& out = outputs[c]->view;
    if (out.type == kBufferGraphOutput || !out.data || !HoldsSamples(out.type) || out.stride != 2) return false;
  }
  const SSampleView& left = outputs[0]->view;
  const SSampleView& right = outputs[1]->view;
  const int32_t bytes = SampleTypeBytes(left.type);
  if (right.type != left.type || right.frames != left.frames ||
      static_cast<uint8_t*>(right.data) != static_cast<uint8_t*>(left.data) + bytes)
    return false;
  const int32_t frames = std::max<int32_t>(0, std::min(left.frames, block));
  std::memset(left.data, 0, static_cast<size_t>(frames) * 2 * bytes);
  return true;
}

void CZEPTOutputStage::Process(CZEPTBuffer** inputs, CZEPTBuffer** outputs) {
  float lo = 0.0f, hi = 0.0f;
  const int32_t block = RenderBlockSize();
  if (ProcessPair(inputs, outputs, block, lo, hi) || ClearSilentPair(inputs, outputs, block)) {
    StorePeak(lo, hi);
    return;
  }
  for (int32_t c = 0; c < channels_; ++c) {
    CZEPTBuffer* out = outputs ? outputs[c] : nullptr;
    if (!out || out->view.type == kBufferGraphOutput || !out->view.data) continue;
    CZEPTBuffer* in = inputs ? inputs[c] : nullptr;
    if (!in || !in->view.data) {
      if (!keep_) ClearSampleBuffer(out, std::min(out->view.frames, block));
      continue;
    }
    const int32_t n = std::max<int32_t>(0, std::min({in->view.frames, out->view.frames, block}));
    const int32_t outType = out->view.type;
    if (in->view.type == kSampleFloat32 && in->view.stride == 1) {
      // A changed word length counts too, so that float output stops being
      // dithered once a bounce has ended.
      if (DitherMode() != configuredType_ || outType != configuredSampleType_ ||
          OutputWordLength() != configuredGlobalWordLength_)
        Reconfigure(outType);
      ConvertFloat(c, static_cast<const float*>(in->view.data), out, n, lo, hi);
    } else if (in->view.type == kSampleInt16 && outType == kSampleFloat32) {
      const auto* src = static_cast<const int16_t*>(in->view.data);
      auto* dst = static_cast<float*>(out->view.data);
      const int32_t inStride = std::max<int32_t>(in->view.stride, 1), outStride = std::max<int32_t>(out->view.stride, 1);
      for (int32_t i = 0; i < n; ++i)
        dst[i * outStride] = static_cast<float>(src[i * inStride] * 32769.0 * (1.0 / 1073741824.0));
    } else if (in->view.type == kSampleFloat32 && outType == kSampleFloat32) {
      const auto* src = static_cast<const float*>(in->view.data);
      auto* dst = static_cast<float*>(out->view.data);
      const int32_t outStride = std::max<int32_t>(out->view.stride, 1);
      for (int32_t i = 0; i < n; ++i) dst[i * outStride] = NumberOrSilence(src[i * in->view.stride]);
    }
  }
  StorePeak(lo, hi);
}

void CZEPTOutputStage::StorePeak(float lo, float hi) {
  const float blockPeak = std::max(hi, -lo);
  float stored = peak_.load(std::memory_order_relaxed);
  while (blockPeak > stored && !peak_.compare_exchange_weak(stored, blockPeak)) {
  }
}
