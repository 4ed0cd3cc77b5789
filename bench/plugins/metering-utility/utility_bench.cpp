// The utility plug-ins beside their LV2 peers, each alone in a mix chain
// that the engine bounces offline: Tolp against "Stereo Balance Control",
// Brilzo against "Calf Exciter" and Grondo against "MDA SubSynth", each pair
// by turns. The figure is CPU time per stereo second of audio and ours over
// the peer's; ours should need at most the peer's.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/plugins/chain_bounce.h"
#include "bench/plugins/direct_run.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_node.h"
#include "engine/plugins/builtin_table.h"
#include "plugins/metering-utility/gain_utility_shell.h"
#include "plugins/metering-utility/harmonic_exciter_shell.h"
#include "plugins/metering-utility/metering_family.h"
#include "plugins/metering-utility/sub_octave_shell.h"

namespace {

using namespace chain_bench;

const bool kBuiltInOnly = [] {
  SetCatalogueSources(kBuiltInPlugIns);
  RegisterMeteringPlugIns(&CPlugTab::RegisterFactory);
  return true;
}();

// Each pair by turns, set alike where both have the parameter; the label
// names every setting as each side's faders read it.

// Gain -3 dB and balance 30 % to the right on both.
void BM_TolpBesideStereoBalanceControl(benchmark::State& s) {
  BuiltInBesidePeerAlike(s, CGainUtilityShell::kPlugInId, {{"Gain", -3.0}, {"Balance", 30.0}},
                         "Stereo Balance Control", {{"Trim/Gain [dB]", -3.0}, {"Balance L/R", 0.3}},
                         "phases, swap and mono of ours, the peer's delays and channel assignment at defaults",
                         Material());
}
BENCHMARK(BM_TolpBesideStereoBalanceControl)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

// Both exciting from 6 kHz up (ours' frequency, the peer's scope, whose
// texts read in kHz). Ours adds its harmonics below 1 % of the peak here,
// under what the peak check needs, so this pair runs without it.
void BM_BrilzoBesideCalfExciter(benchmark::State& s) {
  BuiltInBesidePeerAlike(s, CHarmonicExciterShell::kPlugInId, {{"Frequency", 6000.0}}, "Calf Exciter",
                         {{"Scope", 6.0}},
                         "peer's scope in kHz; harmonics and colour (ours), amount, blend and ceiling (the peer) at "
                         "defaults; no peak check (ours moves the peak by 0.3 %)",
                         Material(), false);
}
BENCHMARK(BM_BrilzoBesideCalfExciter)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

// The two chains by turns, bounce for bounce: their ratio, with both in the
// same phases of the machine.
void BM_GrondoBesidePeer(benchmark::State& state) {
  BounceBuiltInBesidePeer(state, CSubOctaveShell::kPlugInId, "MDA SubSynth",
                          "the sub-octave generator is not in the catalogue or the MDA LV2 set is missing", Material());
}
BENCHMARK(BM_GrondoBesidePeer)->Unit(benchmark::kMillisecond)->Iterations(12)->UseRealTime();

// The two by turns, pass for pass: their ratio, with both in the same
// phases of the machine.
void BM_GrondoBesidePeerDirect(benchmark::State& state) {
  direct_run::MeasureBuiltInBesideStereoPeer(state, CSubOctaveShell::kPlugInId, "MDA SubSynth",
                                             "the sub-octave generator does not start or the MDA LV2 set is missing");
}
BENCHMARK(BM_GrondoBesidePeerDirect)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();

}  // namespace
