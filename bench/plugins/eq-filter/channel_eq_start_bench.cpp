// Starting a channel EQ shell as adding it to a chain does: made, given the
// sample rate and a stereo configuration, and initialised, for each face.
// The first start of a face in a process plans its transforms; the figure
// here is a start after that, what every further instance costs.
#include <benchmark/benchmark.h>

#include <memory>

#include "plugins/eq-filter/channel-eq/multiband_eq_shells.h"
#include "plugins/eq-filter/channel-eq/spectrum_template_eq_shell.h"
#include "tests/plugin-framework/test_host.h"

namespace {

std::unique_ptr<CPlugInShell> Make(long face) {
  switch (face) {
    case 0: return std::make_unique<CMultiBandEQShell>(0);
    case 1: return std::make_unique<CLinearPhaseMultiBandEQShell>();
    default: return std::make_unique<CSpectrumTemplateEQShell>();
  }
}

bool Start(long face, CTestHost& host) {
  auto shell = Make(face);
  shell->SetSampleRate(44100.0f);
  shell->SetHost(&host);
  return shell->SelectConfiguration(shell->FindConfiguration(2, 2)) && shell->Init() == 0;
}

void BM_ChannelEqStart(benchmark::State& state) {
  CTestHost host;
  if (!Start(state.range(0), host)) {
    state.SkipWithError("the shell does not start");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(Start(state.range(0), host));
}
// 0: the eight-band face, 1: linear phase, 2: spectrum matching.
BENCHMARK(BM_ChannelEqStart)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
