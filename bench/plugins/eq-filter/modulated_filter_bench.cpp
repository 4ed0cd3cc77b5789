// Movikelor's DSP alone, with no host around it: both channels in vector
// lanes (with and without fused multiply-adds, and in the baseline encoding)
// beside the plain per-sample step, at the mix-chain bench's setting
// (four poles, resonance 60 %, the pulse LFO at 1 Hz over half the cutoff
// range, the envelope's default trigger), and with the LFO's depth at zero. The counter is nanoseconds per
// stereo frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "plugins/eq-filter/channel-eq/modulated_filter_dsp.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr long kBlock = 512;
constexpr long kFrames = 44100;

// Noise with a slow tremolo, so that the envelope triggers and releases.
std::vector<float> Material(uint32_t seed) {
  std::vector<float> v(kFrames);
  for (long n = 0; n < kFrames; ++n) {
    seed = seed * 1664525u + 1013904223u;
    const float noise = float(static_cast<int32_t>(seed)) / 2147483648.0f;
    v[size_t(n)] = 0.25f * noise * (0.5f + 0.5f * std::sin(2.0f * 3.14159265f * 2.0f * float(n) / kRate));
  }
  return v;
}

using Step = CModulatedFilterDSP::StereoStep;
using Form = CModulatedFilterDSP::StepForm;
// The form is the processor's unless given.
void Run(benchmark::State& state, Step step, float lfoDepth, const Form* form = nullptr) {
  // Controller values in the shell's order, at the shell's defaults but for
  // resonance and the LFO's depth.
  const float values[28] = {0,  0,  50, 60, 0,  3,  0,  1, 100, 0, 0,   3, 50, lfoDepth,
                            0, 0, -20, 0, 50, 50, 50, 50, 50, 1,   0, 0, 180, 0};
  CModulatedFilterDSP filter(kRate, 2, 0, 2, nullptr);
  filter.SetParameters(values, kRate, false);
  filter.UseStereoStep(step);
  if (form) filter.UseStepForm(*form);
  const std::vector<float> left = Material(1), right = Material(2);
  std::vector<float> outLeft(kFrames), outRight(kFrames);
  for (auto _ : state) {
    for (long at = 0; at < kFrames; at += kBlock) {
      const long n = std::min(kBlock, kFrames - at);
      float* ins[] = {const_cast<float*>(left.data()) + at, const_cast<float*>(right.data()) + at};
      float* outs[] = {outLeft.data() + at, outRight.data() + at};
      TBufferList list{static_cast<int32_t>(at), static_cast<int32_t>(n), ins, outs};
      filter.ProcessBlock(list);
    }
    benchmark::DoNotOptimize(outLeft.data());
    benchmark::DoNotOptimize(outRight.data());
  }
  state.counters["ns_per_frame"] = benchmark::Counter(double(state.iterations()) * kFrames,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

constexpr Form kSeparate = Form::kSeparate;
void BM_ModulatedFilterLanes(benchmark::State& state) { Run(state, Step::kLanes, 50.0f); }
// The lanes without fused multiply-adds, in the widest and the baseline encoding.
void BM_ModulatedFilterSeparateLanes(benchmark::State& state) { Run(state, Step::kLanes, 50.0f, &kSeparate); }
void BM_ModulatedFilterBaselineLanes(benchmark::State& state) {
  Run(state, Step::kBaselineLanes, 50.0f, &kSeparate);
}
void BM_ModulatedFilterPlain(benchmark::State& state) { Run(state, Step::kPlain, 50.0f); }
// Without LFO depth the phase wraps, and draws a random value, every sample.
void BM_ModulatedFilterLanesNoLfo(benchmark::State& state) { Run(state, Step::kLanes, 0.0f); }
void BM_ModulatedFilterPlainNoLfo(benchmark::State& state) { Run(state, Step::kPlain, 0.0f); }
BENCHMARK(BM_ModulatedFilterLanes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModulatedFilterSeparateLanes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModulatedFilterBaselineLanes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModulatedFilterPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModulatedFilterLanesNoLfo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModulatedFilterPlainNoLfo)->Unit(benchmark::kMillisecond);

}  // namespace
