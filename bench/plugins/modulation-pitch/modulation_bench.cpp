// The modulation plug-ins beside LV2 peers, each alone in a mix chain that
// the engine bounces offline: Vorquen against "Calf Rotary Speaker",
// Melvar against "CS Chorus 1", Jetrova and Wobbelon against "Calf
// Flanger", Quenta against "Calf Phaser", Pulvin against "Calf Pulsator",
// Plurvo with eight voices against "Calf Multi Chorus", Wavrelos against
// "GxTubeVibrato"; the imaging plug-ins Lateska against "Calf Haas Stereo
// Enhancer", Breitan against "Calf Multi Spread", Richtane against "Calf
// Stereo Tools"; Hobrel II against "Rubber Band Stereo Pitch Shifter" and
// swh's "AM pitchshifter" (mono); Zirkolan
// against swh's "Bode frequency shifter" (mono, one in and two out, run
// once per channel outside the engine, beside Zirkolan run the same way,
// apart and by turns).
// A mono peer runs twice in the chain, once per channel of the stereo
// material. The figure is CPU time per stereo second of audio; each
// plug-in should need at most its peer's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/plugins/chain_bounce.h"
#include "bench/plugins/direct_run.h"
#include "engine/catalogue.h"
#include "engine/engine_interface.h"
#include "engine/playlist/playlist_net.h"
#include "engine/plugins/builtin_table.h"
#include "engine/plugins/unit_loader.h"
#include "engine/plugins/unit_processor.h"
#include "platform/audiounit/component.h"
#include "platform/audiounit/instance.h"
#include "platform/coreaudio/device_list.h"
#include "plugin-framework/host.h"
#include "plugin-framework/plugin_shell.h"
#include "plugins/modulation-pitch/modulation_family.h"

namespace {

namespace au = platform::audiounit;

using namespace chain_bench;
using namespace direct_run;

const bool kBuiltInOnly = [] {
  SetCatalogueSources(kBuiltInPlugIns);
  RegisterModulationPlugIns(&CPlugTab::RegisterFactory);
  return true;
}();

#define BY_TURNS(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime()

// Each pair by turns, set alike where both have the parameter; the label
// names every setting as each side's faders read it.

// Both rotors at the fast (tremolo) speed, microphones half-way out.
void BM_VorquenBesideCalfRotarySpeaker(benchmark::State& s) {
  BuiltInBesidePeerAlike(s, 230, {{"Rotor Speed", 0.0, 2}, {"Mic Distance", 0.5}}, "Calf Rotary Speaker",
                         {{"Speed Mode", 0.0, 2}, {"Mic Distance", 0.5}},
                         "cabinet, horn and motor settings of each at defaults", Material());
}
BY_TURNS(BM_VorquenBesideCalfRotarySpeaker);

// Both modulated at 1 Hz; the peer is mono, two instances.
void BM_MelvarBesideCSChorus1(benchmark::State& s) {
  BuiltInBesidePeerAlike(s, 145, {{"Rate", 1.0}}, "CS Chorus 1", {{"Mod Frequency 1", 1.0}},
                         "intensity (ours in %, the peer's amplitudes in ms), the peer's second LFO and delay at "
                         "defaults",
                         Material());
}
BY_TURNS(BM_MelvarBesideCSChorus1);

// Feedback +50 % on both.
void BM_JetrovaBesideCalfFlanger(benchmark::State& s) {
  BuiltInBesidePeerAlike(s, 146, {{"Feedback", 50.0}}, "Calf Flanger", {{"Feedback", 0.5}},
                         "rates, depths and mixes of each at defaults", Material());
}
BY_TURNS(BM_JetrovaBesideCalfFlanger);

// Feedback +50 % on both; ours' De-Warble (the peer has none) off, its
// default.
void BM_WobbelonBesideCalfFlanger(benchmark::State& s) {
  BuiltInBesidePeerAlike(s, 181, {{"Feedback", 50.0}}, "Calf Flanger", {{"Feedback", 0.5}},
                         "rates, depths and mixes of each and ours' De-Warble at defaults", Material());
}
BY_TURNS(BM_WobbelonBesideCalfFlanger);

// Twelve stages, feedback 50 % on both.
void BM_QuentaBesideCalfPhaser(benchmark::State& s) {
  BuiltInBesidePeerAlike(s, 152, {{"Order", 12.0}, {"Feedback", 50.0}}, "Calf Phaser",
                         {{"# Stages", 12.0}, {"Feedback", 0.5}}, "rates, sweep and mixes of each at defaults",
                         Material());
}
BY_TURNS(BM_QuentaBesideCalfPhaser);

// Depth half on both.
void BM_PulvinBesideCalfPulsator(benchmark::State& s) {
  BuiltInBesidePeerAlike(s, 185, {{"Depth", 50.0}}, "Calf Pulsator", {{"Modulation", 0.5}},
                         "rates (ours in Hz, the peer's in beats), shapes and offsets at defaults", Material());
}
BY_TURNS(BM_PulvinBesideCalfPulsator);

// Eight voices on both.
void BM_PlurvoBesideCalfMultiChorus(benchmark::State& s) {
  BuiltInBesidePeerAlike(s, 161, {{"Voices", 8.0}}, "Calf Multi Chorus", {{"Voices", 8.0}},
                         "the rest of both at defaults", Material());
}
BY_TURNS(BM_PlurvoBesideCalfMultiChorus);

// Vibrato at 5 Hz on both; the peer is mono, two instances.
void BM_WavrelosBesideGxTubeVibrato(benchmark::State& s) {
  BuiltInBesidePeerAlike(s, 229, {{"Vibrato Rate Left", 5.0}, {"Vibrato Rate Right", 5.0}}, "GxTubeVibrato",
                         {{"Speed", 5.0}}, "ours' vibrato mode and chorus, the peer's depth and drive at defaults",
                         Material());
}
BY_TURNS(BM_WavrelosBesideGxTubeVibrato);

// Both at their defaults: ours' channel delay and the peer's per-side
// delays are counted differently.
void BM_LateskaBesideCalfHaasStereoEnhancer(benchmark::State& s) {
  BuiltInBesidePeerAlike(s, 258, {}, "Calf Haas Stereo Enhancer", {},
                         "both at defaults (the delays are counted differently)", Material());
}
BY_TURNS(BM_LateskaBesideCalfHaasStereoEnhancer);

// Twelve as each counts its filters (ours an order: eleven bands), each
// band's spread raised: ours' intensities +50 %, the peer's band
// intensities twice (at its defaults of 1 the peer leaves the signal as it
// was).
void BM_BreitanBesideCalfMultiSpread(benchmark::State& s) {
  BuiltInBesidePeerAlike(s, 198, {{"Order", 12.0}, {"Lower Intensity", 50.0}, {"Upper Intensity", 50.0}},
                         "Calf Multi Spread",
                         {{"Filters", 12.0}, {"Intensity Sub", 2.0}, {"Intensity Low", 2.0}, {"Intensity Mid", 2.0},
                          {"Intensity High", 2.0}},
                         "band frequencies of each at defaults", Material());
}
BY_TURNS(BM_BreitanBesideCalfMultiSpread);

// The image turned a third of the way to the left (ours' direction
// -60 degrees of 180, the peer's output balance -0.33) and widened by half
// (ours' spread 1.5, the peer's base +0.5). The peer leaves the bounce's
// peak exactly where it was at these settings (as at its output balance
// +0.33), so this pair runs without the peak check.
void BM_RichtaneBesideCalfStereoTools(benchmark::State& s) {
  BuiltInBesidePeerAlike(s, 182, {{"Direction", -60.0}, {"Spread", 1.5}}, "Calf Stereo Tools",
                         {{"Balance Out", -0.33}, {"Stereo Base", 0.5}},
                         "the peer's input balance, delay and mode at defaults; no peak check (the peer keeps the "
                         "peak)",
                         Material(), false);
}
BY_TURNS(BM_RichtaneBesideCalfStereoTools);

// Up 7 semitones, half wet, on both.
void BM_HobrelIIBesideRubberBandStereoPitchShifter(benchmark::State& s) {
  BuiltInBesidePeerAlike(s, 159, {{"Semitones", 7.0}, {"Mix", 50.0}}, "Rubber Band Stereo Pitch Shifter",
                         {{"Semitones", 7.0}, {"Wet-Dry Mix", 0.5}},
                         "ours' timing and the peer's crispness and formants at defaults", Material());
}
BY_TURNS(BM_HobrelIIBesideRubberBandStereoPitchShifter);

// Up 7 semitones on both (the peer's factor 1.498); the peer is mono, two
// instances and has no mix: ours stays at its default half mix.
void BM_HobrelIIBesideAmPitchshifter(benchmark::State& s) {
  BuiltInBesidePeerAlike(s, 159, {{"Semitones", 7.0}}, "AM pitchshifter", {{"Pitch shift", 1.498}},
                         "ours' half mix (the peer has none) and the peer's buffer at defaults", Material());
}
BY_TURNS(BM_HobrelIIBesideAmPitchshifter);

// Alone in the chain: its peer cannot run there (below).
void BM_Zirkolan(benchmark::State& state) {
  CZEPTPlugInProcessor* p = BuiltIn(252);
  if (!p) return state.SkipWithError("the plug-in is not in the catalogue");
  BounceThrough(state, {p}, Material());
}
BENCHMARK(BM_Zirkolan)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The Bode shifter has one input and two outputs (up and down), a layout the
// engine's chains refuse: the pair runs outside the engine, each rendering
// the same stereo noise in blocks of 512 frames, both at their defaults.
// The two by turns, pass for pass: their ratio, with both in the same
// phases of the machine.
void BM_ZirkolanBesidePeerDirect(benchmark::State& state) {
  MeasureBuiltInBesideMonoPeerTwice(state, 252, "Bode frequency shifter",
                                    "Zirkolan does not start or the Bode shifter is missing");
}
BENCHMARK(BM_ZirkolanBesidePeerDirect)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

}  // namespace
