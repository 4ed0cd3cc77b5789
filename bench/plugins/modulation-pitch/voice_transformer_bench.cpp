// The voice transformer (an octave up, formants a fifth down) beside a
// formant-keeping pitch shifter, "Rubber Band R3 Stereo Pitch Shifter" (and
// its older engine, "Rubber Band Stereo Pitch Shifter"), both an octave up
// with formants kept, and the installed mono "Higher Quality Pitch Scaler"
// twice. The transformer runs alone over the same seconds of a sung-like
// tone in memory, and as the plug-in in the engine's mix chain like the
// peers; the empty chain's figure is the bounce's own share to take off the
// chained ones. The figure is CPU time per stereo second of audio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench/plugins/chain_bounce.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_table.h"
#include "plugins/modulation-pitch/formant_pitch_dsp.h"
#include "plugins/modulation-pitch/formant_pitch_shell.h"
#include "plugins/modulation-pitch/modulation_family.h"

namespace {

using namespace chain_bench;

const char* const kTone = "sine 220 tremolo 5 20 gain -6";

const bool kBuiltInOnly = [] {
  SetCatalogueSources(kBuiltInPlugIns);
  RegisterModulationPlugIns(&CPlugTab::RegisterFactory);
  return true;
}();

void BM_VoiceTransformer(benchmark::State& state) {
  constexpr long kBlock = 512;
  // The tone is made before the clock starts, as the peer's is read from a file.
  std::vector<float> tone(static_cast<size_t>(kFrames));
  double phase = 0.0;
  for (int64_t i = 0; i < kFrames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    phase += 2.0 * M_PI * 220.0 * (1.0 + 0.01 * std::sin(2.0 * M_PI * 5.0 * t)) / kRate;
    tone[static_cast<size_t>(i)] = static_cast<float>(0.5 * std::sin(phase));
  }
  std::vector<float> outL(kBlock), outR(kBlock);
  double cpuSeconds = 0.0;
  for (auto _ : state) {
    CFormantPitchDSP dsp(static_cast<float>(kRate), 2, 2, nullptr, kBlock);
    for (const auto [index, value] : {std::pair{1UL, 12.0f}, {2UL, -7.0f}, {3UL, 100.0f}, {4UL, 0.0f},
                                      {5UL, 0.0f}, {6UL, 100.0f}, {7UL, 0.0f}, {8UL, 0.0f}, {9UL, 0.0f}})
      dsp.SetParameter(index, value);
    dsp.Reset();
    float* outs[2] = {outL.data(), outR.data()};
    const std::clock_t start = std::clock();
    for (int64_t at = 0; at + kBlock <= kFrames; at += kBlock) {
      float* ins[2] = {tone.data() + at, tone.data() + at};
      TBufferList list{static_cast<int32_t>(at), static_cast<int32_t>(kBlock), ins, outs};
      dsp.ProcessBlock(list);
      benchmark::DoNotOptimize(outL.data());
    }
    cpuSeconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  }
  state.counters["cpu_ms_per_stereo_second"] =
      1000.0 * cpuSeconds / (static_cast<double>(kSeconds) * static_cast<double>(state.iterations()));
}

void BM_EmptyChain(benchmark::State& state) { BounceThrough(state, {}, Material(kTone)); }

// The two by turns, both an octave up with formants kept: ours Pitch +12
// and Formant 0, the peer Octaves 1 and Formant Preserving on. The peer is
// the R3 engine (argument 0) or, where that one does not start, the older
// engine (argument 1).
void BM_LaryntheBesideRubberBand(benchmark::State& state) {
  const std::string name =
      state.range(0) == 0 ? "Rubber Band R3 Stereo Pitch Shifter" : "Rubber Band Stereo Pitch Shifter";
  std::unique_ptr<CAudioUnitsDescriptor> keep;
  CZEPTPlugInProcessor* peer = PortListingPeer(name, keep);
  if (!peer) return state.SkipWithError((name + " is not installed or does not start").c_str());
  CZEPTPlugInProcessor* ours = BuiltIn(CFormantPitchShell::kPlugInId);
  if (!ours) {
    peer->Release();
    return state.SkipWithError("the voice transformer is not in the catalogue");
  }
  const std::string settings[] = {SetPeerAtLeast(ours, "Pitch", 12.0), SetPeerAtLeast(ours, "Formant", 0.0),
                                  SetPeerAtLeast(peer, "Octaves", 1.0), SetPeerAtLeast(peer, "Formant Preserving", 1.0)};
  for (const std::string& s : settings)
    if (s.empty()) return state.SkipWithError("a setting is missing on one side");
  BounceBesidePeerChanging(state, {ours}, {peer}, Material(kTone),
                           "ours: Pitch " + settings[0] + ", Formant " + settings[1] + "; " + name + ": Octaves " +
                               settings[2] + ", Formant Preserving " + settings[3]);
}
BENCHMARK(BM_LaryntheBesideRubberBand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

// Both an octave up by turns: ours Pitch +12 with formants moved along
// (Formant 0 keeps them; the peer has no formant control and shifts them
// with the pitch, so ours' formant follows: +12 too, where it reaches),
// the peer's co-efficient 2. The peer is mono: two instances.
void BM_LaryntheBesideHigherQualityPitchScaler(benchmark::State& state) {
  BuiltInBesidePeerAlike(state, CFormantPitchShell::kPlugInId, {{"Pitch", 12.0}, {"Formant", 12.0}},
                         "Higher Quality Pitch Scaler", {{"Pitch co-efficient", 2.0}},
                         "the rest of ours at defaults (the peer has no other parameter)", Material(kTone));
}
BENCHMARK(BM_LaryntheBesideHigherQualityPitchScaler)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

#define SV_BENCH(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime()
SV_BENCH(BM_VoiceTransformer);
SV_BENCH(BM_EmptyChain);

}  // namespace
