// The expander, gates, simple compressor, de-esser, transient shaper and
// stereo width stage beside their LV2 peers, each alone in a mix chain that
// the engine bounces offline, all at their defaults. The figure is CPU time
// per stereo second of audio; each plug-in should need at most its peer's.
// A mono peer runs once, on the left channel, and so is favoured.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/plugins/chain_bounce.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_table.h"
#include "plugins/dynamics/de_esser_shell.h"
#include "plugins/dynamics/dynamics_family.h"
#include "plugins/dynamics/expander_shell.h"
#include "plugins/dynamics/noise_gate_shell.h"
#include "plugins/dynamics/simple_compressor_shell.h"
#include "plugins/dynamics/simple_gate_shell.h"
#include "plugins/dynamics/transient_shaper_shell.h"
#include "plugins/dynamics/width_gain_balance_shell.h"

namespace {

using namespace chain_bench;

const bool kRegistered = [] {
  SetCatalogueSources(kBuiltInPlugIns);
  RegisterDynamicsPlugIns(&CPlugTab::RegisterFactory);
  return true;
}();

void Ours(benchmark::State& state, int32_t id) {
  CZEPTPlugInProcessor* p = BuiltIn(id);
  if (!p) {
    state.SkipWithError("the plug-in is not in the catalogue");
    return;
  }
  BounceThrough(state, {p}, Material());
}

void Theirs(benchmark::State& state, const std::string& name, int channels) {
  std::unique_ptr<CAudioUnitsDescriptor> keep;
  CZEPTPlugInProcessor* p = Peer(name, keep, channels);
  if (!p) {
    state.SkipWithError(("the peer \"" + name + "\" is not installed").c_str());
    return;
  }
  BounceThrough(state, {p}, Material());
}

#define OUR_PLUG_IN(name, id)                                      \
  void BM_##name(benchmark::State& state) { Ours(state, id); }   \
  BENCHMARK(BM_##name)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime()
#define PEER(name, peer, channels)                                              \
  void BM_Peer##name(benchmark::State& state) { Theirs(state, peer, channels); } \
  BENCHMARK(BM_Peer##name)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime()

OUR_PLUG_IN(Widmaro, CExpanderShell::kPlugInId);
PEER(LspExpanderStereo, "LSP Expander Stereo", 2);
OUR_PLUG_IN(Klosmer, CThresholdGateShell::kPlugInId);
PEER(LspGateStereo, "LSP Gate Stereo", 2);
OUR_PLUG_IN(Drossel, CSimpleCompressorShell::kPlugInId);
PEER(Sc4, "SC4", 2);
OUR_PLUG_IN(Blokkan, CSimpleGateShell::kPlugInId);
PEER(SwhGate, "Gate", 1);
OUR_PLUG_IN(Sibrant, CDeEsserShell::kPlugInId);
PEER(CalfDeesser, "Calf Deesser", 2);
OUR_PLUG_IN(Contorel, CTransientShaperShell::kPlugInId);
PEER(CalfTransientDesigner, "Calf Transient Designer", 2);
OUR_PLUG_IN(Sarvik, CWidthGainBalanceShell::kPlugInId);
PEER(StereoBalanceControl, "Stereo Balance Control", 2);

}  // namespace
