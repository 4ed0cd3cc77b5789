// Every built-in plug-in of the program's table at its defaults against the
// floor for effects without a peer that does the same work: at least 100
// times real time, under 10 ms of CPU per second of stereo audio at
// 44.1 kHz on one core (run it pinned, taskset -c N). Each runs outside the
// engine in its stereo layout over 10 s of stereo noise under a slow
// swell, in 512-frame blocks. An untimed first pass checks whether it
// changes the signal or, at its defaults, passes it through (its reported
// latency allowed for); the timed passes follow. At the end the program
// prints the whole table in Markdown.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench/plugins/chain_bounce.h"
#include "bench/plugins/direct_run.h"
#include "engine/plugins/builtin_table.h"
#include "plugin-framework/plugin_shell.h"
#include "plugins/delay/delay_family.h"
#include "plugins/distortion-amp/distortion_amp_family.h"
#include "plugins/dynamics/dynamics_family.h"
#include "plugins/eq-filter/channel-eq/channel_eq_family.h"
#include "plugins/eq-filter/eq_filter_family.h"
#include "plugins/eq-filter/filterbank/filterbank_family.h"
#include "plugins/eq-filter/wah/wah_family.h"
#include "plugins/metering-utility/metering_family.h"
#include "plugins/modulation-pitch/modulation_family.h"
#include "plugins/reverb/convolution/convolution_family.h"
#include "plugins/reverb/reverb_family.h"

namespace {

constexpr long kRate = 44100;
constexpr long kFrames = 10 * kRate;
constexpr long kBlock = 512;

// The families in the order the program registers them.
void RegisterEveryFamily() {
  using R = bool (*)(bool (*)(int32_t, int32_t, ShellFactory));
  for (R registerFamily : {R(&RegisterDynamicsPlugIns), R(&RegisterEqFilterPlugIns), R(&RegisterDelayPlugIns),
                           R(&RegisterChannelEqPlugIns), R(&RegisterModulationPlugIns), R(&RegisterReverbPlugIns),
                           R(&RegisterWahFilterPlugIns), R(&RegisterConvolutionReverbPlugIns),
                           R(&RegisterMeteringPlugIns), R(&RegisterDistortionAmpPlugIns),
                           R(&RegisterFilterbankPlugIns)})
    registerFamily(&CPlugTab::RegisterFactory);
}

// Two channels of noise under a swell of 0.5 Hz (80 % deep), so that
// level-dependent effects see loud and quiet passages.
struct TMaterial {
  std::vector<float> channels[2] = {direct_run::DirectNoise(1), direct_run::DirectNoise(2)};
  TMaterial() {
    for (auto& channel : channels)
      for (long n = 0; n < kFrames; ++n)
        channel[size_t(n)] *= 1.5f * (0.6f + 0.4f * std::sin(2.0f * 3.14159265f * 0.5f * float(n) / float(kRate)));
  }
};
const TMaterial& Material() {
  static const TMaterial material;
  return material;
}

// One instance of a row, started stereo at the bench's rate and block,
// with the buffers it renders from and into: its first two inputs take the
// material, any others (side chains) silence.
class CInstance {
 public:
  explicit CInstance(int32_t row) : shell_(CPlugTab::CreateByIndex(row)) {
    if (!shell_) return;
    shell_->SetSampleRate(float(kRate));
    shell_->SetMaxBlockSize(kBlock);
    shell_->SetHost(&host_);
    const long config = shell_->FindConfiguration(2, 2);
    if (config < 0 || !shell_->SelectConfiguration(config) || shell_->Init() != 0) {
      shell_.reset();
      return;
    }
    ins_.assign(size_t(std::max(2L, shell_->GetTotalInputChannels())), std::vector<float>(kBlock, 0.0f));
    outs_.assign(size_t(shell_->GetTotalOutputChannels()), std::vector<float>(kBlock, 0.0f));
    // What the engine does before a render starts.
    shell_->FinishPendingWork();
    shell_->Reset();
  }
  explicit operator bool() const { return shell_ != nullptr; }
  CPlugInShell& Shell() { return *shell_; }
  long Outputs() const { return long(outs_.size()); }
  const std::vector<float>& Output(long c) const { return outs_[size_t(c)]; }

  void Render(long at, long n) {
    std::vector<float*> in(ins_.size()), out(outs_.size());
    for (long c = 0; c < long(ins_.size()); ++c) {
      if (c < 2) std::copy_n(Material().channels[c].begin() + at, n, ins_[size_t(c)].begin());
      in[size_t(c)] = ins_[size_t(c)].data();
    }
    for (size_t c = 0; c < outs_.size(); ++c) out[c] = outs_[c].data();
    TBufferList list{int32_t(at), int32_t(n), in.data(), out.data()};
    shell_->Process(list);
  }

 private:
  direct_run::DirectHost host_;
  std::unique_ptr<CPlugInShell> shell_;
  std::vector<std::vector<float>> ins_, outs_;
};

// A row's result, for the table printed at the end.
struct TResult {
  int32_t row = 0;
  std::string id, name, signal;
  double ms = -1.0;
};
std::vector<TResult>& Results() {
  static std::vector<TResult> results;
  return results;
}

// What a first pass did to the signal: the largest difference of any
// output from its input (delayed by the reported latency) against the
// input's peak.
struct TChange {
  double largest = 0.0, peak = 0.0;
  bool silent = true;
};

std::string SignalText(const TChange& change, long latency, long outputs) {
  if (outputs == 0) return "no audio outputs";
  if (change.silent) return "changes the signal: its output is silent";
  const std::string delay = latency > 0 ? " (its latency of " + std::to_string(latency) + " frames allowed for)" : "";
  if (change.largest == 0.0) return "passes the signal through at defaults" + delay;
  const double dB = 20.0 * std::log10(change.largest / change.peak);
  char text[96];
  if (dB < -100.0) std::snprintf(text, sizeof text, "passes the signal through at defaults, within %.0f dB re peak", dB);
  else std::snprintf(text, sizeof text, "changes the signal: largest difference %.1f dB re peak", dB);
  return text + delay;
}

// One pass over the material; when `change` is given, it gathers how the
// outputs differ from the material.
void Pass(CInstance& instance, TChange* change) {
  for (long at = 0; at < kFrames; at += kBlock) {
    const long n = std::min(kBlock, kFrames - at);
    instance.Render(at, n);
    if (!change) continue;
    const long latency = instance.Shell().GetLatency();
    for (long c = 0; c < std::min(2L, instance.Outputs()); ++c)
      for (long j = 0; j < n; ++j) {
        const long from = at + j - latency;
        const float dry = from >= 0 ? Material().channels[c][size_t(from)] : 0.0f;
        const float wet = instance.Output(c)[size_t(j)];
        change->peak = std::max(change->peak, double(std::fabs(dry)));
        if (wet != 0.0f) change->silent = false;
        // A non-finite sample counts as the largest change there is.
        const double difference = std::isfinite(wet) ? std::fabs(double(wet) - double(dry)) : 1e30;
        change->largest = std::max(change->largest, difference);
      }
  }
}

// The row's plug-in ID, with its variant where it has one.
std::string IdText(int32_t row) {
  const int32_t variant = CPlugTab::GetVariant(row);
  return std::to_string(CPlugTab::GetPlugInID(row)) + (variant ? " variant " + std::to_string(variant) : "");
}

void RunRow(benchmark::State& state, int32_t row) {
  CInstance instance(row);
  TResult result;
  result.row = row;
  result.id = IdText(row);
  if (!instance) {
    std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByIndex(row));
    result.name = shell && shell->GetLongName() ? shell->GetLongName() : "";
    result.signal = "not measured: it does not start stereo";
    Results().push_back(result);
    return state.SkipWithError("the plug-in does not start stereo");
  }
  result.name = instance.Shell().GetLongName() ? instance.Shell().GetLongName() : "";
  TChange change;
  Pass(instance, &change);
  result.signal = SignalText(change, instance.Shell().GetLatency(), instance.Outputs());
  double cpuSeconds = 0.0;
  for (auto _ : state) {
    const std::clock_t start = std::clock();
    Pass(instance, nullptr);
    cpuSeconds += double(std::clock() - start) / CLOCKS_PER_SEC;
  }
  result.ms = 1000.0 * cpuSeconds / double(state.iterations()) / (double(kFrames) / double(kRate));
  state.counters["cpu_ms_per_stereo_second"] = result.ms;
  chain_bench::ReportAgainstFloor(state);
  state.counters["changes_signal"] = result.signal.rfind("changes", 0) == 0 ? 1.0 : 0.0;
  state.SetLabel(result.signal);
  Results().push_back(result);
}

void PrintTable() {
  std::printf("\n| row | ID | plug-in | ms CPU per stereo second | x real time | floor (< %.0f ms) | at defaults |\n"
              "|---|---|---|---|---|---|---|\n",
              chain_bench::kFloorMsPerStereoSecond);
  for (const TResult& r : Results())
    if (r.ms < 0.0)
      std::printf("| %d | %s | %s | - | - | - | %s |\n", r.row, r.id.c_str(), r.name.c_str(), r.signal.c_str());
    else
      std::printf("| %d | %s | %s | %.3f | %.0f | %s | %s |\n", r.row, r.id.c_str(), r.name.c_str(), r.ms,
                  r.ms > 0.0 ? 1000.0 / r.ms : 0.0, r.ms < chain_bench::kFloorMsPerStereoSecond ? "met" : "NOT met",
                  r.signal.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  RegisterEveryFamily();
  for (int32_t row = 0; row < CPlugTab::GetTableSize(); ++row) {
    // A row without a factory has no plug-in yet.
    std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByIndex(row));
    if (!shell) continue;
    std::string label = shell->GetLongName() ? shell->GetLongName() : "";
    std::replace(label.begin(), label.end(), ' ', '_');
    const std::string name = "BM_Floor/" + std::to_string(row) + "/" + label;
    benchmark::RegisterBenchmark(name.c_str(), [row](benchmark::State& state) { RunRow(state, row); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->UseRealTime();
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintTable();
  CPlugTab::ClearFactories();
  return 0;
}
