// Knickel's stage alone, without the mix chain around it: a second of
// stereo noise at 44.1 kHz in blocks of 512, at the plug-in's default
// settings, in each step form. The bounce beside the peer
// (clip_phase_bench.cpp) carries the chain's own cost and its noise; this
// figure shows what a change to the stage itself gains. Noise, like the
// bounce's material, moves the read positions far from sample to sample,
// which costs more than a smooth signal does.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/plugins/stage_run.h"
#include "plugins/distortion-amp/phase_mod_distort_dsp.h"

namespace {

using Dsp = CPhaseModDistortDSP;

void BM_KnickelStage(benchmark::State& state) {
  const auto form = static_cast<Dsp::StepForm>(state.range(0));
  if (form == Dsp::StepForm::kFused && !Dsp::ProcessorFusesMultiplyAdd()) {
    state.SkipWithError("the processor has no fused multiply-add");
    return;
  }
  constexpr float kRate = 44100.0f;
  constexpr long kBlock = 512, kFrames = 44100;
  Dsp dsp(kRate, 2, kBlock);
  dsp.UseStepForm(form);
  // The shell's defaults: Mix 100 %, Max. Modulation 10 %, Intensity 50 %, Cutoff 4 kHz.
  dsp.SetParameter(100.0f, Dsp::kMix);
  dsp.SetParameter(10.0f, Dsp::kMaxModulation);
  dsp.SetParameter(50.0f, Dsp::kIntensity);
  dsp.SetParameter(4000.0f, Dsp::kCutoff);
  dsp.SetParameter(0.0f, Dsp::kResonance);
  std::vector<float> left(kFrames), right(kFrames);
  uint32_t seed = 1;
  auto noise = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return float(int32_t(seed)) * (0.7f / 2147483648.0f);
  };
  for (long n = 0; n < kFrames; ++n) {
    left[n] = noise();
    right[n] = noise();
  }
  stage_bench::RunStereoInBlocks(state, dsp, left, right, kBlock);
}
BENCHMARK(BM_KnickelStage)
    ->ArgName("fused")
    ->Arg(static_cast<int>(Dsp::StepForm::kSeparate))
    ->Arg(static_cast<int>(Dsp::StepForm::kFused))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
