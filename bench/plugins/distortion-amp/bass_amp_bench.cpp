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

// Both at their defaults, by turns: the two amps share no parameter of
// the same meaning and scale (the peer's are 0..1 fractions of its own
// models), so neither is set.
void BM_GrumbalBesideMdaCombo(benchmark::State& state) {
  BuiltInBesidePeerAlike(state, CBassAmpModelShell::kPlugInId, {}, "MDA Combo", {},
                         "both at defaults (no shared parameter; ours with its 1024-tap cabinet)", Material());
}
BENCHMARK(BM_GrumbalBesideMdaCombo)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

// Outside the engine on the same stereo noise: the bass amp as it starts
// (its cabinet a 1024-tap response), the same with the one-tap "Direct Out"
// cabinet, and the peer. The second is the rest of the chain (with the
// convolution's input transforms, which run whatever the cabinet, so that
// a longer response can come in at any block); the difference of the
// first two is what the long response itself costs.
// Ours (its speaker at `speaker` when above 0) and the peer by turns on
// the same stereo noise.
void RunGrumbalDirectBesideMdaCombo(benchmark::State& state, float speaker, const char* settings) {
  direct_run::DirectHost host;
  std::unique_ptr<CPlugInShell> shell = direct_run::StartStereoShell(CBassAmpModelShell::kPlugInId, host);
  auto unit = direct_run::OpenPeer("MDA Combo");
  if (!shell || !unit || unit->inputChannels() != 2)
    return state.SkipWithError("the bass amp does not start, or MDA Combo is not installed or is not two in");
  if (speaker > 0.0f) shell->SetParameter(CBassAmpModelShell::kSpeaker, speaker);
  state.SetLabel(settings);
  direct_run::TStereoNoise io;
  auto ours = direct_run::ShellRender(*shell, io);
  auto peer = direct_run::PeerRender(*unit, io);
  MeasureByTurns(state, [&] { return direct_run::DirectPassMs(ours); },
                 [&] { return direct_run::DirectPassMs(peer); });
}

void BM_GrumbalDirectBesideMdaCombo(benchmark::State& state) {
  RunGrumbalDirectBesideMdaCombo(state, 0.0f, "both at defaults (ours with its 1024-tap cabinet)");
}
BENCHMARK(BM_GrumbalDirectBesideMdaCombo)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

void BM_GrumbalDirectOneTapCabinetBesideMdaCombo(benchmark::State& state) {
  RunGrumbalDirectBesideMdaCombo(state, 6.0f, "ours: cabinet Direct Out (one tap); peer at defaults");
}
BENCHMARK(BM_GrumbalDirectOneTapCabinetBesideMdaCombo)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

}  // namespace
