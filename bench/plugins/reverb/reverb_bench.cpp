// The algorithmic reverbs beside LV2 peers, each alone in a mix chain that
// the engine bounces offline: Lumco against "MDA Ambience", Esmora against
// "Calf Reverb", Halvoran against "Dragonfly Room Reverb", Umbrane against
// "Dragonfly Hall Reverb" and Kolvan against "Plate reverb" and "Dragonfly
// Plate Reverb". The figure is
// CPU time per stereo second of audio; each reverb should need at most its
// peer's. A peer that is not installed is reported as skipped.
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

// Bounces the material through the plug-in (none: an empty chain) once
// per iteration.
void BounceThrough(benchmark::State& state, CZEPTPlugInProcessor* plugIn) {
  chain_bench::BounceThrough(state, {plugIn}, Material());
}


void BenchBuiltIn(benchmark::State& state, int32_t id) {
  CZEPTPlugInProcessor* p = BuiltIn(id);
  if (!p) {
    state.SkipWithError("the reverb is not in the catalogue");
    return;
  }
  BounceThrough(state, p);
}

void BenchPeer(benchmark::State& state, const std::string& name) {
  std::unique_ptr<CAudioUnitsDescriptor> keep;
  CZEPTPlugInProcessor* p = Peer(name, keep);
  if (!p) {
    const bool installed = FindComponent(name) != nullptr;
    state.SkipWithError(((installed ? "did not start as a stereo effect: " : "not installed: ") + name).c_str());
    return;
  }
  BounceThrough(state, p);
}

void BM_Lumco(benchmark::State& state) { BenchBuiltIn(state, 192); }
void BM_PeerMdaAmbience(benchmark::State& state) { BenchPeer(state, "MDA Ambience"); }
void BM_Esmora(benchmark::State& state) { BenchBuiltIn(state, 150); }
void BM_PeerCalfReverb(benchmark::State& state) { BenchPeer(state, "Calf Reverb"); }
void BM_Halvoran(benchmark::State& state) { BenchBuiltIn(state, 178); }
void BM_PeerDragonflyRoomReverb(benchmark::State& state) { BenchPeer(state, "Dragonfly Room Reverb"); }
void BM_Umbrane(benchmark::State& state) { BenchBuiltIn(state, 151); }
void BM_PeerDragonflyHallReverb(benchmark::State& state) { BenchPeer(state, "Dragonfly Hall Reverb"); }
void BM_Kolvan(benchmark::State& state) { BenchBuiltIn(state, 166); }
void BM_PeerPlateReverb(benchmark::State& state) { BenchPeer(state, "Plate reverb"); }

BENCHMARK(BM_Lumco)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_PeerMdaAmbience)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Esmora)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_PeerCalfReverb)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Halvoran)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_PeerDragonflyRoomReverb)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Umbrane)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_PeerDragonflyHallReverb)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Kolvan)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_PeerPlateReverb)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// "Plate reverb" has one input and two outputs, a layout the engine's chains
// refuse: Kolvan and it run again outside the engine on the same noise, the
// peer once per channel. "Dragonfly Plate Reverb", a stereo plate, runs in
// the chain as the others do.
void BM_KolvanDirect(benchmark::State& state) {
  direct_run::DirectHost host;
  std::unique_ptr<CPlugInShell> shell = direct_run::StartStereoShell(166, host);
  if (!shell) return state.SkipWithError("the reverb did not start");
  direct_run::MeasureStereoShell(state, *shell);
}
void BM_PeerPlateReverbTwiceMonoDirect(benchmark::State& state) {
  direct_run::MeasureMonoPeerTwice(state, "Plate reverb");
}
void BM_PeerDragonflyPlateReverb(benchmark::State& state) { BenchPeer(state, "Dragonfly Plate Reverb"); }

BENCHMARK(BM_KolvanDirect)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_PeerPlateReverbTwiceMonoDirect)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_PeerDragonflyPlateReverb)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
