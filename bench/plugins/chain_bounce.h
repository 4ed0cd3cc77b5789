#pragma once
// What the effect benchmarks share: material made once by sox, our plug-ins
// taken from the built-in catalogue and their peers from the installed LV2
// plug-ins, bounced offline by the engine in a mix chain. The figure each
// reports is CPU time per stereo second of audio.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/plugins/unit_loader.h"
#include "engine/plugins/unit_processor.h"
#include "platform/audiounit/component.h"

namespace chain_bench {

constexpr int32_t kRate = 44100;
constexpr int64_t kSeconds = 20;
constexpr int64_t kFrames = kSeconds * kRate;

// kSeconds + 1 of stereo 16-bit material at kRate: sox's "synth" with the
// given generator and effects, made once per text in a folder of the run's
// own.
std::filesystem::path Material(const std::string& synth = "pinknoise tremolo 0.5 80 gain -3");

// Bounces kFrames of the material through the chain (null entries are left
// out) once per iteration and reports "cpu_ms_per_stereo_second"; the
// plug-ins are released afterwards.
void BounceThrough(benchmark::State& state, const std::vector<CZEPTPlugInProcessor*>& chain,
                   const std::filesystem::path& material);

// The floor for a built-in effect whose nearest peer does other work: at
// least 100 times real time, under 10 ms of CPU per second of stereo audio
// at 44.1 kHz on one core.
constexpr double kFloorMsPerStereoSecond = 10.0;

// Adds to the benchmark's "cpu_ms_per_stereo_second" how it stands against
// the floor: "times_real_time" and "floor_met" (1 when under the floor, 0
// when not). Nothing for a benchmark without that counter.
void ReportAgainstFloor(benchmark::State& state);

// One bounce as BounceThrough does it, measured by nobody: it pays the
// process's one-off start-up costs before the first timed benchmark. The
// plug-ins are released afterwards.
void WarmUpBounce(const std::vector<CZEPTPlugInProcessor*>& chain, const std::filesystem::path& material);

// The figures of passes made by turns, each in ms of CPU per stereo second:
// each one's median pass, and ours over the peer's twice, by the fastest
// passes ("ratio_by_fastest") and as the median of the turns' ratios
// ("ratio_median").
void ReportBesidePeer(benchmark::State& state, const std::vector<double>& ours, const std::vector<double>& peer);

// A pass of ours and one of the peer's per iteration, in alternating order,
// so that both see the same phases of a machine whose speed swings between
// runs; each pass answers its ms of CPU per stereo second. Reported as
// ReportBesidePeer does.
template <typename OursPass, typename PeerPass>
void MeasureByTurns(benchmark::State& state, OursPass ours, PeerPass peer) {
  std::vector<double> oursMs, peerMs;
  for (auto _ : state) {
    if (oursMs.size() % 2 == 0) {
      oursMs.push_back(ours());
      peerMs.push_back(peer());
    } else {
      peerMs.push_back(peer());
      oursMs.push_back(ours());
    }
  }
  ReportBesidePeer(state, oursMs, peerMs);
}

// Ours and a peer bounced by turns, as MeasureByTurns runs them. Both
// chains' plug-ins are released afterwards.
void BounceBesidePeer(benchmark::State& state, const std::vector<CZEPTPlugInProcessor*>& ours,
                      const std::vector<CZEPTPlugInProcessor*>& peer, const std::filesystem::path& material);

// What one bounce of a chain left: the largest absolute sample of the mix
// before it is written.
struct BounceOutcome {
  float peak;
};

// As BounceBesidePeer, after one untimed bounce of each chain whose outcomes
// `check` judges: it answers what is wrong (the benchmark is skipped with
// it), or null.
void BounceBesidePeerChecked(benchmark::State& state, const std::vector<CZEPTPlugInProcessor*>& ours,
                             const std::vector<CZEPTPlugInProcessor*>& peer, const std::filesystem::path& material,
                             const std::function<const char*(BounceOutcome ours, BounceOutcome peer)>& check);

// Ours and a peer at the same settings, named in `settings` (printed as the
// benchmark's label), bounced by turns as MeasureByTurns runs them, after
// one untimed bounce of each and of an empty chain: the benchmark is
// skipped unless each side moves the bounce's peak away from the dry
// material's by at least 1 %, so that both change the signal. Both chains'
// plug-ins are released afterwards.
void BounceBesidePeerChanging(benchmark::State& state, const std::vector<CZEPTPlugInProcessor*>& ours,
                              const std::vector<CZEPTPlugInProcessor*>& peer, const std::filesystem::path& material,
                              const std::string& settings);

// Our plug-in of that id, prepared; null when the catalogue lacks it.
CZEPTPlugInProcessor* BuiltIn(int32_t id);

// Our plug-in of that id and the stereo peer of that name, each alone in a
// chain, bounced by turns over the material; skipped with `failure` where
// either is missing.
void BounceBuiltInBesidePeer(benchmark::State& state, int32_t id, const std::string& peerName, const char* failure,
                             const std::filesystem::path& material);

// The installed LV2 plug-in whose name ends in `wanted`, or null.
platform::audiounit::Component FindComponent(const std::string& wanted);

// The peer with `channels` inputs and outputs, prepared; `keep` holds its
// descriptor as long as it lives. Null when it is not installed.
CZEPTPlugInProcessor* Peer(const std::string& name, std::unique_ptr<CAudioUnitsDescriptor>& keep, int channels = 2);
// The peer in stereo or, when it has mono ports only, two mono instances to
// run one after the other in a chain (the engine hands each one channel, so
// the pair does a stereo second's work); `mono` says which. Empty when the
// peer is not installed. `keep` holds the descriptors as long as they live.
std::vector<CZEPTPlugInProcessor*> StereoOrTwiceMonoPeer(const std::string& name,
                                                         std::unique_ptr<CAudioUnitsDescriptor> (&keep)[2], bool& mono);
// The same, its ports listed on stderr when SENVOLA_LIST_PEER_PORTS is set
// (to find the names its parameters are set by).
CZEPTPlugInProcessor* PortListingPeer(const std::string& name, std::unique_ptr<CAudioUnitsDescriptor>& keep);
// The plug-in's parameter of that name, in any case; null when none.
CZEPTFader* FindFader(CZEPTPlugInProcessor* p, const std::string& wanted);

// Sets the peer's parameter of that name at the first step whose text reads
// `target` or more (a fader counts steps, not values, and its texts rise with
// its steps); answers the text of the step taken, or "" when the peer has no
// such parameter.
std::string SetPeerAtLeast(CZEPTPlugInProcessor* p, const std::string& name, double target);

// Sets the parameter of that name to the value, notified, by the fader's
// own mapping of values to steps; answers the text of the step taken, or ""
// when there is no such parameter.
std::string SetValueOf(CZEPTPlugInProcessor* p, const std::string& name, float value);

// One parameter of a plug-in, found by its name in any case: set, notified,
// at the first step whose text reads `target` or more; when `step` is
// given, at that step (for menus, whose texts are words); when `fraction`
// is, at that share of its steps (for a parameter whose unit the other side
// does not have, set as far along its range as the other side's); when
// `kiloTexts`, its step texts leave out the prefix of a unit that goes to
// kilo part-way ("999" then "1" for 1 kHz), and each drop by more than a
// hundredfold reads as a thousandfold rise.
struct Setting {
  std::string name;
  double target = 0.0;
  int step = -1;
  double fraction = -1.0;
  bool kiloTexts = false;
};

// Sets each of the settings on the plug-in; answers them as its faders now
// read them ("Name text, Name text"), or the name of the first parameter the
// plug-in lacks in `missing`.
std::string ApplySettings(CZEPTPlugInProcessor* p, const std::vector<Setting>& settings, std::string& missing);

// Our plug-in of that id beside the installed peer of that name (stereo or,
// when it has mono ports only, two mono instances set alike), each set as
// given, bounced by turns as BounceBesidePeerChanging runs them. The label
// names both sides' settings as their faders read them, then `rest`: what
// each side leaves at its defaults because the other has no such parameter.
// A plug-in that only measures passes the signal through unchanged:
// `changing` false bounces by turns without that check, under the same label.
void BuiltInBesidePeerAlike(benchmark::State& state, int32_t id, const std::vector<Setting>& ours,
                            const std::string& peerName, const std::vector<Setting>& peer, const std::string& rest,
                            const std::filesystem::path& material, bool changing = true);

}  // namespace chain_bench
