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

// Vokarin with microphone correction and Voice Enhance on (all three
// stages) beside the nearest peer, which does different work, at its
// defaults, by turns. The peer at its defaults leaves the bounce's peak
// exactly as it was, so there is no change to check on its side.
void BM_VokarinBesideLspMultibandCompressorStereoX8(benchmark::State& state) {
  CZEPTPlugInProcessor* p = BuiltIn(CVoiceEnhanceShell::kPlugInId);
  auto* node = dynamic_cast<CZEPTDSPLibProcessor*>(p);
  auto* shell = node ? dynamic_cast<CVoiceEnhanceShell*>(node->Instance()->Shell()) : nullptr;
  std::unique_ptr<CAudioUnitsDescriptor> keep;
  CZEPTPlugInProcessor* peer = Peer("LSP Multiband Compressor Stereo x8", keep);
  if (!shell || !peer) {
    if (p) p->Release();
    if (peer) peer->Release();
    return state.SkipWithError("the voice enhancer or LSP Multiband Compressor Stereo x8 is missing");
  }
  shell->SetParameter(CVoiceEnhanceShell::kMicCorrection, 1.0f);
  shell->SetParameter(CVoiceEnhanceShell::kVoiceEnhance, 1.0f);
  state.SetLabel("ours: microphone correction and Voice Enhance on; peer: defaults (nearest peer, other work: no "
                 "shared parameter); no peak check (the peer keeps the peak)");
  BounceBesidePeer(state, {p}, {peer}, Material());
}
BENCHMARK(BM_VokarinBesideLspMultibandCompressorStereoX8)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

}  // namespace
