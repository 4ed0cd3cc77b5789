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

// Both at their defaults, by turns: ours an amp model with its cabinet,
// the peers an amp and a mono cabinet per channel. They share no
// parameter of the same meaning and scale, so neither is set.
void BM_VultarinBesideGxAmplifierWithCabinet(benchmark::State& state) {
  CZEPTPlugInProcessor* ours = BuiltIn(CGuitarAmpModelShell::kPlugInId);
  std::unique_ptr<CAudioUnitsDescriptor> keepAmp, keepCabinets[2];
  std::vector<CZEPTPlugInProcessor*> chain{Peer("GxAmplifier-Stereo-X", keepAmp)};
  // A mono plug-in in the chain runs as two instances, one per channel.
  for (auto& keep : keepCabinets) chain.push_back(Peer("GxCabinet", keep, 1));
  if (!ours || std::find(chain.begin(), chain.end(), nullptr) != chain.end()) {
    if (ours) ours->Release();
    for (CZEPTPlugInProcessor* p : chain)
      if (p) p->Release();
    return state.SkipWithError("the guitar amp or its peers are missing");
  }
  BounceBesidePeerChanging(state, {ours}, chain, Material(),
                           "both at defaults (no shared parameter); peer GxAmplifier-Stereo-X and a GxCabinet per "
                           "channel");
}
BENCHMARK(BM_VultarinBesideGxAmplifierWithCabinet)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

}  // namespace
