// The EQ and filter plug-ins beside LV2 peers, each alone in a mix chain
// that the engine bounces offline: Brondel against "Calf Equalizer 5 Band",
// Tessivan against "Single band parametric", Rakso against "DJ EQ", Narvel
// against "Triple band parametric with shelves", Altorin and Fundrel
// against "x42-eq - Parametric Equalizer Stereo", Ostrel and Ulmaro
// against "Invada High Pass Filter (stereo)" and "Invada Low Pass
// Filter (stereo)", each pair by turns. The figure is CPU time per stereo
// second of audio and ours over the peer's; each plug-in should need at
// most its peer's.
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

// Each pair by turns, set alike where both have the parameter; the label
// names every setting as each side's faders read it. A peer with mono
// ports only runs as two instances, one per channel.

// One peak at 1 kHz, +6 dB, about an octave wide (ours' Q 1.4, the peer's
// bandwidth 1 octave) on both.
void BM_TessivanBesideSingleBandParametric(benchmark::State& s) {
  BuiltInBesidePeerAlike(s, 139, {{"Gain", 6.0}, {"Frequency", 1000.0}, {"Q-Factor", 1.4}}, "Single band parametric",
                         {{"Gain (dB)", 6.0}, {"Frequency (Hz)", 1000.0}, {"Bandwidth (octaves)", 1.0}}, "",
                         Material(kMaterial));
}
BENCHMARK(BM_TessivanBesideSingleBandParametric)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

// Low shelf at 120 Hz, a peak at 1.2 kHz and a high shelf at 11 kHz, each
// +6 dB, on both (the frequencies ours' coarse steps reach); the peer's
// second and third peaks stay at 0 dB (ours has one peak).
void BM_NarvelBesideTripleBandParametricWithShelves(benchmark::State& s) {
  BuiltInBesidePeerAlike(s, 174,
                         {{"Low Shelf", 6.0}, {"Low Frequency", 120.0}, {"Gain", 6.0}, {"Frequency", 1200.0},
                          {"High Shelf", 6.0}, {"High Frequency", 11000.0}},
                         "Triple band parametric with shelves",
                         {{"Low-shelving gain (dB)", 6.0}, {"Low-shelving frequency (Hz)", 120.0},
                          {"Band 1 gain (dB)", 6.0}, {"Band 1 frequency (Hz)", 1200.0},
                          {"High-shelving gain (dB)", 6.0}, {"High-shelving frequency (Hz)", 11000.0}},
                         "ours' Q, the peer's slopes and bandwidth at defaults; the peer's bands 2 and 3 at 0 dB",
                         Material(kMaterial));
}
BENCHMARK(BM_NarvelBesideTripleBandParametricWithShelves)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

// One peak at 1 kHz, +6 dB, on both: the peer's first section (its
// frequency texts leave out "k"); its other sections, shelves and filters
// stay off.
void RunBesideX42Eq(benchmark::State& s, int32_t id) {
  BuiltInBesidePeerAlike(s, id, {{"Gain", 6.0}, {"Frequency", 1000.0}}, "x42-eq - Parametric Equalizer Stereo",
                         {{"Section 1", 0.0, 1}, {"Frequency 1", 1000.0, -1, -1.0, true}, {"Gain 1", 6.0}},
                         "the peer's bandwidth 1 at its default; its other sections, shelves and filters off",
                         Material(kMaterial));
}
void BM_AltorinBesideX42ParametricEqualizerStereo(benchmark::State& s) { RunBesideX42Eq(s, 143); }
BENCHMARK(BM_AltorinBesideX42ParametricEqualizerStereo)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();
void BM_FundrelBesideX42ParametricEqualizerStereo(benchmark::State& s) { RunBesideX42Eq(s, 142); }
BENCHMARK(BM_FundrelBesideX42ParametricEqualizerStereo)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

// High pass at 200 Hz, low pass at 5 kHz, on both. Ours' order (the peer
// has none) and smoothing, the peer's gain, clip and drive at defaults.
void BM_OstrelBesideInvadaHighPassStereo(benchmark::State& s) {
  BuiltInBesidePeerAlike(s, 141, {{"Frequency", 200.0}}, "Invada High Pass Filter (stereo)", {{"Frequency", 200.0}},
                         "ours' order and smoothing, the peer's gain, soft clip and drive at defaults",
                         Material(kMaterial));
}
BENCHMARK(BM_OstrelBesideInvadaHighPassStereo)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();
void BM_UlmaroBesideInvadaLowPassStereo(benchmark::State& s) {
  BuiltInBesidePeerAlike(s, 140, {{"Frequency", 5000.0}}, "Invada Low Pass Filter (stereo)", {{"Frequency", 5000.0}},
                         "ours' order and smoothing, the peer's gain, soft clip and drive at defaults",
                         Material(kMaterial));
}
BENCHMARK(BM_UlmaroBesideInvadaLowPassStereo)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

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

}  // namespace
