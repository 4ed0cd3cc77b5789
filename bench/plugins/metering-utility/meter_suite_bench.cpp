// The multi-display meter beside its LV2 peers, each alone in a mix chain
// that the engine bounces offline. Panoskel meters as with its editor open
// (level and correlation always, plus the display's measurement): with the
// band analyzer shown against "1/3 Octave Spectrum Display Stereo", with the
// goniometer shown against "Stereo Phase Scope", and both against "Stereo
// Phase-Correlation Meter", whose work Panoskel does in every display. The
// figure is CPU time per stereo second of audio; ours should need at most
// the peer's.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/plugins/chain_bounce.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_node.h"
#include "engine/plugins/builtin_table.h"
#include "plugins/metering-utility/meter_suite_shell.h"
#include "plugins/metering-utility/metering_family.h"

namespace {

using namespace chain_bench;

const bool kBuiltInOnly = [] {
  SetCatalogueSources(kBuiltInPlugIns);
  RegisterMeteringPlugIns(&CPlugTab::RegisterFactory);
  return true;
}();

void Panoskel(benchmark::State& state, long display) {
  CZEPTPlugInProcessor* p = BuiltIn(CMeterSuiteShell::kPlugInId);
  auto* node = dynamic_cast<CZEPTDSPLibProcessor*>(p);
  auto* shell = node ? dynamic_cast<CMeterSuiteShell*>(node->Instance()->Shell()) : nullptr;
  if (!shell || !shell->GetWrapper()) {
    state.SkipWithError("the multi-display meter is not in the catalogue");
    return;
  }
  shell->SetParameter(CMeterSuiteShell::kDisplaySelect, static_cast<float>(display));
  shell->EditorOpened();
  BounceThrough(state, {p}, Material());
}

void BM_PanoskelAnalyzer(benchmark::State& state) { Panoskel(state, CMeterSuiteShell::kAnalyzer); }
BENCHMARK(BM_PanoskelAnalyzer)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PanoskelGoniometer(benchmark::State& state) { Panoskel(state, CMeterSuiteShell::kGoniometer); }
BENCHMARK(BM_PanoskelGoniometer)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void PeerBounce(benchmark::State& state, const char* name) {
  std::unique_ptr<CAudioUnitsDescriptor> keep;
  CZEPTPlugInProcessor* p = Peer(name, keep);
  if (!p) {
    state.SkipWithError("x42-meters is not installed");
    return;
  }
  BounceThrough(state, {p}, Material());
}

void BM_PeerThirdOctaveSpectrumStereo(benchmark::State& state) {
  PeerBounce(state, "1/3 Octave Spectrum Display Stereo");
}
BENCHMARK(BM_PeerThirdOctaveSpectrumStereo)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PeerStereoPhaseScope(benchmark::State& state) { PeerBounce(state, "Stereo Phase Scope"); }
BENCHMARK(BM_PeerStereoPhaseScope)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PeerStereoPhaseCorrelationMeter(benchmark::State& state) {
  PeerBounce(state, "Stereo Phase-Correlation Meter");
}
BENCHMARK(BM_PeerStereoPhaseCorrelationMeter)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_EmptyChain(benchmark::State& state) { BounceThrough(state, {}, Material()); }
BENCHMARK(BM_EmptyChain)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
