// The modulation plug-ins beside LV2 peers, each alone in a mix chain that
// the engine bounces offline: Vorquen against "Calf Rotary Speaker",
// Melvar against "CS Chorus 1", Jetrova and Wobbelon against "Calf
// Flanger", Quenta against "Calf Phaser", Pulvin against "Calf Pulsator",
// Plurvo with eight voices against "Calf Multi Chorus", Wavrelos against
// "GxTubeVibrato"; the imaging plug-ins Lateska against "Calf Haas Stereo
// Enhancer", Breitan against "Calf Multi Spread", Richtane against "Calf
// Stereo Tools"; Hobrel II against "Rubber Band Stereo Pitch Shifter" and
// swh's "AM pitchshifter" (mono); Zirkolan
// against swh's "Bode frequency shifter" (mono, one in and two out, run
// once per channel outside the engine, beside Zirkolan run the same way,
// apart and by turns).
// A mono peer runs twice in the chain, once per channel of the stereo
// material. The figure is CPU time per stereo second of audio; each
// plug-in should need at most its peer's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/plugins/chain_bounce.h"
#include "bench/plugins/direct_run.h"
#include "engine/catalogue.h"
#include "engine/engine_interface.h"
#include "engine/playlist/playlist_net.h"
#include "engine/plugins/builtin_table.h"
#include "engine/plugins/unit_loader.h"
#include "engine/plugins/unit_processor.h"
#include "platform/audiounit/component.h"
#include "platform/audiounit/instance.h"
#include "platform/coreaudio/device_list.h"
#include "plugin-framework/host.h"
#include "plugin-framework/plugin_shell.h"
#include "plugins/modulation-pitch/modulation_family.h"

namespace {

namespace au = platform::audiounit;

using namespace chain_bench;
using namespace direct_run;

const bool kBuiltInOnly = [] {
  SetCatalogueSources(kBuiltInPlugIns);
  RegisterModulationPlugIns(&CPlugTab::RegisterFactory);
  return true;
}();

// Bounces the chain through the material once per iteration.
void BounceThrough(benchmark::State& state, const std::vector<CZEPTPlugInProcessor*>& chain) {
  chain_bench::BounceThrough(state, chain, Material());
}



// Ours, with its parameters at the given steps.
void Ours(benchmark::State& state, int32_t id, std::vector<std::pair<int32_t, int>> steps) {
  CZEPTPlugInProcessor* p = BuiltIn(id);
  if (!p) {
    state.SkipWithError("the plug-in is not in the catalogue");
    return;
  }
  // Notified, as a host sets it: a silent step reaches the controller but
  // never the DSP, which would run at its defaults.
  for (auto [index, step] : steps) p->Parameter(index)->SetValue(step, true);
  BounceThrough(state, {p});
}

// A mono peer (one channel) runs as two instances, one per channel.
void Theirs(benchmark::State& state, const std::string& name, int channels) {
  const int instances = channels == 1 ? 2 : 1;
  std::vector<std::unique_ptr<CAudioUnitsDescriptor>> keep(instances);
  std::vector<CZEPTPlugInProcessor*> chain;
  for (auto& k : keep) {
    CZEPTPlugInProcessor* p = Peer(name, k, channels);
    if (!p) {
      state.SkipWithError((name + " is not installed").c_str());
      return;
    }
    chain.push_back(p);
  }
  BounceThrough(state, chain);
}

#define SV_BENCH(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime()

// "Rotor Speed" "Tremolo".
void BM_Vorquen(benchmark::State& s) { Ours(s, 230, {{1, 2}}); }
SV_BENCH(BM_Vorquen);
void BM_PeerCalfRotarySpeaker(benchmark::State& s) { Theirs(s, "Calf Rotary Speaker", 2); }
SV_BENCH(BM_PeerCalfRotarySpeaker);

void BM_Melvar(benchmark::State& s) { Ours(s, 145, {}); }
SV_BENCH(BM_Melvar);
void BM_PeerCSChorus1TwiceMono(benchmark::State& s) { Theirs(s, "CS Chorus 1", 1); }
SV_BENCH(BM_PeerCSChorus1TwiceMono);

// Feedback step 150 (+51 %).
void BM_Jetrova(benchmark::State& s) { Ours(s, 146, {{4, 150}}); }
SV_BENCH(BM_Jetrova);
// De-Warble on: the modulation delay's costliest path.
void BM_Wobbelon(benchmark::State& s) { Ours(s, 181, {{9, 1}, {7, 150}}); }
SV_BENCH(BM_Wobbelon);
void BM_PeerCalfFlanger(benchmark::State& s) { Theirs(s, "Calf Flanger", 2); }
SV_BENCH(BM_PeerCalfFlanger);

// "Order" 12 stages, feedback 50 %.
void BM_Quenta(benchmark::State& s) { Ours(s, 152, {{7, 8}, {4, 50}}); }
SV_BENCH(BM_Quenta);
void BM_PeerCalfPhaser(benchmark::State& s) { Theirs(s, "Calf Phaser", 2); }
SV_BENCH(BM_PeerCalfPhaser);

void BM_Pulvin(benchmark::State& s) { Ours(s, 185, {}); }
SV_BENCH(BM_Pulvin);
void BM_PeerCalfPulsator(benchmark::State& s) { Theirs(s, "Calf Pulsator", 2); }
SV_BENCH(BM_PeerCalfPulsator);

// Eight voices.
void BM_Plurvo(benchmark::State& s) { Ours(s, 161, {{3, 7}}); }
SV_BENCH(BM_Plurvo);
void BM_PeerCalfMultiChorus(benchmark::State& s) { Theirs(s, "Calf Multi Chorus", 2); }
SV_BENCH(BM_PeerCalfMultiChorus);

// Both with eight voices, by turns.
void BM_PlurvoBesideCalfMultiChorus(benchmark::State& state) {
  CZEPTPlugInProcessor* ours = BuiltIn(161);
  std::unique_ptr<CAudioUnitsDescriptor> keep;
  CZEPTPlugInProcessor* peer = PortListingPeer("Calf Multi Chorus", keep);
  if (!ours || !peer) {
    if (ours) ours->Release();
    if (peer) peer->Release();
    return state.SkipWithError("Plurvo or calf-plugins' multi chorus is missing");
  }
  ours->Parameter(3)->SetValue(7, true);
  char oursVoices[64] = {};
  ours->Parameter(3)->ValueText(oursVoices, sizeof oursVoices, ours->Parameter(3)->GetValue());
  const std::string peerVoices = SetPeerAtLeast(peer, "Voices", 8.0);
  if (peerVoices.empty()) return state.SkipWithError("the peer has no voice count");
  BounceBesidePeerChanging(state, {ours}, {peer}, Material(),
                           std::string("ours: voices ") + oursVoices + "; peer: Voices " + peerVoices +
                               ", the rest of both at their defaults");
}
BENCHMARK(BM_PlurvoBesideCalfMultiChorus)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

// "C3", the costliest mode.
void BM_Wavrelos(benchmark::State& s) { Ours(s, 229, {{1, 6}}); }
SV_BENCH(BM_Wavrelos);
void BM_PeerGxTubeVibratoTwiceMono(benchmark::State& s) { Theirs(s, "GxTubeVibrato", 1); }
SV_BENCH(BM_PeerGxTubeVibratoTwiceMono);

// Lateska at its defaults (20 %, 1 Hz, full mix) with a channel delay of 40.
void BM_Lateska(benchmark::State& s) { Ours(s, 258, {{3, 40}}); }
SV_BENCH(BM_Lateska);
void BM_PeerCalfHaasStereoEnhancer(benchmark::State& s) { Theirs(s, "Calf Haas Stereo Enhancer", 2); }
SV_BENCH(BM_PeerCalfHaasStereoEnhancer);

// "Order" 12: eleven bands, the costliest.
void BM_Breitan(benchmark::State& s) { Ours(s, 198, {{3, 10}}); }
SV_BENCH(BM_Breitan);
void BM_PeerCalfMultiSpread(benchmark::State& s) { Theirs(s, "Calf Multi Spread", 2); }
SV_BENCH(BM_PeerCalfMultiSpread);

// Direction step 80 (+60 degrees), spread step 15 (1.5).
void BM_Richtane(benchmark::State& s) { Ours(s, 182, {{2, 80}, {3, 15}}); }
SV_BENCH(BM_Richtane);
void BM_PeerCalfStereoTools(benchmark::State& s) { Theirs(s, "Calf Stereo Tools", 2); }
SV_BENCH(BM_PeerCalfStereoTools);

// Defaults: +7 semitones, "Speech" preset, half mix.
void BM_HobrelII(benchmark::State& s) { Ours(s, 159, {}); }
SV_BENCH(BM_HobrelII);
void BM_PeerAmPitchshifterTwiceMono(benchmark::State& s) { Theirs(s, "AM pitchshifter", 1); }
SV_BENCH(BM_PeerAmPitchshifterTwiceMono);
// The dedicated stereo shifter, set to Hobrel II's +7 semitones.
void BM_PeerRubberBandStereoPitchShifter(benchmark::State& state) {
  const std::string name = "Rubber Band Stereo Pitch Shifter";
  std::unique_ptr<CAudioUnitsDescriptor> keep;
  CZEPTPlugInProcessor* p = Peer(name, keep);
  if (!p) return state.SkipWithError((name + " is not installed").c_str());
  CZEPTFader* semitones = FindFader(p, "Semitones");
  if (!semitones) return state.SkipWithError("the peer has no Semitones");
  semitones->SetValueFromFloat(7.0f, true);
  BounceThrough(state, {p});
}
SV_BENCH(BM_PeerRubberBandStereoPitchShifter);

// Defaults: "Frequency Shift Single", the Hilbert pair at twice the rate.
void BM_Zirkolan(benchmark::State& s) { Ours(s, 252, {}); }
SV_BENCH(BM_Zirkolan);

// The Bode shifter has one input and two outputs (up and down), a layout the
// engine's chains refuse: the pair is measured again outside the engine,
// each rendering the same stereo noise in blocks of 512 frames.
void BM_ZirkolanDirect(benchmark::State& state) {
  DirectHost host;
  std::unique_ptr<CPlugInShell> shell = StartStereoShell(252, host);
  if (!shell) return state.SkipWithError("the plug-in did not start");
  MeasureStereoShell(state, *shell);
}
SV_BENCH(BM_ZirkolanDirect);

void BM_PeerBodeFrequencyShifterTwiceMonoDirect(benchmark::State& state) {
  MeasureMonoPeerTwice(state, "Bode frequency shifter");
}
SV_BENCH(BM_PeerBodeFrequencyShifterTwiceMonoDirect);

// The two by turns, pass for pass: their ratio, with both in the same
// phases of the machine.
void BM_ZirkolanBesidePeerDirect(benchmark::State& state) {
  MeasureBuiltInBesideMonoPeerTwice(state, 252, "Bode frequency shifter",
                                    "Zirkolan does not start or the Bode shifter is missing");
}
BENCHMARK(BM_ZirkolanBesidePeerDirect)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

}  // namespace
