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

// Each pair by turns, set alike where both have the parameter; the label
// names every setting as each side's faders read it. Where the peer's
// parameter is a bare 0..1 fraction, ours is set as far along its range.

// Drive half-way along each side's range (ours in dB, the peer's a
// fraction); tone/muffle and output at their defaults.
void BM_BrutzelBesideMdaOverdrive(benchmark::State& state) {
  BuiltInBesidePeerAlike(state, COverdriveShell::kPlugInId, {{"Drive", 0.0, -1, 0.5}}, "MDA Overdrive",
                         {{"Drive", 0.5}}, "tone (peer: muffle) and output of each at their defaults", Material());
}
BENCHMARK(BM_BrutzelBesideMdaOverdrive)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

// Drive half-way along each side's range (the peer's saturation 0.1..10 at
// its default 5), fully wet on both; tone, filters and levels at defaults.
void BM_KrazzelBesideCalfSaturator(benchmark::State& state) {
  BuiltInBesidePeerAlike(state, CDistortionShell::kPlugInId, {{"Drive", 0.0, -1, 0.5}}, "Calf Saturator",
                         {{"Saturation", 5.0}, {"Mix", 1.0}},
                         "tone, the peer's filters and levels at their defaults (ours has no mix: always wet)",
                         Material());
}
BENCHMARK(BM_KrazzelBesideCalfSaturator)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

// The peer's quantisation, headroom and rate are fractions with no unit of
// ours: ours at 8 bits, fully wet, the peer at its defaults (which reduce
// both resolution and rate).
void BM_KrumblarBesideMdaDegrade(benchmark::State& state) {
  BuiltInBesidePeerAlike(state, CBitReductionShell::kPlugInId, {{"Resolution", 8.0}, {"Mix", 100.0}}, "MDA Degrade", {},
                         "the peer's quant, rate and headroom at their defaults (fractions, no unit of ours)",
                         Material());
}
BENCHMARK(BM_KrumblarBesideMdaDegrade)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

// Both drives 0..1, at full: at half ours moves the peak by less than the
// check needs. The peer is mono: two instances.
void BM_KrazzelIIBesideValveSaturation(benchmark::State& state) {
  BuiltInBesidePeerAlike(state, COrganDistortionShell::kPlugInId, {{"Drive", 1.0}}, "Valve saturation",
                         {{"Distortion level", 1.0}},
                         "ours' pre gain, tone and type, the peer's character at their defaults", Material());
}
BENCHMARK(BM_KrazzelIIBesideValveSaturation)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

}  // namespace
