// The channel EQ beside its LV2 peer, each alone in a mix chain that the
// engine bounces offline: the eight-band face (every band on) against
// "LSP Parametric Equalizer x16 Stereo" in IIR mode, the linear-phase face
// against the same peer in FIR mode, each peer with eight filters on. The
// figure is CPU time per stereo second of audio; each face should need at
// most its peer's.
//
// The spectrum-matching engine has no shell in the mix chain yet, so it is
// timed on its own blocks beside "LSP Graphic Equalizer x32 Stereo" in FIR
// mode bounced through the chain; the bounce of an empty chain is timed
// too, so that the peer's figure can be read without the engine's own
// file reading and mixing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/plugins/chain_bounce.h"
#include "engine/catalogue.h"
#include "engine/engine_interface.h"
#include "engine/named_object.h"
#include "engine/playlist/playlist_net.h"
#include "engine/plugin_processor.h"
#include "engine/plugins/builtin_table.h"
#include "engine/plugins/unit_loader.h"
#include "engine/plugins/unit_processor.h"
#include "platform/audiounit/component.h"
#include "platform/coreaudio/device_list.h"
#include "plugins/eq-filter/channel-eq/channel_eq_family.h"
#include "plugins/eq-filter/channel-eq/multiband_eq_shells.h"
#include "plugins/eq-filter/channel-eq/spectrum_template_eq_dsp.h"

namespace {

namespace au = platform::audiounit;

using namespace chain_bench;

const bool kBuiltInOnly = [] {
  SetCatalogueSources(kBuiltInPlugIns);
  RegisterChannelEqPlugIns(&CPlugTab::RegisterFactory);
  return true;
}();

// Bounces the material through the plug-in (none: an empty chain) once
// per iteration.
void BounceThrough(benchmark::State& state, CZEPTPlugInProcessor* plugIn) {
  chain_bench::BounceThrough(state, {plugIn}, Material("pinknoise gain -6"));
}



// Both cuts on; every shelf and peak 3 dB up. Notified, as a host sets
// them: a silent step never reaches the DSP.
void EightBands(CZEPTPlugInProcessor* p) {
  for (long index : {CChannelEQShellBasis::kLowCutOn, CChannelEQShellBasis::kHighCutOn})
    p->Parameter(static_cast<int32_t>(index))->SetValueFromFloat(1.0f, true);
  for (long index : {7L, 11L, 15L, 19L, 23L, 27L}) p->Parameter(static_cast<int32_t>(index))->SetValueFromFloat(3.0f, true);
}

// Ours with eight bands in use (range(0) 0: the eight-band face, 1: the
// linear-phase face) beside the peer with eight filters on, each 3 dB up
// (gain 1.41), in its IIR (0) or FIR (1) mode, by turns.
void BM_ChannelEqBesideParametricEqualizerX16Stereo(benchmark::State& state) {
  const bool linear = state.range(0) == 1;
  CZEPTPlugInProcessor* ours =
      BuiltIn(linear ? CLinearPhaseMultiBandEQShell::kPlugInId : CMultiBandEQShell::kPlugInId);
  std::unique_ptr<CAudioUnitsDescriptor> keep;
  CZEPTPlugInProcessor* peer = PortListingPeer("LSP Parametric Equalizer x16 Stereo", keep);
  CZEPTFader* mode = peer ? FindFader(peer, "Equalizer mode") : nullptr;
  if (!ours || !mode) {
    if (ours) ours->Release();
    if (peer) peer->Release();
    return state.SkipWithError("the channel EQ or lsp-plugins-lv2's parametric equalizer (with its mode) is missing");
  }
  EightBands(ours);
  mode->SetValueFromFloat(float(state.range(0)), true);
  char modeText[64] = {};
  mode->ValueText(modeText, sizeof modeText, mode->GetValue());
  for (int band = 0; band < 8; ++band) {
    if (CZEPTFader* type = FindFader(peer, "Filter type " + std::to_string(band))) type->SetValueFromFloat(1.0f, true);
    if (CZEPTFader* gain = FindFader(peer, "Gain " + std::to_string(band))) gain->SetValueFromFloat(1.41f, true);
  }
  BounceBesidePeerChanging(state, {ours}, {peer}, Material("pinknoise gain -6"),
                           std::string("ours: ") + (linear ? "linear-phase" : "eight-band") +
                               " face, both cuts on, shelves and peaks +3 dB; peer: " + modeText +
                               ", filters 0..7 type 1, gain 1.41 (+3 dB); frequencies and widths of each at defaults");
}
BENCHMARK(BM_ChannelEqBesideParametricEqualizerX16Stereo)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9)
    ->UseRealTime();

void BM_EmptyChainBounce(benchmark::State& state) { BounceThrough(state, nullptr); }
BENCHMARK(BM_EmptyChainBounce)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Matching on, a template 1 dB per third of a decade off the material,
// linear phase; range(0) switches the live analyzer (1, the default, on).
void BM_SpectrumMatchEngine(benchmark::State& state) {
  CSpectrumTemplateEQDSP engine(float(kRate), 2, nullptr, 512, 12.0f, 20.0f, 100, 0.0f, 0.0f, 0);
  const long points = engine.LevelPoints();
  std::vector<float> tilt(static_cast<size_t>(points)), flat(static_cast<size_t>(points), -40.0f);
  for (long i = 0; i < points; ++i) tilt[size_t(i)] = -40.0f + 0.03f * float(i);
  const float* templ[] = {tilt.data(), tilt.data()};
  const float* current[] = {flat.data(), flat.data()};
  engine.SetParameter(CSpectrumTemplateEQDSP::kPhase, 0.0f);
  engine.SetParameter(CSpectrumTemplateEQDSP::kAnalyzerOn, float(state.range(0)));
  engine.SetSpectrum(CSpectrumTemplateEQDSP::kTemplate, 2, points, engine.LevelFrequencies(), templ);
  engine.SetSpectrum(CSpectrumTemplateEQDSP::kCurrent, 2, points, engine.LevelFrequencies(), current);
  engine.SetParameter(CSpectrumTemplateEQDSP::kMatch, 1.0f);

  constexpr int32_t kBlock = 512;
  std::vector<float> left(kBlock), right(kBlock), outLeft(kBlock), outRight(kBlock);
  std::mt19937 random(1);
  std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
  for (int32_t i = 0; i < kBlock; ++i) left[size_t(i)] = right[size_t(i)] = uniform(random);
  float* ins[] = {left.data(), right.data(), nullptr, nullptr};
  float* outs[] = {outLeft.data(), outRight.data()};
  double cpuSeconds = 0.0;
  for (auto _ : state) {
    const std::clock_t start = std::clock();
    for (int64_t at = 0; at < kFrames; at += kBlock) {
      TBufferList list{static_cast<int32_t>(at), kBlock, ins, outs};
      engine.ProcessList(list);
    }
    benchmark::DoNotOptimize(outLeft.data());
    cpuSeconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  }
  state.counters["cpu_ms_per_stereo_second"] =
      1000.0 * cpuSeconds / (static_cast<double>(kSeconds) * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SpectrumMatchEngine)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PeerGraphicEqualizerX32StereoFIR(benchmark::State& state) {
  std::unique_ptr<CAudioUnitsDescriptor> keep;
  CZEPTPlugInProcessor* p = PortListingPeer("LSP Graphic Equalizer x32 Stereo", keep);
  if (!p) {
    state.SkipWithError("lsp-plugins-lv2 is not installed");
    return;
  }
  if (CZEPTFader* mode = FindFader(p, "Equalizer mode")) mode->SetValueFromFloat(1.0f, false);
  else state.SkipWithError("the peer has no equalizer mode");
  // The same kind of tilt as the engine's match: -6 dB at the lowest band
  // to +6 dB at the highest (the peer's gains are linear).
  const char* bands[] = {"16", "20", "25", "31.5", "40", "50", "63", "80", "100", "125", "160",
                         "200", "250", "315", "400", "500", "630", "800", "1K", "1.25K", "1.6K", "2K",
                         "2.5K", "3.15K", "4K", "5K", "6.3K", "8K", "10K", "12.5K", "16K", "20K"};
  for (int i = 0; i < 32; ++i)
    if (CZEPTFader* gain = FindFader(p, std::string("Band gain ") + bands[i]))
      gain->SetValueFromFloat(std::pow(10.0f, (-6.0f + 12.0f * float(i) / 31.0f) / 20.0f), false);
  BounceThrough(state, p);
}
BENCHMARK(BM_PeerGraphicEqualizerX32StereoFIR)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
