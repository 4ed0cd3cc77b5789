// The dynamics plug-ins beside LV2 peers, each alone in a mix chain that
// the engine bounces offline: Dunkaro per circuit against
// "x42-comp - Dynamic Compressor Stereo", Capstrel against
// "x42-dpl - Digital Peak Limiter Stereo". The figure is CPU time per
// stereo second of audio; each plug-in should need at most its peer's.
// A third benchmark turns Dunkaro's ratio 100 times a second and reports
// the slowest block as a share of its real-time budget (goal: under 20 %).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/plugins/chain_bounce.h"
#include "engine/catalogue.h"
#include "engine/engine_interface.h"
#include "engine/playlist/playlist_net.h"
#include "engine/plugins/builtin_table.h"
#include "engine/plugins/unit_loader.h"
#include "engine/plugins/unit_processor.h"
#include "platform/audiounit/component.h"
#include "platform/coreaudio/device_list.h"
#include "plugins/dynamics/compressor_shell.h"
#include "plugins/dynamics/dynamics_family.h"
#include "plugins/dynamics/limiter_shell.h"
#include "tests/plugin-framework/test_host.h"

namespace {

namespace au = platform::audiounit;

using namespace chain_bench;

const bool kBuiltInOnly = [] {
  SetCatalogueSources(kBuiltInPlugIns);
  RegisterDynamicsPlugIns(&CPlugTab::RegisterFactory);
  return true;
}();

// Bounces the material through the plug-in (none: an empty chain) once
// per iteration.
void BounceThrough(benchmark::State& state, CZEPTPlugInProcessor* plugIn) {
  chain_bench::BounceThrough(state, {plugIn}, Material());
}


// Circuit menu steps: Korund, ClassA_R, ClassA_U, VCA, FET, Opto.
void BM_DunkaroPerCircuit(benchmark::State& state) {
  CZEPTPlugInProcessor* p = BuiltIn(CCompressorShell::kPlugInId);
  if (!p) {
    state.SkipWithError("the compressor is not in the catalogue");
    return;
  }
  // Notified, as a host sets it: a silent step reaches the controller but
  // never the DSP, which would run at its defaults.
  p->Parameter(CCompressorShell::kCircuitType)->SetValue(static_cast<int>(state.range(0)), true);
  p->Parameter(CCompressorShell::kThreshold)->SetValue(40, true);  // -30 dB
  BounceThrough(state, p);
}
BENCHMARK(BM_DunkaroPerCircuit)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PeerDynamicCompressorStereo(benchmark::State& state) {
  std::unique_ptr<CAudioUnitsDescriptor> keep;
  CZEPTPlugInProcessor* p = Peer("x42-comp - Dynamic Compressor Stereo", keep);
  if (!p) {
    state.SkipWithError("x42-plugins is not installed");
    return;
  }
  BounceThrough(state, p);
}
BENCHMARK(BM_PeerDynamicCompressorStereo)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Capstrel(benchmark::State& state) {
  CZEPTPlugInProcessor* p = BuiltIn(CLimiterShell::kPlugInId);
  if (!p) {
    state.SkipWithError("the limiter is not in the catalogue");
    return;
  }
  BounceThrough(state, p);
}
BENCHMARK(BM_Capstrel)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PeerDigitalPeakLimiterStereo(benchmark::State& state) {
  std::unique_ptr<CAudioUnitsDescriptor> keep;
  CZEPTPlugInProcessor* p = Peer("x42-dpl - Digital Peak Limiter Stereo", keep);
  if (!p) {
    state.SkipWithError("x42-plugins is not installed");
    return;
  }
  BounceThrough(state, p);
}
BENCHMARK(BM_PeerDigitalPeakLimiterStereo)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Ten-millisecond blocks with a new ratio before each: the table rebuild on
// the setting thread and the ramp on the audio thread, block by block.
void BM_DunkaroRatioSweepAt100Hz(benchmark::State& state) {
  CTestHost host;
  CCompressorShell shell;
  shell.SetSampleRate(kRate);
  shell.SetHost(&host);
  shell.SelectConfiguration(shell.FindConfiguration(2, 2));
  if (shell.Init() != 0) {
    state.SkipWithError("the compressor did not start");
    return;
  }
  shell.SetParameter(CCompressorShell::kThreshold, -30.0f);
  constexpr long kBlock = kRate / 100;
  std::vector<float> left(kBlock), right(kBlock), outL(kBlock), outR(kBlock);
  float* ins[4] = {left.data(), right.data(), left.data(), right.data()};
  float* outs[2] = {outL.data(), outR.data()};
  const double budget = static_cast<double>(kBlock) / kRate;
  double worst = 0.0;
  long block = 0;
  for (auto _ : state) {
    for (long j = 0; j < kBlock; ++j) left[j] = right[j] = 0.8f * std::sin(0.05f * static_cast<float>(block * kBlock + j));
    shell.SetParameter(CCompressorShell::kRatio, 1.0f + static_cast<float>(block % 30));
    const auto start = std::chrono::steady_clock::now();
    TBufferList list{0, static_cast<int32_t>(kBlock), ins, outs};
    shell.Process(list);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    worst = std::max(worst, seconds / budget);
    ++block;
  }
  state.counters["worst_block_share_of_budget"] = worst;
}
BENCHMARK(BM_DunkaroRatioSweepAt100Hz)->Iterations(3000);

}  // namespace
