// The bass amp beside its LV2 peer, each alone in a mix chain that the
// engine bounces offline: Grumbal against "MDA Combo". The figure is CPU
// time per stereo second of audio. The bass amp runs two oversampled
// waveshapers, three filter chains and a cabinet response of 1024 taps (a
// partitioned convolution behind a 64-tap direct head) where the peer has
// a few filters. With the cabinet head, the oversampled curves and the
// spectrum sums in vector lanes it costs some 2.8 ms per stereo second on
// the development machine (4 to 5 times the peer's); most of what is left
// is the cabinet's partitioned convolution. The family's registration and
// the built-in catalogue are set up once for the whole run by the drive
// benchmarks' file.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/plugins/chain_bounce.h"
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

}  // namespace
