#include "platform/accelerate/real_fft.h"

#include <fftw3.h>

#include <array>
#include <mutex>

#include "platform/accelerate/vector_ops.h"

namespace platform::accelerate {

namespace {

// The FFTW planner keeps global state (what it has learnt by measuring
// included, which every later plan of the process may reuse) and is not
// safe to call from two threads: every plan is made under this one lock,
// always off the audio path. Running a plan on arrays of one's own is safe
// from any thread, so every object below runs the shared plans that way.
std::mutex& PlannerLock() {
  static std::mutex lock;
  return lock;
}

enum Direction { kForward, kInverse, kDirections };

// The plans of the process, one per size, direction and rigour, made the
// first time an object asks for them and kept until the process ends: an
// effect started a second time, or twice in one chain, plans nothing.
// Held under PlannerLock.
struct PlanCache {
  std::array<std::array<std::array<fftwf_plan, RealFft::kMaxLog2n + 1>, kDirections>, 2> plans{};
  std::size_t count = 0;
};

PlanCache& Cache() {
  // Never destroyed: objects that outlive static destruction may still run.
  static PlanCache* cache = new PlanCache;
  return *cache;
}

// The plan for 2^log2n in that direction; null when FFTW cannot make one.
// Planned on arrays of the cache's own, laid out as every object's
// buffers are (FFTW's own allocation, out of place), so that any object may
// run it on its own; measuring writes over them, never over a caller's.
fftwf_plan SharedPlan(unsigned log2n, Direction direction, bool measured) {
  fftwf_plan& plan = Cache().plans[measured][direction][log2n];
  if (plan) return plan;
  const int size = 1 << log2n;
  float* signal = fftwf_alloc_real(std::size_t(size));
  fftwf_complex* spectrum = fftwf_alloc_complex(std::size_t(size) / 2 + 1);
  if (signal && spectrum) {
    const unsigned flags = measured ? FFTW_MEASURE : FFTW_ESTIMATE;
    plan = direction == kForward ? fftwf_plan_dft_r2c_1d(size, signal, spectrum, flags)
                                 : fftwf_plan_dft_c2r_1d(size, spectrum, signal, flags);
    if (plan) ++Cache().count;
  }
  fftwf_free(signal);
  fftwf_free(spectrum);
  return plan;
}

}  // namespace

struct RealFft::Plans {
  unsigned maxLog2n = 0;
  float* signal = nullptr;          // 2^maxLog2n floats
  fftwf_complex* spectrum = nullptr;  // 2^(maxLog2n-1) + 1 bins
  // Shared with every other object of the process (see PlanCache).
  std::array<fftwf_plan, kMaxLog2n + 1> forward{};
  std::array<fftwf_plan, kMaxLog2n + 1> inverse{};

  ~Plans() {
    fftwf_free(signal);
    fftwf_free(spectrum);
  }

  void RunForward(unsigned log2n) { fftwf_execute_dft_r2c(forward[log2n], signal, spectrum); }
  void RunInverse(unsigned log2n) { fftwf_execute_dft_c2r(inverse[log2n], spectrum, signal); }
};

RealFft::RealFft() = default;
RealFft::~RealFft() = default;

bool RealFft::Setup(unsigned maxLog2n, Planning planning) {
  plans_.reset();
  if (maxLog2n == 0 || maxLog2n > kMaxLog2n) return false;
  auto plans = std::make_unique<Plans>();
  const std::size_t n = std::size_t{1} << maxLog2n;
  plans->maxLog2n = maxLog2n;
  plans->signal = fftwf_alloc_real(n);
  plans->spectrum = fftwf_alloc_complex(n / 2 + 1);
  if (!plans->signal || !plans->spectrum) return false;
  {
    std::lock_guard<std::mutex> guard(PlannerLock());
    for (unsigned log2n = 1; log2n <= maxLog2n; ++log2n) {
      const bool measured = planning == Planning::kMeasuredLargest && log2n == maxLog2n;
      plans->forward[log2n] = SharedPlan(log2n, kForward, measured);
      plans->inverse[log2n] = SharedPlan(log2n, kInverse, measured);
      if (!plans->forward[log2n] || !plans->inverse[log2n]) return false;
    }
  }
  plans_ = std::move(plans);
  return true;
}

std::size_t RealFft::SharedPlanCount() {
  std::lock_guard<std::mutex> guard(PlannerLock());
  return Cache().count;
}

bool RealFft::IsReady() const { return plans_ != nullptr; }

unsigned RealFft::MaxLog2n() const { return plans_ ? plans_->maxLog2n : 0; }

bool RealFft::Forward(const SplitComplex& in, const SplitComplex& out, unsigned log2n) {
  if (!plans_ || log2n == 0 || log2n > plans_->maxLog2n) return false;
  const std::size_t half = std::size_t{1} << (log2n - 1);
  SplitToInterleaved(in, plans_->signal, half);
  TransformSignal(out, log2n);
  return true;
}

bool RealFft::ForwardSamples(const float* samples, const SplitComplex& out, unsigned log2n) {
  if (!plans_ || log2n == 0 || log2n > plans_->maxLog2n) return false;
  Copy(samples, plans_->signal, std::size_t{1} << log2n);
  TransformSignal(out, log2n);
  return true;
}

// Transforms the signal buffer into the packed half spectrum `out`.
void RealFft::TransformSignal(const SplitComplex& out, unsigned log2n) {
  const std::size_t half = std::size_t{1} << (log2n - 1);
  plans_->RunForward(log2n);
  const fftwf_complex* bins = plans_->spectrum;
  // Doubling is exact, so splitting first and scaling after gives the same
  // values as scaling each bin on its way out.
  InterleavedToSplit(&bins[0][0], out, half);
  out.imagp[0] = bins[half][0];
  ScalarMultiply(out.realp, 2.0f, out.realp, half);
  ScalarMultiply(out.imagp, 2.0f, out.imagp, half);
}

bool RealFft::Inverse(const SplitComplex& in, const SplitComplex& out, unsigned log2n) {
  if (!plans_ || log2n == 0 || log2n > plans_->maxLog2n) return false;
  TransformSpectrum(in, log2n);
  InterleavedToSplit(plans_->signal, out, std::size_t{1} << (log2n - 1));
  return true;
}

bool RealFft::InverseSamples(const SplitComplex& in, float* samples, unsigned log2n) {
  if (!plans_ || log2n == 0 || log2n > plans_->maxLog2n) return false;
  TransformSpectrum(in, log2n);
  Copy(plans_->signal, samples, std::size_t{1} << log2n);
  return true;
}

float* RealFft::Bins() { return plans_ ? &plans_->spectrum[0][0] : nullptr; }

// A plan may run on other arrays than its own when they share its
// alignment; it then computes exactly what it would after a copy.
bool RealFft::CanUseInPlaceOfSignal(const float* samples) const {
  return fftwf_alignment_of(const_cast<float*>(samples)) == fftwf_alignment_of(plans_->signal);
}

bool RealFft::ForwardSamplesToBins(const float* samples, unsigned log2n) {
  if (!plans_ || log2n == 0 || log2n > plans_->maxLog2n) return false;
  if (CanUseInPlaceOfSignal(samples)) {
    // An out-of-place real-to-complex plan leaves its input as it was.
    fftwf_execute_dft_r2c(plans_->forward[log2n], const_cast<float*>(samples), plans_->spectrum);
    return true;
  }
  Copy(samples, plans_->signal, std::size_t{1} << log2n);
  plans_->RunForward(log2n);
  return true;
}

bool RealFft::InverseBinsToSamples(float* samples, unsigned log2n) {
  if (!plans_ || log2n == 0 || log2n > plans_->maxLog2n) return false;
  const std::size_t half = std::size_t{1} << (log2n - 1);
  plans_->spectrum[0][1] = 0.0f;
  plans_->spectrum[half][1] = 0.0f;
  if (CanUseInPlaceOfSignal(samples)) {
    fftwf_execute_dft_c2r(plans_->inverse[log2n], plans_->spectrum, samples);
    return true;
  }
  plans_->RunInverse(log2n);
  Copy(plans_->signal, samples, std::size_t{1} << log2n);
  return true;
}

// Transforms the packed half spectrum `in` into the signal buffer.
void RealFft::TransformSpectrum(const SplitComplex& in, unsigned log2n) {
  const std::size_t half = std::size_t{1} << (log2n - 1);
  fftwf_complex* bins = plans_->spectrum;
  // Bin 0 carries DC and Nyquist packed together; both are real.
  SplitToInterleaved(in, &bins[0][0], half);
  bins[0][1] = 0.0f;
  bins[half][0] = in.imagp[0];
  bins[half][1] = 0.0f;
  plans_->RunInverse(log2n);
}

}  // namespace platform::accelerate
