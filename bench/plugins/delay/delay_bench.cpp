// The delay plug-ins beside LV2 peers, each alone in a mix chain that the
// engine bounces offline: Spulvo against "Calf Vintage Delay", Duplenne
// against "MDA Delay", Tikkel against "LSP Delay Compensator Stereo",
// Tappolin with 26 filtered taps against "LSP Artistic Delay Stereo" with its
// 16 lines set alike. The
// figure is CPU time per stereo second of audio; each plug-in should need at
// most its peer's.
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

// The process's first bounce pays one-off costs (the engine's first set-up,
// the material's first read) that would make whichever plug-in runs first
// read high: one untimed bounce takes them before any timed one.
void WarmUpOnce() {
  static const bool kWarm = [] {
    WarmUpBounce({BuiltIn(CTapeEchoShell::kPlugInId)}, Material());
    return true;
  }();
  (void)kWarm;
}

// Bounces the material through the plug-in (none: an empty chain) once
// per iteration.
void BounceThrough(benchmark::State& state, CZEPTPlugInProcessor* plugIn) {
  chain_bench::BounceThrough(state, {plugIn}, Material());
}


void BuiltInBench(benchmark::State& state, int32_t id, const char* what) {
  WarmUpOnce();
  CZEPTPlugInProcessor* p = BuiltIn(id);
  if (!p) {
    state.SkipWithError(what);
    return;
  }
  BounceThrough(state, p);
}

// The peer, set by `set` when given: it answers the bench's label, or
// nothing when the peer lacks a setting it needs (the bench is skipped).
using PeerSetting = std::function<std::optional<std::string>(CZEPTPlugInProcessor*)>;

void PeerBench(benchmark::State& state, const std::string& name, const PeerSetting& set = {}) {
  WarmUpOnce();
  std::unique_ptr<CAudioUnitsDescriptor> keep;
  CZEPTPlugInProcessor* p = Peer(name, keep);
  if (!p) {
    state.SkipWithError(("the peer is not installed: " + name).c_str());
    return;
  }
  if (set) {
    const std::optional<std::string> label = set(p);
    if (!label) return state.SkipWithError(("the peer lacks a setting the bench needs: " + name).c_str());
    state.SetLabel(*label);
  }
  BounceThrough(state, p);
}

// The defaults of each: feedback on, so every echo runs through its loop.
void BM_Spulvo(benchmark::State& state) { BuiltInBench(state, CTapeEchoShell::kPlugInId, "no tape echo"); }
BENCHMARK(BM_Spulvo)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PeerCalfVintageDelay(benchmark::State& state) { PeerBench(state, "Calf Vintage Delay"); }
BENCHMARK(BM_PeerCalfVintageDelay)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Duplenne(benchmark::State& state) { BuiltInBench(state, CDualDelayShell::kPlugInId, "no stereo delay"); }
BENCHMARK(BM_Duplenne)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PeerMdaDelay(benchmark::State& state) { PeerBench(state, "MDA Delay"); }
BENCHMARK(BM_PeerMdaDelay)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Tikkel(benchmark::State& state) {
  WarmUpOnce();
  CZEPTPlugInProcessor* p = BuiltIn(CSampleDelayShell::kPlugInId);
  if (!p) {
    state.SkipWithError("no sample delay");
    return;
  }
  // 5000 samples on the left, 7000 on the right.
  // Notified, as a host sets it: a silent step reaches the controller but
  // never the DSP, which would run at its defaults.
  p->Parameter(CSampleDelayShell::kDelayLeft)->SetValue(5000, true);
  p->Parameter(CSampleDelayShell::kDelayRight)->SetValue(7000, true);
  BounceThrough(state, p);
}
BENCHMARK(BM_Tikkel)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Delayed as far as Tikkel's longer channel: at its default of 0 samples
// the peer would do less than the delay it is held beside.
void BM_PeerLspDelayCompensatorStereo(benchmark::State& state) {
  PeerBench(state, "LSP Delay Compensator Stereo", [](CZEPTPlugInProcessor* p) -> std::optional<std::string> {
    const std::string samples = SetPeerAtLeast(p, "Samples", 7000.0);
    if (samples.empty()) return std::nullopt;
    return "Samples " + samples;
  });
}
BENCHMARK(BM_PeerLspDelayCompensatorStereo)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// All 26 taps in use, 37 ms apart, each band-limited (high-pass and
// low-pass on, 12 dB), tap A feeding back: the multi-tap at full load.
void BM_Tappolin(benchmark::State& state) {
  WarmUpOnce();
  CZEPTPlugInProcessor* p = BuiltIn(CMultiTapDelayShell::kPlugInId);
  if (!p) {
    state.SkipWithError("no multi-tap delay");
    return;
  }
  // "Tap Use" has no fader of its own (the editor's graph sets it), so the
  // values go to the instance by controller index.
  auto* node = dynamic_cast<CZEPTDSPLibProcessor*>(p);
  if (!node || !node->Instance()) {
    state.SkipWithError("no built-in instance");
    return;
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
  BounceThrough(state, p);
}
BENCHMARK(BM_Tappolin)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// At its defaults every one of the peer's 16 lines is off and it passes the
// input through; like Tappolin above, each line is on, 37 ms apart (its time
// addition, in ms, goes no further than 256), with its low cut at 200 Hz and
// its high cut at 5000 Hz, line 0 feeding back.
void BM_PeerLspArtisticDelayStereo(benchmark::State& state) {
  PeerBench(state, "LSP Artistic Delay Stereo", [](CZEPTPlugInProcessor* p) -> std::optional<std::string> {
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
    if (SetPeerAtLeast(p, "Delay 0 feedback enable", 1.0).empty() ||
        SetPeerAtLeast(p, "Delay 0 feedback gain", 0.5).empty())
      return std::nullopt;
    return "16 lines, time addition " + first + " .. " + last + " ms";
  });
}
BENCHMARK(BM_PeerLspArtisticDelayStereo)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
