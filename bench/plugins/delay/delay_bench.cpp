// The delay plug-ins beside LV2 peers, each alone in a mix chain that the
// engine bounces offline: Spulvo against "Calf Vintage Delay", Duplenne
// against "MDA Delay", Tikkel against "LSP Delay Compensator Stereo",
// Tappolin with 26 filtered taps against "LSP Artistic Delay Stereo" with its
// 16 lines set alike. Each pair runs by turns (ChainBounce's
// BounceBesidePeerChanging); the figure is CPU time per stereo second of
// audio and ours over the peer's; each plug-in should need at most its
// peer's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <functional>
#include <string>
#include <vector>

#include "bench/plugins/chain_bounce.h"
#include "engine/catalogue.h"
#include "engine/engine_interface.h"
#include "engine/playlist/playlist_net.h"
#include "engine/plugins/builtin_instance.h"
#include "engine/plugins/builtin_node.h"
#include "engine/plugins/builtin_table.h"
#include "engine/plugins/unit_loader.h"
#include "engine/plugins/unit_processor.h"
#include "platform/audiounit/component.h"
#include "platform/coreaudio/device_list.h"
#include "plugins/delay/delay_family.h"
#include "plugins/delay/dual_delay_shell.h"
#include "plugins/delay/multitap/multi_tap_delay_shell.h"
#include "plugins/delay/sample_delay_shell.h"
#include "plugins/delay/tape_echo_shell.h"

namespace {

namespace au = platform::audiounit;

using namespace chain_bench;

const bool kBuiltInOnly = [] {
  SetCatalogueSources(kBuiltInPlugIns);
  RegisterDelayPlugIns(&CPlugTab::RegisterFactory);
  return true;
}();

// Each pair by turns, set alike where both have the parameter; the label
// names every setting as each side's faders read it.

// 500 ms on both channels, feedback 50 %. The peer's time is in beats by
// default: its timing is switched to ms. Mix, tone and tape colour of each
// stay at their defaults (ours has separate mix/dry/wet in %, the peer dry
// and wet gains and a medium).
void BM_SpulvoBesideCalfVintageDelay(benchmark::State& state) {
  BuiltInBesidePeerAlike(state, CTapeEchoShell::kPlugInId, {{"Delay time", 500.0}, {"Feedback", 50.0}},
                         "Calf Vintage Delay", {{"Timing", 0.0, 1}, {"ms", 500.0}, {"Feedback", 0.5}},
                         "mix, filters and tape colour of each at their defaults", Material());
}
BENCHMARK(BM_SpulvoBesideCalfVintageDelay)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

// Feedback 50 % on both channels and half of each output wet. The peer's
// delay times are fractions of its line rather than ms, so each keeps its
// default times (ours 500 ms both sides; the peer's left 0.5, right 0.27 of
// its line); filters and tone at their defaults.
void BM_DuplenneBesideMdaDelay(benchmark::State& state) {
  BuiltInBesidePeerAlike(state, CDualDelayShell::kPlugInId, {{"Left Feedback", 50.0}, {"Right Feedback", 50.0}, {"Left Mix", 50.0}, {"Right Mix", 50.0}},
                         "MDA Delay", {{"Feedback", 0.5}, {"FX Mix", 0.5}},
                         "delay times, filters and tone of each at their defaults (the peer's times are not in ms)",
                         Material());
}
BENCHMARK(BM_DuplenneBesideMdaDelay)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

// Both delay every channel by 7000 samples (the peer has one delay for
// both). A pure delay leaves the bounce's peak where it was, so the peak
// check cannot tell it from no plug-in: run by turns without it.
void BM_TikkelBesideLspDelayCompensatorStereo(benchmark::State& state) {
  BuiltInBesidePeerAlike(state, CSampleDelayShell::kPlugInId, {{"Delay L", 7000.0}, {"Delay R", 7000.0}},
                         "LSP Delay Compensator Stereo", {{"Samples", 7000.0}},
                         "peer's mode (samples) and dry/wet at defaults; no peak check (a pure delay keeps the peak)",
                         Material(), false);
}
BENCHMARK(BM_TikkelBesideLspDelayCompensatorStereo)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

// Ours with all 26 taps in use, 37 ms apart, each band-limited (high-pass
// and low-pass on, 12 dB), tap A feeding back: the multi-tap at full load.
// Null when the plug-in is missing.
CZEPTPlugInProcessor* FullyTappedTappolin() {
  CZEPTPlugInProcessor* p = BuiltIn(CMultiTapDelayShell::kPlugInId);
  // "Tap Use" has no fader of its own (the editor's graph sets it), so the
  // values go to the instance by controller index.
  auto* node = dynamic_cast<CZEPTDSPLibProcessor*>(p);
  if (!node || !node->Instance()) {
    if (p) p->Release();
    return nullptr;
  }
  auto set = [&](int32_t index, float value) { node->Instance()->SetParameter(index, value); };
  for (long tap = 0; tap < 26; ++tap) {
    set(CMultiTapDelayShell::TapIndex(tap, 0), 1.0f);
    set(CMultiTapDelayShell::TapIndex(tap, 1), 37.0f * float(tap + 1));
    set(CMultiTapDelayShell::TapIndex(tap, 14), 200.0f);
    set(CMultiTapDelayShell::TapIndex(tap, 15), 5000.0f);
    set(CMultiTapDelayShell::TapIndex(tap, 16), 1.0f);
    set(CMultiTapDelayShell::TapIndex(tap, 18), 1.0f);
  }
  set(7, 0.0f);
  set(6, 1.0f);
  return p;
}

// At its defaults every one of the peer's 16 lines is off and it passes the
// input through; like Tappolin above, each line is on, 37 ms apart (its time
// addition, in ms, goes no further than 256), with its low cut at 200 Hz and
// its high cut at 5000 Hz, line 0 feeding back. Answers the settings, or
// nothing when the peer lacks one.
std::optional<std::string> SetArtisticDelayLikeTappolin(CZEPTPlugInProcessor* p) {
  std::string first, last;
  for (int line = 0; line < 16; ++line) {
    const std::string n = "Delay " + std::to_string(line) + " ";
    const std::string added = SetPeerAtLeast(p, n + "time addition", std::min(37.0 * (line + 1), 256.0));
    if (added.empty() || SetPeerAtLeast(p, n + "on", 1.0).empty() ||
        SetPeerAtLeast(p, n + "low-cut filter", 1.0).empty() ||
        SetPeerAtLeast(p, n + "low-cut frequency", 200.0).empty() ||
        SetPeerAtLeast(p, n + "high-cut filter", 1.0).empty() ||
        SetPeerAtLeast(p, n + "high-cut frequency", 5000.0).empty())
      return std::nullopt;
    (line == 0 ? first : last) = added;
  }
  const std::string gain = SetPeerAtLeast(p, "Delay 0 feedback gain", 0.5);
  if (SetPeerAtLeast(p, "Delay 0 feedback enable", 1.0).empty() || gain.empty()) return std::nullopt;
  return "16 lines on, time addition " + first + " .. " + last + " ms, low cut 200 Hz, high cut 5000 Hz, line 0 "
         "feedback gain " + gain;
}

void BM_TappolinBesideLspArtisticDelayStereo(benchmark::State& state) {
  CZEPTPlugInProcessor* ours = FullyTappedTappolin();
  std::unique_ptr<CAudioUnitsDescriptor> keep;
  CZEPTPlugInProcessor* peer = Peer("LSP Artistic Delay Stereo", keep);
  const std::optional<std::string> peerSet = peer ? SetArtisticDelayLikeTappolin(peer) : std::nullopt;
  if (!ours || !peerSet) {
    if (ours) ours->Release();
    if (peer) peer->Release();
    return state.SkipWithError("Tappolin or LSP Artistic Delay Stereo is missing, or the peer lacks a setting");
  }
  BounceBesidePeerChanging(state, {ours}, {peer}, Material(),
                           "ours: 26 taps 37 ms apart (37 .. 962 ms), high-pass 200 Hz and low-pass 5000 Hz 12 dB on "
                           "each, tap A feedback; peer: " + *peerSet +
                               " (the peer has 16 lines, up to 256 ms of time addition)");
}
BENCHMARK(BM_TappolinBesideLspArtisticDelayStereo)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

}  // namespace
