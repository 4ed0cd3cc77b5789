// Grelvo, the wah pedal, beside the LV2 peer "Auto-wah" (fomp), and
// Movikelor, the modulated filter, beside "MDA RezFilter" (mda-lv2), each
// alone in a mix chain that the engine bounces offline. Grelvo plays as an
// auto wah: its envelope pushes the pedal, with the automatic gain on;
// Movikelor sweeps its resonant filter with the LFO and the envelope. The
// figure is CPU time per stereo second of audio; each should need at most
// its peer's.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/plugins/chain_bounce.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_table.h"
#include "engine/plugins/unit_loader.h"
#include "engine/plugins/unit_processor.h"
#include "plugins/eq-filter/wah/wah_family.h"

namespace {

using namespace chain_bench;

const bool kBuiltInOnly = [] {
  SetCatalogueSources(kBuiltInPlugIns);
  RegisterWahFilterPlugIns(&CPlugTab::RegisterFactory);
  return true;
}();

const char* const kMaterial = "pinknoise tremolo 2 90 gain -12";

// One of our plug-ins with its parameters at the given steps (index, step).
void RunBuiltIn(benchmark::State& state, int32_t id, std::vector<std::pair<long, int>> steps) {
  CZEPTPlugInProcessor* p = BuiltIn(id);
  if (!p) {
    state.SkipWithError("the plug-in is not in the catalogue");
    return;
  }
  // Notified, as a host sets them: a silent step reaches the controller but
  // never the DSP, which would run at its defaults.
  for (auto [index, step] : steps) p->Parameter(index)->SetValue(step, true);
  chain_bench::BounceThrough(state, {p}, Material(kMaterial));
}

// The peer in stereo, or, when it has mono ports only, as two mono
// instances one after the other in the chain (the label then says so): the
// engine hands a mono unit one channel, so the pair does the work of a
// stereo second, as the figure counts it.
void RunPeer(benchmark::State& state, const char* name, const char* package) {
  std::unique_ptr<CAudioUnitsDescriptor> keep[2];
  bool mono = false;
  const std::vector<CZEPTPlugInProcessor*> chain = StereoOrTwiceMonoPeer(name, keep, mono);
  if (chain.empty()) {
    state.SkipWithError((std::string(name) + " is not offered by the LV2 host (" + package + " not installed)").c_str());
    return;
  }
  if (mono) state.SetLabel("mono peer, two instances");
  chain_bench::BounceThrough(state, chain, Material(kMaterial));
}

// Mode entry 4 (CryB), pedal step 60 (0.3), envelope depth step 100,
// attack step 40, release step 60; automatic gain on by default.
void BM_Grelvo(benchmark::State& state) {
  RunBuiltIn(state, 155, {{1, 4}, {3, 60}, {7, 100}, {8, 40}, {9, 60}});
}
// The two-filter model with compressor and fuzz: the dearest setting.
void BM_GrelvoMorl1CompressorFuzz(benchmark::State& state) {
  RunBuiltIn(state, 155, {{1, 5}, {3, 60}, {7, 100}, {11, 30}, {12, 40}});
}
void BM_PeerAutoWah(benchmark::State& state) { RunPeer(state, "Auto-wah", "fomp"); }
// Resonance step 60, LFO depth step 50.
void BM_Movikelor(benchmark::State& state) { RunBuiltIn(state, 162, {{4, 60}, {13, 50}}); }
void BM_PeerMdaRezFilter(benchmark::State& state) { RunPeer(state, "MDA RezFilter", "mda-lv2"); }

#define WAH_BENCH(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime()
WAH_BENCH(BM_Grelvo);
WAH_BENCH(BM_GrelvoMorl1CompressorFuzz);
WAH_BENCH(BM_PeerAutoWah);
WAH_BENCH(BM_Movikelor);
WAH_BENCH(BM_PeerMdaRezFilter);

}  // namespace
