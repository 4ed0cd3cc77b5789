#pragma once
// What the stage benchmarks share: a stage's stereo pair run over its
// material in blocks, as the stage's ProcessList runs it, with denormals
// flushed. Each benchmark iteration is one pass over the material.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "dsp/denormal_guard.h"

namespace stage_bench {

template <typename Stage>
void RunStereoInBlocks(benchmark::State& state, Stage& stage, const std::vector<float>& left,
                       const std::vector<float>& right, long block) {
  std::vector<float> outLeft(static_cast<size_t>(block)), outRight(static_cast<size_t>(block));
  const long frames = static_cast<long>(std::min(left.size(), right.size()));
  CDenormalGuard flushDenormals;
  for (auto _ : state) {
    for (long at = 0; at < frames; at += block) {
      const long n = std::min(block, frames - at);
      stage.ProcessStereoPair(left.data() + at, right.data() + at, outLeft.data(), outRight.data(), n);
    }
    benchmark::DoNotOptimize(outLeft.data());
    benchmark::DoNotOptimize(outRight.data());
  }
}

}  // namespace stage_bench
