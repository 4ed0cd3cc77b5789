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

// One of our plug-ins with its parameters at the given steps (index, step),
// notified as a host sets them (a silent step reaches the controller but
// never the DSP), beside the peer (two mono instances when it has mono
// ports only) set by name, by turns; the label names both sides' settings
// as their faders read them, then `rest`.
void RunBesidePeer(benchmark::State& state, int32_t id, std::vector<std::pair<long, int>> steps, const char* name,
                   const std::vector<Setting>& peerSettings, const std::string& rest) {
  CZEPTPlugInProcessor* ours = BuiltIn(id);
  std::unique_ptr<CAudioUnitsDescriptor> keep[2];
  bool mono = false;
  const std::vector<CZEPTPlugInProcessor*> chain = StereoOrTwiceMonoPeer(name, keep, mono);
  if (!ours || chain.empty()) {
    if (ours) ours->Release();
    for (CZEPTPlugInProcessor* p : chain) p->Release();
    return state.SkipWithError((std::string("our plug-in or the peer is missing: ") + name).c_str());
  }
  std::string oursSet;
  for (auto [index, step] : steps) {
    CZEPTFader* fader = ours->Parameter(static_cast<int32_t>(index));
    fader->SetValue(step, true);
    char text[64] = {};
    fader->ValueText(text, sizeof text, fader->GetValue());
    oursSet += (oursSet.empty() ? "" : ", ") + fader->GetCFName() + " " + text;
  }
  std::string missing, peerSet;
  for (CZEPTPlugInProcessor* p : chain) peerSet = ApplySettings(p, peerSettings, missing);
  if (!missing.empty()) {
    ours->Release();
    for (CZEPTPlugInProcessor* p : chain) p->Release();
    return state.SkipWithError(("the peer has no " + missing).c_str());
  }
  BounceBesidePeerChanging(state, {ours}, chain, Material(kMaterial),
                           "ours: " + oursSet + "; peer" + (mono ? " (two mono instances)" : "") + ": " + peerSet +
                               "; " + rest);
}

// The fomp auto-wah's controls are fractions: its base frequency at 0.3 as
// ours' pedal, its range (envelope depth) at its most (ours' depth at step
// 100 of its range), fully wet as ours is.
const std::vector<Setting> kAutoWahLikeGrelvo = {{"Freq", 0.3}, {"Range", 1.0}, {"Mix", 1.0}};

// Mode entry 4 (CryB), pedal step 60 (0.3), envelope depth step 100,
// attack step 40, release step 60; automatic gain on by default.
void BM_GrelvoBesideAutoWah(benchmark::State& state) {
  RunBesidePeer(state, 155, {{1, 4}, {3, 60}, {7, 100}, {8, 40}, {9, 60}}, "Auto-wah", kAutoWahLikeGrelvo,
                "ours' mode, attack and release, the peer's drive and decay at defaults");
}
// The two-filter model with compressor and fuzz: ours' dearest setting
// (the peer has neither compressor nor fuzz).
void BM_GrelvoMorl1CompressorFuzzBesideAutoWah(benchmark::State& state) {
  RunBesidePeer(state, 155, {{1, 5}, {3, 60}, {7, 100}, {11, 30}, {12, 40}}, "Auto-wah", kAutoWahLikeGrelvo,
                "ours' compressor and fuzz on (the peer has neither), the peer's drive and decay at defaults");
}
// Resonance 60 % and LFO depth 50 % on both (the peer's fractions 0.6 and
// 0.5).
void BM_MovikelorBesideMdaRezFilter(benchmark::State& state) {
  RunBesidePeer(state, 162, {{4, 60}, {13, 50}}, "MDA RezFilter", {{"Res", 0.6}, {"LFO->VCF", 0.5}},
                "cutoffs and rates of each, the peer's envelope amount at defaults");
}

#define WAH_BENCH(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime()
WAH_BENCH(BM_GrelvoBesideAutoWah);
WAH_BENCH(BM_GrelvoMorl1CompressorFuzzBesideAutoWah);
WAH_BENCH(BM_MovikelorBesideMdaRezFilter);

}  // namespace
