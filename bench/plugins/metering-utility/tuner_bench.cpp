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

void BM_Pindo(benchmark::State& state) {
  CZEPTPlugInProcessor* p = BuiltIn(CTunerShell::kPlugInId);
  auto* node = dynamic_cast<CZEPTDSPLibProcessor*>(p);
  auto* shell = node ? dynamic_cast<CTunerShell*>(node->Instance()->Shell()) : nullptr;
  if (!shell || !shell->GetTunerFX()) {
    state.SkipWithError("the tuner is not in the catalogue");
    return;
  }
  // Without an open editor the tuner only passes audio; the host flag keeps
  // the analysis running, so the whole pitch measurement is counted.
  shell->SetHostFlag(true);
  BounceThrough(state, {p}, Material());
}
BENCHMARK(BM_Pindo)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The peer has mono ports only; one instance measures the one signal a
// tuner follows, as Pindo measures its mono mix of the two channels.
void BM_PeerInstrumentTuner(benchmark::State& state) {
  std::unique_ptr<CAudioUnitsDescriptor> keep;
  CZEPTPlugInProcessor* p = Peer("x42 Instrument Tuner", keep, 1);
  if (!p) {
    state.SkipWithError("x42-plugins is not installed");
    return;
  }
  state.SetLabel("mono peer, one instance");
  BounceThrough(state, {p}, Material());
}
BENCHMARK(BM_PeerInstrumentTuner)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
