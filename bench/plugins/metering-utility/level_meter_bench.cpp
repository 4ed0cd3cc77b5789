// The level meter beside its LV2 peer, each alone in a mix chain that the
// engine bounces offline: Pegmora (its RMS integration running, as while
// its editor reads levels) against "K20/RMS Meter (Stereo)". The figure is
// CPU time per stereo second of audio, the two bounced by turns; ours should
// need at most the peer's (ratio_median at most 1).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "bench/plugins/chain_bounce.h"
#include "dsp/level_meter_dsp.h"
#include "dsp/time_constant.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_node.h"
#include "engine/plugins/builtin_table.h"
#include "plugins/metering-utility/bar_meter_shell.h"
#include "plugins/metering-utility/metering_family.h"
#include "tests/plugins/metering-utility/mean_square_reference.h"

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

// The level meter's readings on a stereo signal against the plain
// per-sample follower: the bench times the code whose values the tests pin.
bool ReadsAsThePlainFollower() {
  constexpr long kBlock = 512, kFrames = 64 * kBlock;
  CLevelMeterDSP dsp(static_cast<float>(kRate), 2, kBlock);
  dsp.SetIntegration(CLevelMeterCore::kSlow, 0.0f, 0.0f);
  const float coefficient = TimeConstant(1000.0f, static_cast<float>(kRate));
  ReferenceChannel reference[2] = {{coefficient, coefficient}, {coefficient, coefficient}};
  std::mt19937 random(5);
  std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
  std::vector<float> in[2], out[2];
  for (int c = 0; c < 2; ++c) {
    dsp.GetLevel(c);
    for (long n = 0; n < kFrames; ++n) in[c].push_back(sample(random) * (c ? 0.3f : 0.8f));
    out[c].resize(kFrames);
  }
  for (long at = 0; at < kFrames; at += kBlock) {
    float* ins[2] = {in[0].data() + at, in[1].data() + at};
    float* outs[2] = {out[0].data() + at, out[1].data() + at};
    TBufferList list{static_cast<int32_t>(at), static_cast<int32_t>(kBlock), ins, outs};
    dsp.ProcessBlock(list);
    for (int c = 0; c < 2; ++c) reference[c].RunBlock(ins[c], kBlock);
  }
  return dsp.GetLevel(0) == reference[0].LevelDb() && dsp.GetLevel(1) == reference[1].LevelDb();
}

// Ours and the peer bounced by turns, after a check of our readings.
void BM_PegmoraBesideK20RmsMeterStereo(benchmark::State& state) {
  WarmUpOnce();
  if (!ReadsAsThePlainFollower()) {
    state.SkipWithError("the level meter's mean squares differ from the plain follower's");
    return;
  }
  CZEPTPlugInProcessor* p = BuiltIn(CBarMeterShell::kPlugInId);
  auto* node = dynamic_cast<CZEPTDSPLibProcessor*>(p);
  auto* shell = node ? dynamic_cast<CBarMeterShell*>(node->Instance()->Shell()) : nullptr;
  std::unique_ptr<CAudioUnitsDescriptor> keep;
  CZEPTPlugInProcessor* peer = Peer("K20/RMS Meter (Stereo)", keep);
  if (!shell || !shell->GetMeterDSP() || !peer) {
    if (p) p->Release();
    if (peer) peer->Release();
    state.SkipWithError("the level meter or x42-meters' K20/RMS meter is missing");
    return;
  }
  // A level read starts the mean-square integration on every channel.
  for (long c = 0; c < shell->GetMeterDSP()->GetChannels(); ++c) shell->GetMeterDSP()->GetLevel(c);
  BounceBesidePeer(state, {p}, {peer}, Material());
}
BENCHMARK(BM_PegmoraBesideK20RmsMeterStereo)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

}  // namespace
