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

// Panoskel with one display shown and its editor open, so that display's
// metering runs, beside a peer at its defaults, by turns. Meters pass the
// signal through unchanged: there is no change of the peak to check.
void PanoskelBesidePeer(benchmark::State& state, long display, const std::string& peerName,
                        const std::string& settings) {
  CZEPTPlugInProcessor* p = BuiltIn(CMeterSuiteShell::kPlugInId);
  auto* node = dynamic_cast<CZEPTDSPLibProcessor*>(p);
  auto* shell = node ? dynamic_cast<CMeterSuiteShell*>(node->Instance()->Shell()) : nullptr;
  std::unique_ptr<CAudioUnitsDescriptor> keep;
  CZEPTPlugInProcessor* peer = Peer(peerName, keep);
  if (!shell || !shell->GetWrapper() || !peer) {
    if (p) p->Release();
    if (peer) peer->Release();
    return state.SkipWithError(("the multi-display meter or the peer is missing: " + peerName).c_str());
  }
  shell->SetParameter(CMeterSuiteShell::kDisplaySelect, static_cast<float>(display));
  shell->EditorOpened();
  state.SetLabel(settings);
  BounceBesidePeer(state, {p}, {peer}, Material());
}

void BM_PanoskelAnalyzerBesideThirdOctaveSpectrumStereo(benchmark::State& state) {
  PanoskelBesidePeer(state, CMeterSuiteShell::kAnalyzer, "1/3 Octave Spectrum Display Stereo",
                     "ours: band analyzer shown, editor open; peer: defaults (its bands always run)");
}
void BM_PanoskelGoniometerBesideStereoPhaseScope(benchmark::State& state) {
  PanoskelBesidePeer(state, CMeterSuiteShell::kGoniometer, "Stereo Phase Scope",
                     "ours: goniometer shown, editor open; peer: defaults");
}
void BM_PanoskelGoniometerBesideStereoPhaseCorrelationMeter(benchmark::State& state) {
  PanoskelBesidePeer(state, CMeterSuiteShell::kGoniometer, "Stereo Phase-Correlation Meter",
                     "ours: goniometer shown, editor open; peer: defaults");
}
BENCHMARK(BM_PanoskelAnalyzerBesideThirdOctaveSpectrumStereo)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();
BENCHMARK(BM_PanoskelGoniometerBesideStereoPhaseScope)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();
BENCHMARK(BM_PanoskelGoniometerBesideStereoPhaseCorrelationMeter)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9)
    ->UseRealTime();

void BM_EmptyChain(benchmark::State& state) { BounceThrough(state, {}, Material()); }
BENCHMARK(BM_EmptyChain)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
