// The dynamics plug-ins beside LV2 peers, each alone in a mix chain that
// the engine bounces offline: Dunkaro per circuit against
// "x42-comp - Dynamic Compressor Stereo", Capstrel against
// "x42-dpl - Digital Peak Limiter Stereo" (the two by turns, both limiting).
// The figure is CPU time per stereo second of audio; each plug-in should
// need at most its peer's.
// A third benchmark turns Dunkaro's ratio 100 times a second and reports
// the slowest block as a share of its real-time budget (goal: under 20 %).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/plugins/chain_bounce.h"
#include "dsp/denormal_guard.h"
#include "engine/catalogue.h"
#include "engine/engine_interface.h"
#include "engine/playlist/playlist_net.h"
#include "engine/plugins/builtin_table.h"
#include "engine/plugins/unit_loader.h"
#include "engine/plugins/unit_processor.h"
#include "platform/audiounit/component.h"
#include "platform/coreaudio/device_list.h"
#include "plugins/dynamics/compressor_shell.h"
#include "plugins/dynamics/dynamics_family.h"
#include "plugins/dynamics/limiter_shell.h"
#include "plugins/dynamics/lookahead_limiter.h"
#include "tests/plugins/dynamics/lookahead_limiter_reference.h"
#include "tests/plugin-framework/test_host.h"

namespace {

namespace au = platform::audiounit;

using namespace chain_bench;

const bool kBuiltInOnly = [] {
  SetCatalogueSources(kBuiltInPlugIns);
  RegisterDynamicsPlugIns(&CPlugTab::RegisterFactory);
  return true;
}();

// Bounces the material through the plug-in (none: an empty chain) once
// per iteration.
void BounceThrough(benchmark::State& state, CZEPTPlugInProcessor* plugIn) {
  chain_bench::BounceThrough(state, {plugIn}, Material());
}


// The host steps the peer's times evenly: attack 1 .. 100 ms in 990 steps
// (its text in ms), release 0.03 .. 3 s in 297 (its text in s), so step 90
// is 10 ms and step 27 is 0.3 s. Answers the text of the step, or "" when
// the port is missing.
std::string PeerTimeAt(CZEPTPlugInProcessor* peer, const char* name, int step) {
  CZEPTFader* fader = FindFader(peer, name);
  if (!fader) return "";
  fader->SetValue(step, true);
  char text[64] = {};
  fader->ValueText(text, sizeof text, fader->GetValue());
  return text;
}

// Dunkaro with the circuit of that menu step beside the peer, both by
// turns at threshold -30 dB, 4:1, attack 10 ms, release 300 ms (the peer's
// ratio runs from 0, none, to 1, limiting: 0.75 is 4:1), every setting
// notified.
void BM_DunkaroBesideDynamicCompressorStereo(benchmark::State& state) {
  CZEPTPlugInProcessor* ours = BuiltIn(CCompressorShell::kPlugInId);
  std::unique_ptr<CAudioUnitsDescriptor> keep;
  CZEPTPlugInProcessor* peer = PortListingPeer("x42-comp - Dynamic Compressor Stereo", keep);
  if (!ours || !peer) {
    if (ours) ours->Release();
    if (peer) peer->Release();
    return state.SkipWithError("the compressor or x42-plugins' compressor is missing");
  }
  CZEPTFader* circuit = ours->Parameter(CCompressorShell::kCircuitType);
  circuit->SetValue(static_cast<int>(state.range(0)), true);
  char circuitName[64] = {};
  circuit->ValueText(circuitName, sizeof circuitName, circuit->GetValue());
  const std::string settings[] = {
      SetPeerAtLeast(ours, "Compressor Threshold", -30.0), SetPeerAtLeast(ours, "Ratio", 4.0),
      SetPeerAtLeast(ours, "Attack", 10.0), SetPeerAtLeast(ours, "Release", 300.0),
      SetPeerAtLeast(peer, "Threshold", -30.0), SetPeerAtLeast(peer, "Ratio", 0.75),
      PeerTimeAt(peer, "Attack Time", 90), PeerTimeAt(peer, "Release Time", 27)};
  for (const std::string& s : settings)
    if (s.empty()) return state.SkipWithError("a setting is missing on one side");
  BounceBesidePeerChanging(state, {ours}, {peer}, Material(),
                           std::string(circuitName) + ": threshold " + settings[0] + " dB, ratio " + settings[1] +
                               ", attack " + settings[2] + " ms, release " + settings[3] + " ms; peer: threshold " +
                               settings[4] + " dB, ratio " + settings[5] + ", attack " + settings[6] +
                               " ms, release " + settings[7] + " s");
}
// Every circuit: Korund, ClassA_R, ClassA_U, VCA, FET, Opto.
BENCHMARK(BM_DunkaroBesideDynamicCompressorStereo)
    ->DenseRange(0, 5)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9)
    ->UseRealTime();

// Both limiters limit: the material peaks near -3 dBFS and both raise it
// by 12 dB towards a ceiling at full scale (ours: gain +12 dB, lookahead
// 2 ms, hard knee, release 50 ms, output level 0 dB; the peer: input gain
// +12 dB, threshold 0 dB, release 50 ms, true peak off; its lookahead is
// its own), so about 9 dB come off the loudest peaks on both sides.
constexpr float kLimiterGainDb = 12.0f, kLimiterReleaseMs = 50.0f;

// Our limiter at the bench's settings against its plain per-frame loop on
// a loud stereo signal, bit for bit: the bench times the code the tests pin.
bool LimitsAsThePlainLoop() {
  constexpr long kBlock = 512, kFrames = 64 * kBlock;
  CLookaheadLimiter limiter(static_cast<float>(kRate), 2);
  limiter.Reset();
  limiter.SetParameters(kLimiterGainDb, 2.0f, 0.0f, kLimiterReleaseMs, 0.0f);
  ReferenceLimiter reference(static_cast<float>(kRate), 2, kLimiterGainDb, 2.0f, false, kLimiterReleaseMs, 0.0f);
  std::mt19937 random(9);
  std::uniform_real_distribution<float> sample(-0.7f, 0.7f);
  std::vector<float> in[2], out[2], expected[2];
  for (int c = 0; c < 2; ++c) {
    for (long n = 0; n < kFrames; ++n) in[c].push_back(sample(random));
    out[c].resize(kFrames);
    expected[c] = in[c];
  }
  for (long at = 0; at < kFrames; at += kBlock) {
    float* ins[2] = {in[0].data() + at, in[1].data() + at};
    float* outs[2] = {out[0].data() + at, out[1].data() + at};
    TBufferList list{static_cast<int32_t>(at), static_cast<int32_t>(kBlock), ins, outs};
    limiter.ProcessBlock(list);
  }
  CDenormalGuard flushDenormals;
  for (long n = 0; n < kFrames; ++n) reference.Frame({&expected[0][n], &expected[1][n]});
  return out[0] == expected[0] && out[1] == expected[1];
}

// The material peaks at 0.68 (+12 dB would take it to 2.7): a peak above
// 0.89 shows the gain applied, one at full scale (0.1 dB over for the
// peer's sample-peak detector) that the limiter took its peaks down.
const char* BothLimit(BounceOutcome ours, BounceOutcome peer) {
  for (const BounceOutcome& side : {ours, peer})
    if (!(side.peak > 0.89f && side.peak <= 1.01f)) return "a limiter did not limit at the bench's settings";
  return nullptr;
}

void BM_CapstrelBesideDigitalPeakLimiterStereo(benchmark::State& state) {
  if (!LimitsAsThePlainLoop()) {
    state.SkipWithError("the limiter's output differs from its plain loop's");
    return;
  }
  CZEPTPlugInProcessor* ours = BuiltIn(CLimiterShell::kPlugInId);
  std::unique_ptr<CAudioUnitsDescriptor> keep;
  CZEPTPlugInProcessor* peer = Peer("x42-dpl - Digital Peak Limiter Stereo", keep);
  // The peer's faders count steps: each is set at the first step whose
  // text reads the value or more.
  const bool peerSet = peer && !SetPeerAtLeast(peer, "Input Gain", kLimiterGainDb).empty() &&
                       !SetPeerAtLeast(peer, "Threshold", 0.0).empty() &&
                       !SetPeerAtLeast(peer, "Release Time", kLimiterReleaseMs * 0.001).empty() &&
                       !SetPeerAtLeast(peer, "True Peak", 0.0).empty();
  if (!ours || !peerSet) {
    if (ours) ours->Release();
    if (peer) peer->Release();
    state.SkipWithError("the limiter or x42-plugins' dpl (with its four settings) is missing");
    return;
  }
  ours->Parameter(CLimiterShell::kGain)->SetValueFromFloat(kLimiterGainDb, true);
  ours->Parameter(CLimiterShell::kLookahead)->SetValueFromFloat(2.0f, true);
  ours->Parameter(CLimiterShell::kSoftKnee)->SetValueFromFloat(0.0f, true);
  ours->Parameter(CLimiterShell::kRelease)->SetValueFromFloat(kLimiterReleaseMs, true);
  ours->Parameter(CLimiterShell::kOutputLevel)->SetValueFromFloat(0.0f, true);
  BounceBesidePeerChecked(state, {ours}, {peer}, Material(), BothLimit);
}
BENCHMARK(BM_CapstrelBesideDigitalPeakLimiterStereo)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

// Ten-millisecond blocks with a new ratio before each: the table rebuild on
// the setting thread and the ramp on the audio thread, block by block.
void BM_DunkaroRatioSweepAt100Hz(benchmark::State& state) {
  CTestHost host;
  CCompressorShell shell;
  shell.SetSampleRate(kRate);
  shell.SetHost(&host);
  shell.SelectConfiguration(shell.FindConfiguration(2, 2));
  if (shell.Init() != 0) {
    state.SkipWithError("the compressor did not start");
    return;
  }
  shell.SetParameter(CCompressorShell::kThreshold, -30.0f);
  constexpr long kBlock = kRate / 100;
  std::vector<float> left(kBlock), right(kBlock), outL(kBlock), outR(kBlock);
  float* ins[4] = {left.data(), right.data(), left.data(), right.data()};
  float* outs[2] = {outL.data(), outR.data()};
  const double budget = static_cast<double>(kBlock) / kRate;
  double worst = 0.0;
  long block = 0;
  for (auto _ : state) {
    for (long j = 0; j < kBlock; ++j) left[j] = right[j] = 0.8f * std::sin(0.05f * static_cast<float>(block * kBlock + j));
    shell.SetParameter(CCompressorShell::kRatio, 1.0f + static_cast<float>(block % 30));
    const auto start = std::chrono::steady_clock::now();
    TBufferList list{0, static_cast<int32_t>(kBlock), ins, outs};
    shell.Process(list);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    worst = std::max(worst, seconds / budget);
    ++block;
  }
  state.counters["worst_block_share_of_budget"] = worst;
}
BENCHMARK(BM_DunkaroRatioSweepAt100Hz)->Iterations(3000);

}  // namespace
