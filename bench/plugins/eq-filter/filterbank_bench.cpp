// The filterbank family beside its LV2 peers, each alone in a mix chain
// that the engine bounces offline: Zellvana at 16 bands (stereo pair mode,
// both banks running, both LFOs moving) against "Calf Vocoder" at 16 bands,
// and Prismak against "LSP Multiband Gate Stereo x8". The figure is CPU
// time per stereo second of audio; each should need at most its peer's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/plugins/chain_bounce.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_table.h"
#include "engine/plugins/unit_processor.h"
#include "plugins/eq-filter/filterbank/filterbank_dsp.h"
#include "plugins/eq-filter/filterbank/filterbank_family.h"
#include "plugins/eq-filter/filterbank/filterbank_shell.h"
#include "plugins/eq-filter/filterbank/spectral_gate_shell.h"

namespace {

using namespace chain_bench;

const bool kBuiltInOnly = [] {
  SetCatalogueSources(kBuiltInPlugIns);
  RegisterFilterbankPlugIns(&CPlugTab::RegisterFactory);
  return true;
}();

void BounceThrough(benchmark::State& state, CZEPTPlugInProcessor* plugIn) {
  chain_bench::BounceThrough(state, {plugIn}, Material("pinknoise gain -6"));
}


void BM_Zellvana16Bands(benchmark::State& state) {
  CZEPTPlugInProcessor* p = BuiltIn(CZellFilterbankShell::kPlugInId);
  if (!p) {
    state.SkipWithError("the filterbank is not in the catalogue");
    return;
  }
  using P = CZellFilterbankDSP;
  const std::pair<long, float> values[] = {{P::kBandCount, 16}, {P::kStereoMode, 1}, {P::kLfoToFormant, 0.3f},
                                           {P::kLfoToCrossfade, 0.5f}, {P::kCrossfade, 50}};
  for (auto [index, value] : values) p->Parameter(static_cast<int32_t>(index))->SetValueFromFloat(value, false);
  BounceThrough(state, p);
}
BENCHMARK(BM_Zellvana16Bands)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PeerCalfVocoder16Bands(benchmark::State& state) {
  std::unique_ptr<CAudioUnitsDescriptor> keep;
  CZEPTPlugInProcessor* p = PortListingPeer("Calf Vocoder", keep);
  if (!p) {
    // Its two side-chain inputs count as audio inputs: four, more than the
    // host's stereo chains take.
    state.SkipWithError("calf-plugins is not installed or its vocoder does not open with two channels");
    return;
  }
  // The band count is an index into 4, 8, 16 and 32 bands.
  if (CZEPTFader* bands = FindFader(p, "Bands")) bands->SetValueFromFloat(2.0f, false);
  else state.SkipWithError("the peer has no band count");
  BounceThrough(state, p);
}
BENCHMARK(BM_PeerCalfVocoder16Bands)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Prismak(benchmark::State& state) {
  CZEPTPlugInProcessor* p = BuiltIn(CFreqBandGateShell::kPlugInId);
  if (!p) {
    state.SkipWithError("the spectral gate is not in the catalogue");
    return;
  }
  p->Parameter(CFreqBandGateShell::kCentreModulation)->SetValueFromFloat(20.0f, false);
  p->Parameter(CFreqBandGateShell::kBandwidth)->SetValueFromFloat(2000.0f, false);
  BounceThrough(state, p);
}
BENCHMARK(BM_Prismak)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PeerMultibandGateStereoX8(benchmark::State& state) {
  std::unique_ptr<CAudioUnitsDescriptor> keep;
  CZEPTPlugInProcessor* p = PortListingPeer("LSP Multiband Gate Stereo x8", keep);
  if (!p) {
    state.SkipWithError("lsp-plugins-lv2 is not installed");
    return;
  }
  BounceThrough(state, p);
}
BENCHMARK(BM_PeerMultibandGateStereoX8)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_EmptyChainBounce(benchmark::State& state) { BounceThrough(state, nullptr); }
BENCHMARK(BM_EmptyChainBounce)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
