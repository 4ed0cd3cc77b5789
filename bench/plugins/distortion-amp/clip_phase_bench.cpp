// The clip distortion and the phase distortion beside LV2 peers, each alone
// in a mix chain that the engine bounces offline: Snabbel against "Calf
// Saturator" (measured in the same run by the drive benchmarks beside this
// file) and Knickel against "MDA ThruZero". The figure is CPU time per
// stereo second of audio; each plug-in should need at most its peer's.
// The family's registration and the built-in catalogue are set up once for
// the whole run by the drive benchmarks' file.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/plugins/chain_bounce.h"
#include "plugins/distortion-amp/clip_drive_shell.h"
#include "plugins/distortion-amp/phase_mod_distort_shell.h"

namespace {

using namespace chain_bench;

void BM_Snabbel(benchmark::State& state) {
  CZEPTPlugInProcessor* p = BuiltIn(CClipDriveShell::kPlugInId);
  if (!p) {
    state.SkipWithError("the plug-in is not in the catalogue");
    return;
  }
  BounceThrough(state, {p}, Material());
}
BENCHMARK(BM_Snabbel)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Knickel(benchmark::State& state) {
  CZEPTPlugInProcessor* p = BuiltIn(CPhaseModDistortShell::kPlugInId);
  if (!p) {
    state.SkipWithError("the plug-in is not in the catalogue");
    return;
  }
  BounceThrough(state, {p}, Material());
}
BENCHMARK(BM_Knickel)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PeerMdaThruZero(benchmark::State& state) {
  std::unique_ptr<CAudioUnitsDescriptor> keep;
  CZEPTPlugInProcessor* p = Peer("MDA ThruZero", keep);
  if (!p) {
    state.SkipWithError("the peer is not installed");
    return;
  }
  BounceThrough(state, {p}, Material());
}
BENCHMARK(BM_PeerMdaThruZero)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
