// The tuner beside its LV2 peer, each alone in a mix chain that the engine
// bounces offline: Pindo with its analysis running (as while its editor is
// open) against "x42 Instrument Tuner". The figure is CPU time per stereo
// second of audio; ours should need at most the peer's.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/plugins/chain_bounce.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_node.h"
#include "engine/plugins/builtin_table.h"
#include "plugins/metering-utility/metering_family.h"
#include "plugins/metering-utility/tuner_shell.h"

namespace {

using namespace chain_bench;

const bool kBuiltInOnly = [] {
  SetCatalogueSources(kBuiltInPlugIns);
  RegisterMeteringPlugIns(&CPlugTab::RegisterFactory);
  return true;
}();

// Pindo with its analysis running beside the peer, by turns. Without an
// open editor the tuner only passes audio; the host flag keeps the
// analysis running, so the whole pitch measurement is counted. The peer has
// mono ports only; one instance measures the one signal a tuner follows, as
// Pindo measures its mono mix of the two channels. Tuners pass the signal
// through unchanged: there is no change of the peak to check.
void BM_PindoBesideInstrumentTuner(benchmark::State& state) {
  CZEPTPlugInProcessor* p = BuiltIn(CTunerShell::kPlugInId);
  auto* node = dynamic_cast<CZEPTDSPLibProcessor*>(p);
  auto* shell = node ? dynamic_cast<CTunerShell*>(node->Instance()->Shell()) : nullptr;
  std::unique_ptr<CAudioUnitsDescriptor> keep;
  CZEPTPlugInProcessor* peer = Peer("x42 Instrument Tuner", keep, 1);
  if (!shell || !shell->GetTunerFX() || !peer) {
    if (p) p->Release();
    if (peer) peer->Release();
    return state.SkipWithError("the tuner or x42-plugins' tuner is missing");
  }
  shell->SetHostFlag(true);
  state.SetLabel("ours: analysis running, the rest at defaults; peer: defaults, one mono instance (both at 440 Hz)");
  BounceBesidePeer(state, {p}, {peer}, Material());
}
BENCHMARK(BM_PindoBesideInstrumentTuner)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

}  // namespace
