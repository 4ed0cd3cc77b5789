// Grondo's stage alone, without the mix chain around it: a second of
// stereo pink noise under a slow tremolo at 44.1 kHz in blocks of 512, at
// the plug-in's default settings, in each step form. The bounce beside the
// peer (utility_bench.cpp) carries the chain's own cost and its noise; this
// figure shows what a change to the stage itself gains. The second argument
// keeps the vector form to its older encoding, as on a processor without
// the newest instructions. The material is
// the bounce's kind: how often a band's envelope rises and its sign turns
// depends on it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/plugins/stage_run.h"
#include "dsp/sub_octave_dsp.h"

namespace {

using Dsp = CSubOctaveDSP;

// White noise through a three-pole approximation of a -3 dB/octave slope.
class CPinkNoise {
public:
  float Next() {
    seed_ = seed_ * 1664525u + 1013904223u;
    const float white = float(int32_t(seed_)) * (1.0f / 2147483648.0f);
    b0_ = 0.99765f * b0_ + white * 0.0990460f;
    b1_ = 0.96300f * b1_ + white * 0.2965164f;
    b2_ = 0.57000f * b2_ + white * 1.0526913f;
    return 0.12f * (b0_ + b1_ + b2_ + white * 0.1848f);
  }

private:
  uint32_t seed_ = 1;
  float b0_ = 0, b1_ = 0, b2_ = 0;
};

void BM_GrondoStage(benchmark::State& state) {
  const auto form = static_cast<Dsp::StepForm>(state.range(0));
  const bool older = state.range(1) != 0;
  if (form == Dsp::StepForm::kFused && !Dsp::ProcessorFusesMultiplyAdd()) {
    state.SkipWithError("the processor has no fused multiply-add");
    return;
  }
  constexpr float kRate = 44100.0f;
  constexpr long kBlock = 512, kFrames = 44100;
  Dsp dsp(kRate, 2, 2);
  dsp.UseStepForm(form);
  Dsp::ForceSseEncoding(older);
  std::vector<float> left(kFrames), right(kFrames);
  CPinkNoise leftNoise, rightNoise;
  for (long n = 0; n < kFrames; ++n) {
    // A tremolo of 0.5 Hz and depth 80 %, as the bounce's material.
    const float tremolo = 1.0f - 0.4f * (1.0f + std::sin(2.0f * 3.14159265f * 0.5f * float(n) / kRate));
    left[n] = leftNoise.Next() * tremolo;
    right[n] = rightNoise.Next() * tremolo;
  }
  stage_bench::RunStereoInBlocks(state, dsp, left, right, kBlock);
  Dsp::ForceSseEncoding(false);
}
BENCHMARK(BM_GrondoStage)
    ->ArgNames({"fused", "older"})
    ->ArgsProduct({{static_cast<int>(Dsp::StepForm::kSeparate), static_cast<int>(Dsp::StepForm::kFused)}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
