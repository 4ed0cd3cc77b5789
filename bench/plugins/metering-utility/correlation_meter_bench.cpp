// The correlation meter beside its LV2 peer, each alone in a mix chain that
// the engine bounces offline: Bindoral (hold tracking on, as it runs in the
// program) against "Stereo Phase-Correlation Meter". The figure is CPU time
// per stereo second of audio, apart and by turns; ours should need at most
// the peer's.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/plugins/chain_bounce.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_node.h"
#include "engine/plugins/builtin_table.h"
#include "plugins/metering-utility/correlation_meter_shell.h"
#include "plugins/metering-utility/metering_family.h"

namespace {

using namespace chain_bench;

const bool kBuiltInOnly = [] {
  SetCatalogueSources(kBuiltInPlugIns);
  RegisterMeteringPlugIns(&CPlugTab::RegisterFactory);
  return true;
}();

void BM_Bindoral(benchmark::State& state) {
  CZEPTPlugInProcessor* p = BuiltIn(CPhaseCorrelationShell::kPlugInId);
  auto* node = dynamic_cast<CZEPTDSPLibProcessor*>(p);
  auto* shell = node ? dynamic_cast<CPhaseCorrelationShell*>(node->Instance()->Shell()) : nullptr;
  if (!shell || !shell->GetCorrelationDSP()) {
    state.SkipWithError("the correlation meter is not in the catalogue");
    return;
  }
  BounceThrough(state, {p}, Material());
}
BENCHMARK(BM_Bindoral)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PeerStereoPhaseCorrelationMeter(benchmark::State& state) {
  std::unique_ptr<CAudioUnitsDescriptor> keep;
  CZEPTPlugInProcessor* p = Peer("Stereo Phase-Correlation Meter", keep);
  if (!p) {
    state.SkipWithError("x42-meters is not installed");
    return;
  }
  BounceThrough(state, {p}, Material());
}
BENCHMARK(BM_PeerStereoPhaseCorrelationMeter)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The two chains by turns, bounce for bounce: their ratio, with both in the
// same phases of the machine.
void BM_BindoralBesidePeer(benchmark::State& state) {
  BounceBuiltInBesidePeer(state, CPhaseCorrelationShell::kPlugInId, "Stereo Phase-Correlation Meter",
                          "the correlation meter is not in the catalogue or x42-meters is missing", Material());
}
BENCHMARK(BM_BindoralBesidePeer)->Unit(benchmark::kMillisecond)->Iterations(12)->UseRealTime();

}  // namespace
