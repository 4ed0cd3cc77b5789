// The filterbank family beside its LV2 peers, each alone in a mix chain
// that the engine bounces offline: Zellvana at 16 bands (stereo pair mode,
// both banks running, both LFOs moving) against "Calf Vocoder" at 16 bands,
// and Prismak against "LSP Multiband Gate Stereo x8". The figure is CPU
// time per stereo second of audio; each should need at most its peer's.
#include <benchmark/benchmark.h>

#include <cmath>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/plugins/chain_bounce.h"
#include "bench/plugins/direct_run.h"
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


// 16 bands, stereo pair mode, both banks running, both LFOs moving.
using P = CZellFilterbankDSP;
constexpr std::pair<long, float> kZellvanaSettings[] = {
    {P::kBandCount, 16}, {P::kStereoMode, 1}, {P::kLfoToFormant, 0.3f}, {P::kLfoToCrossfade, 0.5f}, {P::kCrossfade, 50}};

void BM_Zellvana16Bands(benchmark::State& state) {
  CZEPTPlugInProcessor* p = BuiltIn(CZellFilterbankShell::kPlugInId);
  if (!p) {
    state.SkipWithError("the filterbank is not in the catalogue");
    return;
  }
  for (auto [index, value] : kZellvanaSettings)
    p->Parameter(static_cast<int32_t>(index))->SetValueFromFloat(value, true);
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
  if (CZEPTFader* bands = FindFader(p, "Bands")) bands->SetValueFromFloat(2.0f, true);
  else state.SkipWithError("the peer has no band count");
  BounceThrough(state, p);
}
BENCHMARK(BM_PeerCalfVocoder16Bands)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();


// The vocoder's side-chain inputs are more than the engine's stereo chains
// take: Zellvana and it run again outside the engine on the same noise, the
// peer with the noise on its carrier and modulator inputs alike. The peer's
// band count is an index whose counts it does not describe, so it runs at
// every index: ours should need less than the peer at any of them.
void BM_Zellvana16BandsDirect(benchmark::State& state) {
  direct_run::DirectHost host;
  std::unique_ptr<CPlugInShell> shell = direct_run::StartStereoShell(CZellFilterbankShell::kPlugInId, host);
  if (!shell) return state.SkipWithError("the filterbank did not start");
  for (auto [index, value] : kZellvanaSettings) shell->SetParameter(index, value);
  direct_run::MeasureStereoShell(state, *shell);
}
BENCHMARK(BM_Zellvana16BandsDirect)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PeerCalfVocoderDirect(benchmark::State& state) {
  auto unit = direct_run::OpenPeer("Calf Vocoder");
  if (!unit || unit->inputChannels() + unit->sideChainChannels() != 4 || unit->outputChannels() != 2)
    return state.SkipWithError("calf-plugins is not installed or its vocoder is not four in, two out");
  for (const auto& parameter : unit->parameters())
    if (parameter.name == "Bands") unit->setParameter(parameter.id, float(state.range(0)));
  std::vector<float> left = direct_run::DirectNoise(1), right = direct_run::DirectNoise(2);
  std::vector<float> outL(direct_run::kDirectBlock), outR(direct_run::kDirectBlock);
  direct_run::MeasureDirect(state, [&](long at, long n) {
    const float* in[2] = {left.data() + at, right.data() + at};
    float* out[2] = {outL.data(), outR.data()};
    if (unit->sideChainChannels() == 2) unit->renderWithSideChain(in, in, out, std::uint32_t(n));
    else {
      const float* four[4] = {in[0], in[1], in[0], in[1]};
      unit->render(four, out, std::uint32_t(n));
    }
    benchmark::DoNotOptimize(outL[0]);
  });
}
BENCHMARK(BM_PeerCalfVocoderDirect)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The two at 16 bands by turns over the same noise, the peer's band index
// at 2 (its 16 bands); before timing, each must change the noise.
void BM_Zellvana16BandsBesideCalfVocoder16BandsDirect(benchmark::State& state) {
  direct_run::DirectHost host;
  std::unique_ptr<CPlugInShell> shell = direct_run::StartStereoShell(CZellFilterbankShell::kPlugInId, host);
  auto unit = direct_run::OpenPeer("Calf Vocoder");
  if (!shell || !unit || unit->inputChannels() + unit->sideChainChannels() != 4 || unit->outputChannels() != 2)
    return state.SkipWithError("the filterbank or calf-plugins' four-in, two-out vocoder is missing");
  for (auto [index, value] : kZellvanaSettings) shell->SetParameter(index, value);
  bool bandsSet = false;
  for (const auto& parameter : unit->parameters())
    if (parameter.name == "Bands") {
      unit->setParameter(parameter.id, 2.0f);
      bandsSet = true;
    }
  if (!bandsSet) return state.SkipWithError("the peer has no band count");
  direct_run::TStereoNoise io;
  auto ours = direct_run::ShellRender(*shell, io);
  auto peer = [&](long at, long n) {
    const float* in[2] = {io.left.data() + at, io.right.data() + at};
    float* out[2] = {io.outL.data(), io.outR.data()};
    if (unit->sideChainChannels() == 2) unit->renderWithSideChain(in, in, out, std::uint32_t(n));
    else {
      const float* four[4] = {in[0], in[1], in[0], in[1]};
      unit->render(four, out, std::uint32_t(n));
    }
    benchmark::DoNotOptimize(io.outL[0]);
  };
  // A second of noise, then a block whose output must differ from its input.
  auto changes = [&](auto& render) {
    for (long at = 0; at < direct_run::kDirectRate; at += direct_run::kDirectBlock) render(at, direct_run::kDirectBlock);
    const long at = direct_run::kDirectRate;
    render(at, direct_run::kDirectBlock);
    for (long i = 0; i < direct_run::kDirectBlock; ++i)
      if (std::abs(io.outL[static_cast<size_t>(i)] - io.left[static_cast<size_t>(at + i)]) > 1e-3f) return true;
    return false;
  };
  if (!changes(ours) || !changes(peer)) return state.SkipWithError("a side leaves the noise as it was");
  state.SetLabel("ours: 16 bands, stereo pair, LFOs to formant 0.3 and crossfade 0.5, crossfade 50; "
                 "peer: Bands index 2 (16 bands), noise on carrier and modulator");
  chain_bench::MeasureByTurns(state, [&] { return direct_run::DirectPassMs(ours); },
                              [&] { return direct_run::DirectPassMs(peer); });
}
BENCHMARK(BM_Zellvana16BandsBesideCalfVocoder16BandsDirect)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9)
    ->UseRealTime();

// Prismak with its centre modulated by 20 and a bandwidth of 2000 beside
// the peer at its defaults (the nearest peer: no shared parameter), by
// turns. The peer at its defaults leaves the bounce's peak exactly as it
// was, so there is no change to check on its side.
void BM_PrismakBesideMultibandGateStereoX8(benchmark::State& state) {
  CZEPTPlugInProcessor* p = BuiltIn(CFreqBandGateShell::kPlugInId);
  std::unique_ptr<CAudioUnitsDescriptor> keep;
  CZEPTPlugInProcessor* peer = PortListingPeer("LSP Multiband Gate Stereo x8", keep);
  if (!p || !peer) {
    if (p) p->Release();
    if (peer) peer->Release();
    return state.SkipWithError("the spectral gate or lsp-plugins-lv2's multiband gate is missing");
  }
  // Notified, as a host sets them: a silent step never reaches the DSP.
  p->Parameter(CFreqBandGateShell::kCentreModulation)->SetValueFromFloat(20.0f, true);
  p->Parameter(CFreqBandGateShell::kBandwidth)->SetValueFromFloat(2000.0f, true);
  state.SetLabel("ours: centre modulation 20, bandwidth 2000; peer: defaults (no shared parameter); no peak check "
                 "(the peer keeps the peak)");
  BounceBesidePeer(state, {p}, {peer}, Material("pinknoise gain -6"));
}
BENCHMARK(BM_PrismakBesideMultibandGateStereoX8)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

void BM_EmptyChainBounce(benchmark::State& state) { BounceThrough(state, nullptr); }
BENCHMARK(BM_EmptyChainBounce)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
