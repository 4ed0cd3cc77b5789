// The overdrive and distortion beside LV2 peers, each alone in a mix chain
// that the engine bounces offline: Brutzel against "MDA Overdrive", Krazzel
// against "Calf Saturator", Krumblar against "MDA Degrade", Krazzel II
// against "Valve saturation". The figure is CPU time per stereo second of
// audio; each plug-in should need at most its peer's.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/plugins/chain_bounce.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_table.h"
#include "plugins/distortion-amp/distortion_amp_family.h"
#include "plugins/distortion-amp/bit_reduction_shell.h"
#include "plugins/distortion-amp/drive_shell.h"
#include "plugins/distortion-amp/organ_distortion_shell.h"

namespace {

using namespace chain_bench;

const bool kBuiltInOnly = [] {
  SetCatalogueSources(kBuiltInPlugIns);
  RegisterDistortionAmpPlugIns(&CPlugTab::RegisterFactory);
  return true;
}();

// The process's first bounce pays one-off costs (the engine's first set-up,
// the material's first read) that would make whichever effect runs first
// read high: one untimed bounce takes them before any timed one.
void WarmUpOnce() {
  static const bool kWarm = [] {
    WarmUpBounce({BuiltIn(COverdriveShell::kPlugInId)}, Material());
    return true;
  }();
  (void)kWarm;
}

void Ours(benchmark::State& state, int32_t id) {
  WarmUpOnce();
  CZEPTPlugInProcessor* p = BuiltIn(id);
  if (!p) {
    state.SkipWithError("the plug-in is not in the catalogue");
    return;
  }
  BounceThrough(state, {p}, Material());
}

// A peer with mono ports only runs as two instances, as a stereo chain
// would need.
void Theirs(benchmark::State& state, const char* name, int channels = 2) {
  WarmUpOnce();
  std::unique_ptr<CAudioUnitsDescriptor> keep[2];
  std::vector<CZEPTPlugInProcessor*> chain;
  for (int i = 0; i < (channels == 1 ? 2 : 1); ++i) {
    CZEPTPlugInProcessor* p = Peer(name, keep[i], channels);
    if (!p) {
      state.SkipWithError("the peer is not installed");
      return;
    }
    chain.push_back(p);
  }
  BounceThrough(state, chain, Material());
}

void BM_Brutzel(benchmark::State& state) { Ours(state, COverdriveShell::kPlugInId); }
BENCHMARK(BM_Brutzel)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PeerMdaOverdrive(benchmark::State& state) { Theirs(state, "MDA Overdrive"); }
BENCHMARK(BM_PeerMdaOverdrive)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Krazzel(benchmark::State& state) { Ours(state, CDistortionShell::kPlugInId); }
BENCHMARK(BM_Krazzel)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PeerCalfSaturator(benchmark::State& state) { Theirs(state, "Calf Saturator"); }
BENCHMARK(BM_PeerCalfSaturator)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Krumblar against "MDA Degrade", Krazzel II against "Valve saturation".
void BM_Krumblar(benchmark::State& state) { Ours(state, CBitReductionShell::kPlugInId); }
BENCHMARK(BM_Krumblar)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PeerMdaDegrade(benchmark::State& state) { Theirs(state, "MDA Degrade"); }
BENCHMARK(BM_PeerMdaDegrade)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_KrazzelII(benchmark::State& state) { Ours(state, COrganDistortionShell::kPlugInId); }
BENCHMARK(BM_KrazzelII)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PeerValveSaturation(benchmark::State& state) { Theirs(state, "Valve saturation", 1); }
BENCHMARK(BM_PeerValveSaturation)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
