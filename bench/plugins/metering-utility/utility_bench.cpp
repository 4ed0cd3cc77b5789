// The utility plug-ins beside their LV2 peers, each alone in a mix chain
// that the engine bounces offline: Tolp against "Stereo Balance Control",
// Brilzo against "Calf Exciter" and Grondo against "MDA SubSynth", all at
// their defaults. The figure is CPU time per stereo second of audio; ours
// should need at most the peer's.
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

void BounceBuiltIn(benchmark::State& state, long plugInId) {
  CZEPTPlugInProcessor* p = BuiltIn(plugInId);
  if (!p) {
    state.SkipWithError("the plug-in is not in the catalogue");
    return;
  }
  BounceThrough(state, {p}, Material());
}

void BouncePeer(benchmark::State& state, const char* name, const char* package) {
  std::unique_ptr<CAudioUnitsDescriptor> keep;
  CZEPTPlugInProcessor* p = Peer(name, keep);
  if (!p) {
    state.SkipWithError(package);
    return;
  }
  BounceThrough(state, {p}, Material());
}

void BM_Tolp(benchmark::State& state) { BounceBuiltIn(state, CGainUtilityShell::kPlugInId); }
BENCHMARK(BM_Tolp)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PeerStereoBalanceControl(benchmark::State& state) {
  BouncePeer(state, "Stereo Balance Control", "x42-plugins is not installed");
}
BENCHMARK(BM_PeerStereoBalanceControl)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Brilzo(benchmark::State& state) { BounceBuiltIn(state, CHarmonicExciterShell::kPlugInId); }
BENCHMARK(BM_Brilzo)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PeerExciter(benchmark::State& state) { BouncePeer(state, "Calf Exciter", "calf-plugins is not installed"); }
BENCHMARK(BM_PeerExciter)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Grondo(benchmark::State& state) { BounceBuiltIn(state, CSubOctaveShell::kPlugInId); }
BENCHMARK(BM_Grondo)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PeerSubSynth(benchmark::State& state) { BouncePeer(state, "MDA SubSynth", "the MDA LV2 set is not installed"); }
BENCHMARK(BM_PeerSubSynth)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The two chains by turns, bounce for bounce: their ratio, with both in the
// same phases of the machine.
void BM_GrondoBesidePeer(benchmark::State& state) {
  BounceBuiltInBesidePeer(state, CSubOctaveShell::kPlugInId, "MDA SubSynth",
                          "the sub-octave generator is not in the catalogue or the MDA LV2 set is missing", Material());
}
BENCHMARK(BM_GrondoBesidePeer)->Unit(benchmark::kMillisecond)->Iterations(12)->UseRealTime();

// Both outside the engine on the same stereo noise: each one's own work
// alone, without the chain's share and its noise.
void BM_GrondoDirect(benchmark::State& state) {
  direct_run::MeasureBuiltInStereo(state, CSubOctaveShell::kPlugInId, "the sub-octave generator does not start");
}
BENCHMARK(BM_GrondoDirect)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PeerSubSynthDirect(benchmark::State& state) {
  direct_run::MeasureStereoPeer(state, "MDA SubSynth", "the MDA LV2 set is not installed");
}
BENCHMARK(BM_PeerSubSynthDirect)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The two by turns, pass for pass: their ratio, with both in the same
// phases of the machine.
void BM_GrondoBesidePeerDirect(benchmark::State& state) {
  direct_run::MeasureBuiltInBesideStereoPeer(state, CSubOctaveShell::kPlugInId, "MDA SubSynth",
                                             "the sub-octave generator does not start or the MDA LV2 set is missing");
}
BENCHMARK(BM_GrondoBesidePeerDirect)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();

}  // namespace
