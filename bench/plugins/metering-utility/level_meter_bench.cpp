// The level meter beside its LV2 peer, each alone in a mix chain that the
// engine bounces offline: Pegmora (its RMS integration running, as while
// its editor reads levels) against "K20/RMS Meter (Stereo)". The figure is
// CPU time per stereo second of audio; ours should need at most the peer's.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/plugins/chain_bounce.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_node.h"
#include "engine/plugins/builtin_table.h"
#include "plugins/metering-utility/bar_meter_shell.h"
#include "plugins/metering-utility/metering_family.h"

namespace {

using namespace chain_bench;

const bool kBuiltInOnly = [] {
  SetCatalogueSources(kBuiltInPlugIns);
  RegisterMeteringPlugIns(&CPlugTab::RegisterFactory);
  return true;
}();

// The process's first bounce pays one-off costs (the engine's first set-up,
// the material's first read) that would make whichever meter runs first
// read high: one untimed bounce takes them before any timed one.
void WarmUpOnce() {
  static const bool kWarm = [] {
    WarmUpBounce({BuiltIn(CBarMeterShell::kPlugInId)}, Material());
    return true;
  }();
  (void)kWarm;
}

void BM_Pegmora(benchmark::State& state) {
  WarmUpOnce();
  CZEPTPlugInProcessor* p = BuiltIn(CBarMeterShell::kPlugInId);
  auto* node = dynamic_cast<CZEPTDSPLibProcessor*>(p);
  auto* shell = node ? dynamic_cast<CBarMeterShell*>(node->Instance()->Shell()) : nullptr;
  if (!shell || !shell->GetMeterDSP()) {
    state.SkipWithError("the level meter is not in the catalogue");
    return;
  }
  // A level read starts the mean-square integration on every channel.
  for (long c = 0; c < shell->GetMeterDSP()->GetChannels(); ++c) shell->GetMeterDSP()->GetLevel(c);
  BounceThrough(state, {p}, Material());
}
BENCHMARK(BM_Pegmora)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PeerK20RmsMeterStereo(benchmark::State& state) {
  WarmUpOnce();
  std::unique_ptr<CAudioUnitsDescriptor> keep;
  CZEPTPlugInProcessor* p = Peer("K20/RMS Meter (Stereo)", keep);
  if (!p) {
    state.SkipWithError("x42-meters is not installed");
    return;
  }
  BounceThrough(state, {p}, Material());
}
BENCHMARK(BM_PeerK20RmsMeterStereo)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
