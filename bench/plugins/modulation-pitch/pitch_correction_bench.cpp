// The pitch corrector beside "x42-Autotune" (mono, so twice, once per
// channel), on a sung-like tone: 220 Hz with a slow vibrato. Intonara and
// the peer run in the engine's mix chain over the same material, and the
// empty chain's figure is the bounce's own share to take off both. The
// corrector's DSP also runs alone over the same seconds of audio in memory,
// the figure to profile it by. Each figure is CPU time per stereo second of
// audio; ours should need at most the peer's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

#include "bench/plugins/chain_bounce.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_table.h"
#include "plugins/modulation-pitch/modulation_family.h"
#include "plugins/modulation-pitch/pitch_quantize_dsp.h"

namespace {

using namespace chain_bench;

const char* const kTone = "sine 220 tremolo 5 20 gain -6";

const bool kBuiltInOnly = [] {
  SetCatalogueSources(kBuiltInPlugIns);
  RegisterModulationPlugIns(&CPlugTab::RegisterFactory);
  return true;
}();

void BM_PitchCorrection(benchmark::State& state) {
  constexpr long kBlock = 512;
  // The tone is made before the clock starts, as the peer's is read from a file.
  std::vector<float> tone(static_cast<size_t>(kFrames));
  double phase = 0.0;
  for (int64_t i = 0; i < kFrames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    phase += 2.0 * M_PI * 220.0 * (1.0 + 0.01 * std::sin(2.0 * M_PI * 5.0 * t)) / kRate;
    tone[static_cast<size_t>(i)] = static_cast<float>(0.5 * std::sin(phase));
  }
  std::vector<float> outL(kBlock), outR(kBlock);
  double cpuSeconds = 0.0;
  for (auto _ : state) {
    CPitchQuantizeDSP dsp(static_cast<float>(kRate), 2, nullptr, kBlock);
    dsp.SetParameter(3, 100.0f);
    float* outs[2] = {outL.data(), outR.data()};
    const std::clock_t start = std::clock();
    for (int64_t at = 0; at + kBlock <= kFrames; at += kBlock) {
      float* ins[2] = {tone.data() + at, tone.data() + at};
      TBufferList list{static_cast<int32_t>(at), static_cast<int32_t>(kBlock), ins, outs};
      dsp.ProcessBlock(list);
      benchmark::DoNotOptimize(outL.data());
    }
    cpuSeconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  }
  state.counters["cpu_ms_per_stereo_second"] =
      1000.0 * cpuSeconds / (static_cast<double>(kSeconds) * static_cast<double>(state.iterations()));
}

void BM_EmptyChain(benchmark::State& state) { BounceThrough(state, {}, Material(kTone)); }

// Both correcting fully to 440 Hz equal temperament, by turns: Intonara
// has no control for the correction strength (it always corrects fully, as
// parameter 3 at 100 sets the DSP above); the peer's correction is set to
// 1 and its tuning to 440. The peer is mono: two instances.
void BM_IntonaraBesideX42Autotune(benchmark::State& state) {
  BuiltInBesidePeerAlike(state, 235, {}, "x42-Autotune", {{"Correction", 1.0}, {"Tuning", 440.0}},
                         "ours always corrects fully; the peer's bias, filter and notes at defaults", Material(kTone));
}
BENCHMARK(BM_IntonaraBesideX42Autotune)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

#define SV_BENCH(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime()
SV_BENCH(BM_PitchCorrection);
SV_BENCH(BM_EmptyChain);

}  // namespace
