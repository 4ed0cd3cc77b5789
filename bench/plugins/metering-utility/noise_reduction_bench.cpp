// The noise reduction beside a plain FFTW spectral gate written here with
// the same frame (1024) and hop (512): Hann analysis, a real transform, each
// bin below a power threshold lowered to a floor, the inverse transform and
// overlap-add. Both run on the same twenty seconds of stereo noise and tone
// in blocks of 512; the figure is CPU time per stereo second of audio, and
// ours should need at most the gate's. Clarvik is also bounced through the
// engine in a mix chain, for the figure a user meets.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <ctime>
#include <numbers>
#include <random>
#include <vector>

#include "bench/plugins/chain_bounce.h"
#include "dsp/noise_reduction_dsp.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_table.h"
#include "plugins/metering-utility/metering_family.h"
#include "plugins/metering-utility/noise_reduction_shell.h"

namespace {

using namespace chain_bench;

constexpr long kBlock = 512;
constexpr long kFrame = 1024;
constexpr long kHop = 512;

const bool kBuiltInOnly = [] {
  SetCatalogueSources(kBuiltInPlugIns);
  RegisterMeteringPlugIns(&CPlugTab::RegisterFactory);
  return true;
}();

// kSeconds of one channel: a tone over quiet noise.
std::vector<float> Channel(unsigned seed, double hz) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> noise(-0.01f, 0.01f);
  std::vector<float> v(static_cast<size_t>(kFrames));
  for (size_t i = 0; i < v.size(); ++i)
    v[i] = float(0.3 * std::sin(2 * std::numbers::pi * hz * double(i) / kRate)) + noise(random);
  return v;
}

struct ToneAndNoise {
  std::vector<float> left = Channel(1, 440.0), right = Channel(2, 2500.0);
};

const ToneAndNoise& TheMaterial() {
  static const ToneAndNoise material;
  return material;
}

// Runs `process` over the material block by block once per iteration and
// reports CPU time per stereo second.
template <typename Process>
void Measure(benchmark::State& state, Process process) {
  const ToneAndNoise& m = TheMaterial();
  std::vector<float> outLeft(kBlock), outRight(kBlock);
  double cpuSeconds = 0.0;
  for (auto _ : state) {
    const std::clock_t start = std::clock();
    for (long at = 0; at + kBlock <= kFrames; at += kBlock) {
      process(m.left.data() + at, m.right.data() + at, outLeft.data(), outRight.data());
      benchmark::DoNotOptimize(outLeft.data());
      benchmark::DoNotOptimize(outRight.data());
    }
    cpuSeconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  }
  state.counters["cpu_ms_per_stereo_second"] =
      1000.0 * cpuSeconds / (static_cast<double>(kSeconds) * static_cast<double>(state.iterations()));
}

void BM_ClarvikDSPStereo(benchmark::State& state) {
  CNoiseReductionDSP nr(float(kRate), 2);
  nr.SetParameters(-50.0f, -40.0f, 0.0f, 100.0f, 80.0f, 1.0f);
  Measure(state, [&](const float* l, const float* r, float* ol, float* orr) {
    float* ins[] = {const_cast<float*>(l), const_cast<float*>(r)};
    float* outs[] = {ol, orr};
    TBufferList list{0, static_cast<int32_t>(kBlock), ins, outs};
    nr.ProcessBlock(list);
  });
}
BENCHMARK(BM_ClarvikDSPStereo)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The peer: per channel an input ring of one frame, a Hann window, FFTW's
// real transforms planned once, and an output ring for overlap-add.
class FftwSpectralGate {
 public:
  FftwSpectralGate() : window_(kFrame), ring_(2, std::vector<float>(kFrame, 0.0f)), sum_(2, std::vector<float>(kFrame, 0.0f)) {
    time_ = fftwf_alloc_real(kFrame);
    bins_ = fftwf_alloc_complex(kFrame / 2 + 1);
    forward_ = fftwf_plan_dft_r2c_1d(int(kFrame), time_, bins_, FFTW_MEASURE);
    inverse_ = fftwf_plan_dft_c2r_1d(int(kFrame), bins_, time_, FFTW_MEASURE);
    for (long i = 0; i < kFrame; ++i) window_[i] = float(0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / kFrame));
    const float amplitude = float(std::pow(10.0, -50.0 / 20.0) * kFrame);
    threshold_ = amplitude * amplitude;
  }
  ~FftwSpectralGate() {
    fftwf_destroy_plan(forward_);
    fftwf_destroy_plan(inverse_);
    fftwf_free(time_);
    fftwf_free(bins_);
  }

  // One hop of one channel.
  void Process(long channel, const float* in, float* out) {
    std::vector<float>& ring = ring_[channel];
    std::vector<float>& sum = sum_[channel];
    std::copy(ring.begin() + kHop, ring.end(), ring.begin());
    std::copy(in, in + kHop, ring.begin() + kHop);
    for (long i = 0; i < kFrame; ++i) time_[i] = ring[i] * window_[i];
    fftwf_execute(forward_);
    for (long k = 0; k <= kFrame / 2; ++k) {
      const float power = bins_[k][0] * bins_[k][0] + bins_[k][1] * bins_[k][1];
      const float gain = power < threshold_ ? kFloor : 1.0f;
      bins_[k][0] *= gain;
      bins_[k][1] *= gain;
    }
    fftwf_execute(inverse_);
    std::copy(sum.begin() + kHop, sum.end(), sum.begin());
    std::fill(sum.begin() + kHop, sum.end(), 0.0f);
    for (long i = 0; i < kFrame; ++i) sum[i] += time_[i] * (1.0f / kFrame);
    std::copy(sum.begin(), sum.begin() + kHop, out);
  }

 private:
  static constexpr float kFloor = 0.01f;
  std::vector<float> window_;
  std::vector<std::vector<float>> ring_, sum_;
  float* time_ = nullptr;
  fftwf_complex* bins_ = nullptr;
  fftwf_plan forward_ = nullptr, inverse_ = nullptr;
  float threshold_ = 0.0f;
};

void BM_PeerFftwSpectralGateStereo(benchmark::State& state) {
  FftwSpectralGate gate;
  Measure(state, [&](const float* l, const float* r, float* ol, float* orr) {
    gate.Process(0, l, ol);
    gate.Process(1, r, orr);
  });
}
BENCHMARK(BM_PeerFftwSpectralGateStereo)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Clarvik(benchmark::State& state) {
  CZEPTPlugInProcessor* p = BuiltIn(CNoiseReductionShell::kPlugInId);
  if (!p) {
    state.SkipWithError("the noise reduction is not in the catalogue");
    return;
  }
  BounceThrough(state, {p}, chain_bench::Material());
}
BENCHMARK(BM_Clarvik)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
