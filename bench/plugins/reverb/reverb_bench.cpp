// The algorithmic reverbs beside LV2 peers, each alone in a mix chain that
// the engine bounces offline: Lumco against "MDA Ambience", Esmora against
// "Calf Reverb", Halvoran against "Dragonfly Room Reverb", Umbrane against
// "Dragonfly Hall Reverb" and Kolvan against "Plate reverb" and "Dragonfly
// Plate Reverb", each pair by turns. The figure is CPU time per stereo
// second of audio and ours over the peer's; each reverb should need at most
// its peer's. A peer that is not installed is reported as skipped.
#include <benchmark/benchmark.h>

#include <chrono>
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
#include "platform/coreaudio/device_list.h"
#include "plugins/reverb/reverb_family.h"

namespace {

namespace au = platform::audiounit;

using namespace chain_bench;

const bool kBuiltInOnly = [] {
  SetCatalogueSources(kBuiltInPlugIns);
  RegisterReverbPlugIns(&CPlugTab::RegisterFactory);
  return true;
}();

// Each pair by turns, set alike where both have the parameter; the label
// names every setting as each side's faders read it. The Dragonfly peers'
// cut frequencies read in kHz.

// Half wet; size at 0.7 of each side's range (the peer's default; its size
// is a bare fraction).
void BM_LumcoBesideMdaAmbience(benchmark::State& state) {
  BuiltInBesidePeerAlike(state, 192, {{"Mix", 50.0}, {"Roomsize", 0.0, -1, 0.7}}, "MDA Ambience",
                         {{"Mix", 0.5}, {"Size", 0.7}},
                         "ours' pre delay, reflectivity and density, the peer's damping and output at defaults",
                         Material());
}

// Pre delay 20 ms, high cut 5 kHz and low cut 300 Hz on both (the peer's
// treble and bass cuts at their defaults; their step texts leave out
// "k").
void BM_EsmoraBesideCalfReverb(benchmark::State& state) {
  BuiltInBesidePeerAlike(state, 150, {{"Pre Delay", 20.0}, {"Tipsel", 5000.0}, {"Sobrel", 300.0}}, "Calf Reverb",
                         {{"Pre Delay", 20.0}, {"Treble Cut", 5000.0, -1, -1.0, true}, {"Bass Cut", 300.0, -1, -1.0, true}},
                         "mixes (ours a wet share, the peer's dry and wet gains), size, decay and modulation at defaults",
                         Material());
}

// A 12 m room, 8 ms pre delay, 1 s reverb time, high cut 10 kHz on both.
void BM_HalvoranBesideDragonflyRoomReverb(benchmark::State& state) {
  BuiltInBesidePeerAlike(state, 178,
                         {{"Room Size", 12.0}, {"Predelay", 8.0}, {"Reverb Time", 1.0}, {"Tipsel", 10000.0}},
                         "Dragonfly Room Reverb",
                         {{"Size", 12.0}, {"Predelay", 8.0}, {"Decay", 1.0}, {"High Cut", 10.0}},
                         "peer's High Cut in kHz; mixes, shape, diffusion and the peer's modulation and early/late levels at defaults",
                         Material());
}

// A 24 m hall, 4 ms pre delay, 1.3 s reverb time, high cut 7.6 kHz on both
// (the peer's defaults), and half dry, half wet (ours' mix 50 %, the peer's
// dry and late levels at 50): at the default mixes ours moves the peak by
// less than the check needs.
void BM_UmbraneBesideDragonflyHallReverb(benchmark::State& state) {
  BuiltInBesidePeerAlike(state, 151,
                         {{"Room Size", 24.0}, {"Predelay", 4.0}, {"Reverb Time", 1.3}, {"Tipsel", 7600.0}, {"Mix", 50.0}},
                         "Dragonfly Hall Reverb",
                         {{"Size", 24.0}, {"Predelay", 4.0}, {"Decay", 1.3}, {"High Cut", 7.6}, {"Dry Level", 50.0}, {"Late Level", 50.0}},
                         "peer's High Cut in kHz; shape, low band and the peer's modulation and early level at defaults",
                         Material());
}

// Pre delay 10 ms (ours' least) and high cut 12 kHz (ours' most) on both.
// Ours' decay is an envelope stage in ms and the peer's a reverb time: each
// at its default.
void BM_KolvanBesideDragonflyPlateReverb(benchmark::State& state) {
  BuiltInBesidePeerAlike(state, 166, {{"Predelay", 10.0}, {"Tipsel", 12000.0}}, "Dragonfly Plate Reverb",
                         {{"Predelay", 10.0}, {"High Cut", 12.0}},
                         "peer's High Cut in kHz; envelope, mixes, density and the peer's algorithm, decay and low cut at defaults", Material());
}

#define REVERB_BENCH(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime()
REVERB_BENCH(BM_LumcoBesideMdaAmbience);
REVERB_BENCH(BM_EsmoraBesideCalfReverb);
REVERB_BENCH(BM_HalvoranBesideDragonflyRoomReverb);
REVERB_BENCH(BM_UmbraneBesideDragonflyHallReverb);
REVERB_BENCH(BM_KolvanBesideDragonflyPlateReverb);

// "Plate reverb" has one input and two outputs, a layout the engine's chains
// refuse: Kolvan and it run by turns outside the engine on the same noise,
// the peer once per channel, both at their defaults (the direct runs have
// no bounce whose peak could be checked).
void BM_KolvanDirectBesidePlateReverbTwiceMono(benchmark::State& state) {
  state.SetLabel("both at defaults; peer one instance per channel");
  direct_run::MeasureBuiltInBesideMonoPeerTwice(state, 166, "Plate reverb",
                                                "Kolvan does not start or Plate reverb is not installed");
}
REVERB_BENCH(BM_KolvanDirectBesidePlateReverbTwiceMono);

}  // namespace
