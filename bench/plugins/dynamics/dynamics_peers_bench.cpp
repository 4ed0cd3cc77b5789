// The expander, gates, simple compressor, de-esser, transient shaper and
// stereo width stage, maximizer and multiband compressor beside their LV2
// peers, each alone in a mix chain that the engine bounces offline, pair by
// pair by turns. The figure is CPU time per stereo second of audio and ours
// over the peer's; each plug-in should need at most its peer's. A mono peer
// runs as two instances, one per channel.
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

// Each pair by turns, set alike where both have the parameter; the label
// names every setting as each side's faders read it. Where the peer takes a
// level as a gain factor, it is set to the factor of ours' dB. A gate or
// expander keeps the loudest passages, and with them the bounce's peak, so
// those pairs run without the peak check.
#define BY_TURNS(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime()

// Threshold -20 dB (the peer's attack threshold 0.1), 2:1 (ours' ratio
// 0.5 is its downward 2:1), attack 20 ms, release 100 ms on both.
void BM_WidmaroBesideLspExpanderStereo(benchmark::State& s) {
  BuiltInBesidePeerAlike(s, CExpanderShell::kPlugInId,
                         {{"Threshold", -20.0}, {"Ratio", 0.5}, {"Attack", 20.0}, {"Release", 100.0}},
                         "LSP Expander Stereo",
                         {{"Attack threshold", 0.1}, {"Ratio", 2.0}, {"Attack time", 20.0}, {"Release time", 100.0}},
                         "knee, gain and the peer's side chain and filters at defaults; no peak check (an expander "
                         "keeps the peak)",
                         Material(), false);
}
BY_TURNS(BM_WidmaroBesideLspExpanderStereo);

// Threshold -30 dB (the peer's 0.0316), reduction -24 dB, attack 10 ms,
// release 100 ms on both. The host steps the peer's reduction evenly over
// 0..3981 and cannot reach small factors: it stays at its default 0.0631
// (-24 dB), which ours is set to.
void BM_KlosmerBesideLspGateStereo(benchmark::State& s) {
  BuiltInBesidePeerAlike(s, CThresholdGateShell::kPlugInId,
                         {{"Threshold", -30.0}, {"Reduction", -24.0}, {"Attack", 10.0}, {"Release", 100.0}},
                         "LSP Gate Stereo",
                         {{"Curve threshold", 0.0316}, {"Attack", 10.0}, {"Release", 100.0}},
                         "the peer's reduction at its default 0.0631 (-24 dB); hysteresis, hold, key filters and "
                         "lookahead of each at defaults; no peak check (a gate keeps the peak)",
                         Material(), false);
}
BY_TURNS(BM_KlosmerBesideLspGateStereo);

// Threshold -20 dB, 4:1, attack 10 ms, release 100 ms on both.
void BM_DrosselBesideSc4(benchmark::State& s) {
  BuiltInBesidePeerAlike(s, CSimpleCompressorShell::kPlugInId,
                         {{"Threshold", -20.0}, {"Ratio", 4.0}, {"Attack", 10.0}, {"Release", 100.0}}, "SC4",
                         {{"Threshold level (dB)", -20.0}, {"Ratio (1:n)", 4.0}, {"Attack time (ms)", 10.0},
                          {"Release time (ms)", 100.0}},
                         "the peer's RMS/peak, knee and makeup at defaults", Material());
}
BY_TURNS(BM_DrosselBesideSc4);

// Threshold -30 dB, attack 1 ms, hold 100 ms, release 100 ms on both; the
// peer is mono: two instances.
void BM_BlokkanBesideSwhGate(benchmark::State& s) {
  BuiltInBesidePeerAlike(s, CSimpleGateShell::kPlugInId,
                         {{"Threshold", -30.0}, {"Attack", 1.0}, {"Hold", 100.0}, {"Release", 100.0}}, "Gate",
                         {{"Threshold (dB)", -30.0}, {"Attack (ms)", 1.0}, {"Hold (ms)", 100.0}, {"Decay (ms)", 100.0}},
                         "ours' lookahead, the peer's key filters and range at defaults; no peak check (a gate keeps "
                         "the peak)",
                         Material(), false);
}
BY_TURNS(BM_BlokkanBesideSwhGate);

// Both split at 6 kHz (ours' suppression and detector frequencies, the
// peer's split and peak); the peer's frequency texts leave out "k". Ours'
// suppression (0 dB by default, which leaves the signal as it was) at
// -10 dB, half its range (its texts fall as its steps rise); the peer has
// a ratio and threshold instead, at their defaults. Ours leaves the
// bounce's peak exactly where it was here (even at its most sensitive), so
// this pair runs without the peak check.
void BM_SibrantBesideCalfDeesser(benchmark::State& s) {
  BuiltInBesidePeerAlike(s, CDeEsserShell::kPlugInId, {{"Sup.-Frequency", 6000.0}, {"Detector-Frequency", 6000.0}, {"Supression", 0.0, -1, 0.5}},
                         "Calf Deesser", {{"Split", 6000.0, -1, -1.0, true}, {"Peak", 6000.0, -1, -1.0, true}},
                         "ours' sensitivity, the peer's threshold and ratio at defaults; no peak check (ours keeps "
                         "the peak)",
                         Material(), false);
}
BY_TURNS(BM_SibrantBesideCalfDeesser);

// Attack raised by half and release lowered by half (ours' gains +/-50 %,
// the peer's boosts +/-0.5), attack 20 ms, release 200 ms on both.
void BM_ContorelBesideCalfTransientDesigner(benchmark::State& s) {
  BuiltInBesidePeerAlike(s, CTransientShaperShell::kPlugInId,
                         {{"Attack Gain", 50.0}, {"Release Gain", -50.0}, {"Attack time", 20.0}, {"Release Time", 200.0}},
                         "Calf Transient Designer",
                         {{"Attack Boost", 0.5}, {"Release Boost", -0.5}, {"Attack Time", 20.0}, {"Release Time", 200.0}},
                         "thresholds (ours in dB, the peer's a fraction), lookahead and the peer's filters at defaults",
                         Material());
}
BY_TURNS(BM_ContorelBesideCalfTransientDesigner);

// Gain -3 dB and balance 30 % to the right on both.
void BM_SarvikBesideStereoBalanceControl(benchmark::State& s) {
  BuiltInBesidePeerAlike(s, CWidthGainBalanceShell::kPlugInId, {{"Gain", -3.0}, {"Balance", 30.0}},
                         "Stereo Balance Control", {{"Trim/Gain [dB]", -3.0}, {"Balance L/R", 0.3}},
                         "ours' width and the peer's delays and channel assignment at defaults", Material());
}
BY_TURNS(BM_SarvikBesideStereoBalanceControl);

// Both driven 6 dB into their ceilings: ours' gain +6 dB, the peer's input
// gain 2 (its threshold and ours' ceiling at their 0 dB defaults).
void BM_KendrovaBesideLspLimiterStereo(benchmark::State& s) {
  BuiltInBesidePeerAlike(s, 193, {{"Gain", 6.0}}, "LSP Limiter Stereo", {{"Input gain", 2.0}},
                         "ours' mode and lookahead, the peer's mode, lookahead and times at defaults", Material());
}
BY_TURNS(BM_KendrovaBesideLspLimiterStereo);

// Every one of the four bands compressing alike on both: threshold -30 dB
// (the peer's 0.0316), 4:1, attack 10 ms, release 100 ms; crossovers at
// each side's defaults.
std::vector<Setting> EachBand(const char* threshold, double thresholdValue, const char* ratio, const char* attack,
                              const char* release) {
  std::vector<Setting> settings;
  for (int band = 1; band <= 4; ++band) {
    const std::string n = " " + std::to_string(band);
    settings.push_back({threshold + n, thresholdValue});
    settings.push_back({ratio + n, 4.0});
    settings.push_back({attack + n, 10.0});
    settings.push_back({release + n, 100.0});
  }
  return settings;
}

void BM_BrenzaraBesideCalfMultibandCompressor(benchmark::State& s) {
  BuiltInBesidePeerAlike(s, 194, EachBand("Comp. Threshold", -30.0, "Comp. Ratio", "Attack", "Release"),
                         "Calf Multiband Compressor", EachBand("Threshold", 0.0316, "Ratio", "Attack", "Release"),
                         "crossovers, ours' expanders and makeup, the peer's knees and makeup at defaults", Material());
}
BY_TURNS(BM_BrenzaraBesideCalfMultibandCompressor);

}  // namespace
