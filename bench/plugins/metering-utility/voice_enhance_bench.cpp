// The voice enhancer beside its nearest LV2 peer, each alone in a mix chain
// that the engine bounces offline: Vokarin with its microphone correction
// and "Voice Enhance" on (all three stages running) against "LSP
// Multiband Compressor Stereo x8". The figure is CPU time per stereo second
// of audio; ours should need at most the peer's.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/plugins/chain_bounce.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_node.h"
#include "engine/plugins/builtin_table.h"
#include "plugins/metering-utility/metering_family.h"
#include "plugins/metering-utility/voice_enhance_shell.h"

namespace {

using namespace chain_bench;

const bool kBuiltInOnly = [] {
  SetCatalogueSources(kBuiltInPlugIns);
  RegisterMeteringPlugIns(&CPlugTab::RegisterFactory);
  return true;
}();

void BM_Vokarin(benchmark::State& state) {
  CZEPTPlugInProcessor* p = BuiltIn(CVoiceEnhanceShell::kPlugInId);
  auto* node = dynamic_cast<CZEPTDSPLibProcessor*>(p);
  auto* shell = node ? dynamic_cast<CVoiceEnhanceShell*>(node->Instance()->Shell()) : nullptr;
  if (!shell) {
    state.SkipWithError("the voice enhancer is not in the catalogue");
    return;
  }
  shell->SetParameter(CVoiceEnhanceShell::kMicCorrection, 1.0f);
  shell->SetParameter(CVoiceEnhanceShell::kVoiceEnhance, 1.0f);
  BounceThrough(state, {p}, Material());
}
BENCHMARK(BM_Vokarin)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PeerLspMultibandCompressorStereoX8(benchmark::State& state) {
  std::unique_ptr<CAudioUnitsDescriptor> keep;
  CZEPTPlugInProcessor* p = Peer("LSP Multiband Compressor Stereo x8", keep);
  if (!p) {
    state.SkipWithError("lsp-plugins-lv2 is not installed");
    return;
  }
  BounceThrough(state, {p}, Material());
}
BENCHMARK(BM_PeerLspMultibandCompressorStereoX8)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
