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

// Drive half-way along each side's range (the peer's saturation 0.1..10 at
// 5), both fully wet; by turns.
void BM_SnabbelBesideCalfSaturator(benchmark::State& state) {
  BuiltInBesidePeerAlike(state, CClipDriveShell::kPlugInId, {{"Clip Drive", 0.0, -1, 0.5}, {"Mix", 100.0}},
                         "Calf Saturator", {{"Saturation", 5.0}, {"Mix", 1.0}},
                         "ours' symmetry, filters, shelf and gains, the peer's filters and levels at their defaults",
                         Material());
}
BENCHMARK(BM_SnabbelBesideCalfSaturator)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

// Mix and depth (ours' intensity) both at half; by turns.
void BM_KnickelBesideMdaThruZero(benchmark::State& state) {
  BuiltInBesidePeerAlike(state, CPhaseModDistortShell::kPlugInId, {{"Mix", 50.0}, {"Intensity", 50.0}}, "MDA ThruZero",
                         {{"Mix", 0.5}, {"Depth", 0.5}},
                         "ours' modulation, cutoff and resonance, the peer's rate, feedback and depth mod at defaults",
                         Material());
}
BENCHMARK(BM_KnickelBesideMdaThruZero)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

}  // namespace
