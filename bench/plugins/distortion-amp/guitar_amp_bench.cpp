// The guitar amp beside its LV2 peers, each alone in a mix chain that the
// engine bounces offline: Vultarin against "GxAmplifier-Stereo-X" followed
// by "GxCabinet", a mono cabinet run once for each channel (skipped where
// they are not installed). The figure is CPU
// time per stereo second of audio. The guitar amp runs three oversampled
// waveshapers, five filter chains, the cabinet response (a partitioned
// convolution behind a 64-tap direct head) and a two-band compressor: some
// 6.5 ms per stereo second on the development machine, about one and a half
// times the bass amp.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/plugins/chain_bounce.h"
#include "plugins/distortion-amp/guitar_amp_shell.h"

namespace {

using namespace chain_bench;

void BM_Vultarin(benchmark::State& state) {
  CZEPTPlugInProcessor* p = BuiltIn(CGuitarAmpModelShell::kPlugInId);
  if (!p) {
    state.SkipWithError("the plug-in is not in the catalogue");
    return;
  }
  BounceThrough(state, {p}, Material());
}
BENCHMARK(BM_Vultarin)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PeerGxAmplifierWithCabinet(benchmark::State& state) {
  std::unique_ptr<CAudioUnitsDescriptor> keepAmp, keepCabinets[2];
  std::vector<CZEPTPlugInProcessor*> chain{Peer("GxAmplifier-Stereo-X", keepAmp)};
  // A mono plug-in in the chain runs as two instances, one per channel.
  for (auto& keep : keepCabinets) chain.push_back(Peer("GxCabinet", keep, 1));
  if (std::find(chain.begin(), chain.end(), nullptr) != chain.end()) {
    state.SkipWithError("the peers are not installed");
    return;
  }
  BounceThrough(state, chain, Material());
}
BENCHMARK(BM_PeerGxAmplifierWithCabinet)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
