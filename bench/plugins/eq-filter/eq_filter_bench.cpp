// The EQ and filter plug-ins beside LV2 peers, each alone in a mix chain
// that the engine bounces offline: Brondel against "Calf Equalizer 5 Band",
// Tessivan against "Single band parametric", Rakso against "DJ EQ", Narvel
// against "Triple band parametric with shelves", Altorin and Fundrel
// against "x42-eq - Parametric Equalizer Stereo", Ostrel and Ulmaro at
// order 12 against "Invada High Pass Filter (stereo)" and "Invada Low Pass
// Filter (stereo)". The figure is CPU time per stereo second of audio; each
// plug-in should need at most its peer's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/plugins/chain_bounce.h"
#include "engine/catalogue.h"
#include "engine/engine_interface.h"
#include "engine/playlist/playlist_net.h"
#include "engine/plugins/builtin_table.h"
#include "engine/plugins/unit_loader.h"
#include "engine/plugins/unit_processor.h"
#include "platform/audiounit/component.h"
#include "platform/coreaudio/device_list.h"
#include "plugins/eq-filter/eq_filter_family.h"

namespace {

namespace au = platform::audiounit;

using namespace chain_bench;

const bool kBuiltInOnly = [] {
  SetCatalogueSources(kBuiltInPlugIns);
  RegisterEqFilterPlugIns(&CPlugTab::RegisterFactory);
  return true;
}();

const char* const kMaterial = "pinknoise tremolo 0.5 80 gain -12";

// Bounces the material through the plug-in (none: an empty chain) once
// per iteration.
void BounceThrough(benchmark::State& state, CZEPTPlugInProcessor* plugIn) {
  chain_bench::BounceThrough(state, {plugIn}, Material(kMaterial));
}


// One of our plug-ins with its parameters at the given steps (index, step).
void RunBuiltIn(benchmark::State& state, int32_t id, std::vector<std::pair<long, int>> steps) {
  CZEPTPlugInProcessor* p = BuiltIn(id);
  if (!p) {
    state.SkipWithError("the plug-in is not in the catalogue");
    return;
  }
  // Notified, as a host sets it: a silent step reaches the controller but
  // never the DSP, which would run at its defaults.
  for (auto [index, step] : steps) p->Parameter(index)->SetValue(step, true);
  BounceThrough(state, p);
}

// The peer in stereo, or as two mono instances when it has mono ports only
// (the label then says so).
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

// Gains are steps of 0.5 dB from -18 (36 is 0 dB); Rakso's from -30.
void BM_Brondel(benchmark::State& state) {
  // +6 dB on bands 1 and 5 (shelves), 2 and 4 (peaks), -6 dB on band 3.
  RunBuiltIn(state, 173, {{5, 48}, {10, 48}, {14, 24}, {19, 48}, {24, 48}});
}
void BM_PeerCalfEqualizer5Band(benchmark::State& state) {
  RunPeer(state, "Calf Equalizer 5 Band", "calf-plugins");
}
// The swh-lv2 single and triple band parametrics have mono ports only: each
// runs as two instances, one per channel.
void BM_Tessivan(benchmark::State& state) { RunBuiltIn(state, 139, {{1, 48}}); }
void BM_PeerSingleBandParametric(benchmark::State& state) {
  RunPeer(state, "Single band parametric", "swh-lv2");
}
void BM_Rakso(benchmark::State& state) { RunBuiltIn(state, 167, {{1, 72}, {4, 72}, {5, 72}}); }
void BM_PeerDjEq(benchmark::State& state) { RunPeer(state, "DJ EQ", "swh-lv2"); }
void BM_Narvel(benchmark::State& state) { RunBuiltIn(state, 174, {{1, 48}, {5, 48}, {6, 48}}); }
void BM_PeerTripleBandParametricWithShelves(benchmark::State& state) {
  RunPeer(state, "Triple band parametric with shelves", "swh-lv2");
}
void BM_Altorin(benchmark::State& state) { RunBuiltIn(state, 143, {{1, 48}}); }
void BM_Fundrel(benchmark::State& state) { RunBuiltIn(state, 142, {{1, 48}}); }
void BM_PeerX42ParametricEqualizerStereo(benchmark::State& state) {
  RunPeer(state, "x42-eq - Parametric Equalizer Stereo", "x42-plugins");
}
// Order step 11 of 1..12: twelve sections.
void BM_OstrelOrder12(benchmark::State& state) { RunBuiltIn(state, 141, {{2, 11}}); }
void BM_PeerInvadaHighPassStereo(benchmark::State& state) {
  RunPeer(state, "Invada High Pass Filter (stereo)", "invada-studio-plugins-lv2");
}
void BM_UlmaroOrder12(benchmark::State& state) { RunBuiltIn(state, 140, {{2, 11}}); }
void BM_PeerInvadaLowPassStereo(benchmark::State& state) {
  RunPeer(state, "Invada Low Pass Filter (stereo)", "invada-studio-plugins-lv2");
}

// Both with all five bands on: low shelf +6 dB, peaks +6, -6 and +6 dB,
// high shelf +6 dB, each at its own default frequencies; by turns.
void BM_BrondelBesideCalfEqualizer5Band(benchmark::State& state) {
  CZEPTPlugInProcessor* ours = BuiltIn(173);
  std::unique_ptr<CAudioUnitsDescriptor> keep;
  CZEPTPlugInProcessor* peer = PortListingPeer("Calf Equalizer 5 Band", keep);
  if (!ours || !peer) {
    if (ours) ours->Release();
    if (peer) peer->Release();
    return state.SkipWithError("Brondel or calf-plugins' five-band EQ is missing");
  }
  for (auto [index, step] : std::initializer_list<std::pair<long, int>>{{5, 48}, {10, 48}, {14, 24}, {19, 48}, {24, 48}})
    ours->Parameter(static_cast<int32_t>(index))->SetValue(step, true);
  // The peer's bands are off by default: step 1 of each band's activity
  // runs it on both channels. Its levels are factors: 2 is +6 dB, 0.5 is
  // -6 dB.
  std::string peerSet;
  for (const char* name : {"LS Active", "F1 Active", "F2 Active", "F3 Active", "HS Active"}) {
    CZEPTFader* active = FindFader(peer, name);
    if (!active) return state.SkipWithError("the peer lacks a band switch");
    active->SetValue(1, true);
    char text[64] = {};
    active->ValueText(text, sizeof text, active->GetValue());
    peerSet += std::string(peerSet.empty() ? "" : ", ") + name + " " + text;
  }
  for (auto [name, factor] : std::initializer_list<std::pair<const char*, double>>{
           {"Level L", 2.0}, {"Level 1", 2.0}, {"Level 2", 0.5}, {"Level 3", 2.0}, {"Level H", 2.0}}) {
    const std::string text = SetPeerAtLeast(peer, name, factor);
    if (text.empty()) return state.SkipWithError("the peer lacks a band level");
    peerSet += std::string(peerSet.empty() ? "" : ", ") + name + " " + text;
  }
  BounceBesidePeerChanging(state, {ours}, {peer}, Material(kMaterial),
                           "ours: low shelf +6 dB, peaks +6/-6/+6 dB, high shelf +6 dB; peer: " + peerSet);
}
BENCHMARK(BM_BrondelBesideCalfEqualizer5Band)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

// Both with their three bands raised by 6 dB: ours high shelf (15 kHz),
// peak and low shelf (50 Hz); the peer's low, mid and high bands. By turns.
void BM_RaksoBesideDjEq(benchmark::State& state) {
  CZEPTPlugInProcessor* ours = BuiltIn(167);
  std::unique_ptr<CAudioUnitsDescriptor> keep;
  CZEPTPlugInProcessor* peer = PortListingPeer("DJ EQ", keep);
  if (!ours || !peer) {
    if (ours) ours->Release();
    if (peer) peer->Release();
    return state.SkipWithError("Rakso or swh-lv2's DJ EQ is missing");
  }
  for (long index : {1L, 4L, 5L}) ours->Parameter(static_cast<int32_t>(index))->SetValue(72, true);
  std::string peerSet;
  for (const char* band : {"Lo gain", "Mid gain", "Hi gain"}) {
    std::string text = SetPeerAtLeast(peer, std::string(band) + " (dB)", 6.0);
    if (text.empty()) text = SetPeerAtLeast(peer, band, 6.0);
    if (text.empty()) return state.SkipWithError("the peer lacks a band gain");
    peerSet += std::string(peerSet.empty() ? "" : ", ") + band + " " + text;
  }
  BounceBesidePeerChanging(state, {ours}, {peer}, Material(kMaterial),
                           "ours: high shelf, peak and low shelf +6 dB; peer: " + peerSet);
}
BENCHMARK(BM_RaksoBesideDjEq)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

#define EQ_BENCH(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime()
EQ_BENCH(BM_Brondel);
EQ_BENCH(BM_PeerCalfEqualizer5Band);
EQ_BENCH(BM_Tessivan);
EQ_BENCH(BM_PeerSingleBandParametric);
EQ_BENCH(BM_Rakso);
EQ_BENCH(BM_PeerDjEq);
EQ_BENCH(BM_Narvel);
EQ_BENCH(BM_PeerTripleBandParametricWithShelves);
EQ_BENCH(BM_Altorin);
EQ_BENCH(BM_Fundrel);
EQ_BENCH(BM_PeerX42ParametricEqualizerStereo);
EQ_BENCH(BM_OstrelOrder12);
EQ_BENCH(BM_PeerInvadaHighPassStereo);
EQ_BENCH(BM_UlmaroOrder12);
EQ_BENCH(BM_PeerInvadaLowPassStereo);

}  // namespace
