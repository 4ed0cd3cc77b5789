// The tempo counter and the band analyzer, each beside an LV2 peer.
// Taktoren's nearest peer, "Onset Trigger - Bassdrum Detection Stereo",
// does other work (nine channels of followers), so the tempo counter's
// goal is the floor for such effects: under 10 ms of CPU per stereo second
// at 44.1 kHz on one core ("floor_met"). The peer's figures are printed
// beside it only as information. The 31-band third-octave analyzer (both
// channels measured, every band read) runs against "1/3 Octave Spectrum
// Display Stereo" and should need at most the peer's time; it has no
// plug-in of its own here, so it runs as a DSP object over the same number
// of stereo frames, and the empty chain's bounce shows the engine's share
// in the peers' figures. Each figure is CPU time per stereo second of
// audio, in a mix chain that the engine bounces offline unless named
// "Direct".
#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench/plugins/chain_bounce.h"
#include "bench/plugins/direct_run.h"
#include "dsp/band_analyzer_dsp.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_table.h"
#include "platform/audiounit/instance.h"
#include "plugins/metering-utility/metering_family.h"
#include "plugins/metering-utility/tempo_detect_shell.h"

namespace {

using namespace chain_bench;

const bool kBuiltInOnly = [] {
  SetCatalogueSources(kBuiltInPlugIns);
  RegisterMeteringPlugIns(&CPlugTab::RegisterFactory);
  return true;
}();

// Taktoren in the chain beside the peer, both at defaults, by turns. The
// peer answers with MIDI notes only (two audio inputs, no audio outputs),
// so it leaves no signal whose change could be checked.
void BM_TaktorenBesideOnsetTriggerBassdrumStereo(benchmark::State& state) {
  const std::string name = "Onset Trigger - Bassdrum Detection Stereo";
  CZEPTPlugInProcessor* ours = BuiltIn(CTempoDetectShell::kPlugInId);
  platform::audiounit::Component component = FindComponent(name);
  CZEPTPlugInProcessor* p = nullptr;
  std::unique_ptr<CAudioUnitsDescriptor> keep;
  if (component) {
    platform::audiounit::ComponentDescription description;
    platform::audiounit::getComponentInfo(component, &description, nullptr);
    keep = std::make_unique<CAudioUnitsDescriptor>(name, "peer", 2, 0, description, component, false);
    p = keep->CreateInstance(0);
    if (p && p->Prepare() != 1) p = nullptr;
  }
  if (!ours || !p) {
    if (ours) ours->Release();
    return state.SkipWithError("the tempo counter or x42-plugins' onset trigger is missing");
  }
  state.SetLabel("both at defaults (the peer has no audio outputs and does other work)");
  BounceBesidePeer(state, {ours}, {p}, Material("sine 60 fade 0 0.05 0.2 repeat 100 gain -6"));
}
BENCHMARK(BM_TaktorenBesideOnsetTriggerBassdrumStereo)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

// Outside the engine on the same stereo noise, by turns, pass for pass.
void BM_TaktorenBesidePeerDirect(benchmark::State& state) {
  direct_run::MeasureBuiltInBesideStereoPeer(state, CTempoDetectShell::kPlugInId,
                                             "Onset Trigger - Bassdrum Detection Stereo",
                                             "the tempo counter does not start or the onset trigger is missing");
}
BENCHMARK(BM_TaktorenBesidePeerDirect)->Unit(benchmark::kMillisecond)->Iterations(40)->UseRealTime();

void BM_BandAnalyzerThirdOctaveStereo(benchmark::State& state) {
  constexpr long kBlock = 512;
  CBandAnalyzerDSP dsp(float(kRate), 2, kBlock, 31);
  dsp.SetInputMode(3);
  dsp.SetIntegration(0);
  std::vector<float> left(kBlock), right(kBlock), outLeft(kBlock), outRight(kBlock);
  uint32_t noise = 22222;
  for (long i = 0; i < kBlock; ++i) {
    noise = noise * 1664525u + 1013904223u;
    left[i] = float(int32_t(noise)) * 2.0e-10f;
    right[i] = -0.5f * left[i];
  }
  float* in[2] = {left.data(), right.data()};
  float* out[2] = {outLeft.data(), outRight.data()};
  double cpuSeconds = 0.0;
  for (auto _ : state) {
    const std::clock_t start = std::clock();
    for (int64_t at = 0; at < kFrames; at += kBlock) {
      TBufferList list{int32_t(at), int32_t(kBlock), in, out};
      dsp.ProcessBlock(list);
      // The display reads every band's level and hold about 30 times a second.
      if ((at / kBlock) % 3 == 0)
        for (long k = 0; k < 31; ++k) benchmark::DoNotOptimize(dsp.GetBandLevel(k) + dsp.GetBandHold(k));
    }
    cpuSeconds += double(std::clock() - start) / CLOCKS_PER_SEC;
  }
  state.counters["cpu_ms_per_stereo_second"] = cpuSeconds * 1000.0 / double(state.iterations()) / double(kSeconds);
}
BENCHMARK(BM_BandAnalyzerThirdOctaveStereo)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PeerThirdOctaveSpectrumStereo(benchmark::State& state) {
  std::unique_ptr<CAudioUnitsDescriptor> keep;
  CZEPTPlugInProcessor* p = Peer("1/3 Octave Spectrum Display Stereo", keep);
  if (!p) {
    state.SkipWithError("x42-plugins is not installed");
    return;
  }
  BounceThrough(state, {p}, Material());
}
BENCHMARK(BM_PeerThirdOctaveSpectrumStereo)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_EmptyChain(benchmark::State& state) { BounceThrough(state, {}, Material()); }
BENCHMARK(BM_EmptyChain)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
