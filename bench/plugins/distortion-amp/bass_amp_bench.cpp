// The bass amp against the floor for effects whose nearest peer does
// other work: under 10 ms of CPU per stereo second at 44.1 kHz on one core
// ("floor_met"). Its nearest LV2 peer, "MDA Combo", has a few filters where
// Grumbal runs two oversampled waveshapers, three filter chains and a
// zero-latency cabinet response of 1024 taps (a partitioned convolution
// behind a 64-tap direct head), so the peer's figures are printed beside
// it only as information. Each figure is CPU time per stereo second of
// audio, in a mix chain that the engine bounces offline unless named
// "Direct"; most of the bass amp's time is the cabinet's convolution. The
// family's registration and the built-in catalogue are set up once for
// the whole run by the drive benchmarks' file.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/plugins/chain_bounce.h"
#include "bench/plugins/direct_run.h"
#include "plugins/distortion-amp/bass_amp_shell.h"

namespace {

using namespace chain_bench;

void BM_Grumbal(benchmark::State& state) {
  CZEPTPlugInProcessor* p = BuiltIn(CBassAmpModelShell::kPlugInId);
  if (!p) {
    state.SkipWithError("the plug-in is not in the catalogue");
    return;
  }
  BounceThrough(state, {p}, Material());
  ReportAgainstFloor(state);
}
BENCHMARK(BM_Grumbal)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PeerMdaCombo(benchmark::State& state) {
  std::unique_ptr<CAudioUnitsDescriptor> keep;
  CZEPTPlugInProcessor* p = Peer("MDA Combo", keep);
  if (!p) {
    state.SkipWithError("the peer is not installed");
    return;
  }
  BounceThrough(state, {p}, Material());
}
BENCHMARK(BM_PeerMdaCombo)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Outside the engine on the same stereo noise: the bass amp as it starts
// (its cabinet a 1024-tap response), the same with the one-tap "Direct Out"
// cabinet, and the peer. The second is the rest of the chain (with the
// convolution's input transforms, which run whatever the cabinet, so that
// a longer response can come in at any block); the difference of the
// first two is what the long response itself costs.
void RunGrumbalDirect(benchmark::State& state, float speaker) {
  direct_run::DirectHost host;
  std::unique_ptr<CPlugInShell> shell = direct_run::StartStereoShell(CBassAmpModelShell::kPlugInId, host);
  if (!shell) return state.SkipWithError("the bass amp does not start");
  if (speaker > 0.0f) shell->SetParameter(CBassAmpModelShell::kSpeaker, speaker);
  direct_run::MeasureStereoShell(state, *shell);
  ReportAgainstFloor(state);
}

void BM_GrumbalDirect(benchmark::State& state) { RunGrumbalDirect(state, 0.0f); }
BENCHMARK(BM_GrumbalDirect)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_GrumbalDirectOneTapCabinet(benchmark::State& state) { RunGrumbalDirect(state, 6.0f); }
BENCHMARK(BM_GrumbalDirectOneTapCabinet)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PeerMdaComboDirect(benchmark::State& state) {
  direct_run::MeasureStereoPeer(state, "MDA Combo", "MDA Combo is not installed or is not two in");
}
BENCHMARK(BM_PeerMdaComboDirect)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
