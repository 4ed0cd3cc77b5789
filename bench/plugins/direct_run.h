#pragma once
// For plug-ins whose layout the engine's chains refuse (a mono input with a
// stereo output, side-chain inputs): ours and the peer both run outside the
// engine on the same generated stereo noise, in blocks of kDirectBlock
// frames, and report "cpu_ms_per_stereo_second" as the chained benches do.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench/plugins/chain_bounce.h"
#include "engine/plugins/builtin_table.h"
#include "platform/audiounit/instance.h"
#include "plugin-framework/host.h"
#include "plugin-framework/plugin_shell.h"

namespace direct_run {

constexpr long kDirectRate = 44100;
constexpr long kDirectFrames = 10 * kDirectRate;
constexpr long kDirectBlock = 512;

// kDirectFrames of white noise at about -21 dBFS RMS, the same for a seed.
inline std::vector<float> DirectNoise(unsigned seed) {
  std::vector<float> v(kDirectFrames);
  for (float& x : v) {
    seed = seed * 1664525u + 1013904223u;
    x = static_cast<float>(static_cast<int32_t>(seed)) * 2.0e-10f;
  }
  return v;
}

// Runs render(at, frames) over the whole material once; the CPU it took,
// in ms per stereo second.
template <typename RenderBlock>
double DirectPassMs(RenderBlock& render) {
  const std::clock_t start = std::clock();
  for (long at = 0; at < kDirectFrames; at += kDirectBlock) render(at, std::min(kDirectBlock, kDirectFrames - at));
  return 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC /
         (static_cast<double>(kDirectFrames) / static_cast<double>(kDirectRate));
}

// Runs render(at, frames) over the whole material once per iteration.
template <typename RenderBlock>
void MeasureDirect(benchmark::State& state, RenderBlock render) {
  double totalMs = 0.0;
  for (auto _ : state) totalMs += DirectPassMs(render);
  state.counters["cpu_ms_per_stereo_second"] = totalMs / static_cast<double>(state.iterations());
}

// Two channels of noise and the buffers a stereo render writes.
struct TStereoNoise {
  std::vector<float> left = DirectNoise(1), right = DirectNoise(2), side = std::vector<float>(kDirectBlock, 0.0f);
  std::vector<float> outL = std::vector<float>(kDirectBlock), outR = std::vector<float>(kDirectBlock);
};

// A started stereo shell's render of the noise, a block at a time.
inline auto ShellRender(CPlugInShell& shell, TStereoNoise& io) {
  return [&shell, &io](long at, long n) {
    float* in[4] = {io.left.data() + at, io.right.data() + at, io.side.data(), io.side.data()};
    float* out[2] = {io.outL.data(), io.outR.data()};
    TBufferList list{static_cast<int32_t>(at), static_cast<int32_t>(n), in, out};
    shell.Process(list);
    benchmark::DoNotOptimize(io.outL[0]);
  };
}

// A host at 120 bpm that keeps nothing.
class DirectHost : public CHost {
 public:
  void Notify(long, long) override {}
  void GetTempoInfo(long, long, int32_t* record) override { record[kTempoMilliBpm] = 120000; }
};

// Our plug-in of that id started stereo in and out on `host`; null when it
// is not registered or does not start.
inline std::unique_ptr<CPlugInShell> StartStereoShell(long id, CHost& host) {
  std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByID(id));
  if (!shell) return nullptr;
  shell->SetSampleRate(static_cast<float>(kDirectRate));
  shell->SetMaxBlockSize(kDirectBlock);
  shell->SetHost(&host);
  if (!shell->SelectConfiguration(shell->FindConfiguration(2, 2)) || shell->Init() != 0) return nullptr;
  return shell;
}

// Runs a started stereo shell over two channels of noise.
inline void MeasureStereoShell(benchmark::State& state, CPlugInShell& shell) {
  TStereoNoise io;
  MeasureDirect(state, ShellRender(shell, io));
}

// The installed LV2 plug-in whose name ends in `name`, opened and prepared
// for the direct rate and block; null when it is missing or does not start.
inline std::unique_ptr<platform::audiounit::Instance> OpenPeer(const std::string& name) {
  namespace au = platform::audiounit;
  au::Component component = chain_bench::FindComponent(name);
  std::string error;
  std::unique_ptr<au::Instance> unit = component ? au::Instance::open(component, &error) : nullptr;
  if (!unit || unit->initialize(static_cast<double>(kDirectRate), kDirectBlock) != au::kNoError) return nullptr;
  return unit;
}

// Our stereo plug-in of that id over two channels of noise; skipped with
// `failure` where it does not start.
inline void MeasureBuiltInStereo(benchmark::State& state, long id, const char* failure) {
  DirectHost host;
  std::unique_ptr<CPlugInShell> shell = StartStereoShell(id, host);
  if (!shell) return state.SkipWithError(failure);
  MeasureStereoShell(state, *shell);
}

// A started stereo peer's render of the noise, a block at a time.
inline auto PeerRender(platform::audiounit::Instance& unit, TStereoNoise& io) {
  return [&unit, &io](long at, long n) {
    const float* in[2] = {io.left.data() + at, io.right.data() + at};
    float* out[2] = {io.outL.data(), io.outR.data()};
    unit.render(in, out, std::uint32_t(n));
  };
}

// A peer with two inputs over the same noise; skipped with `failure` where
// it is missing or has another number of inputs.
inline void MeasureStereoPeer(benchmark::State& state, const std::string& name, const char* failure) {
  auto unit = OpenPeer(name);
  if (!unit || unit->inputChannels() != 2) return state.SkipWithError(failure);
  TStereoNoise io;
  MeasureDirect(state, PeerRender(*unit, io));
}

// Ours and a stereo peer by turns over the same noise, a pass of each per
// iteration, as chain_bench::MeasureByTurns runs and reports them.
inline void MeasureBuiltInBesideStereoPeer(benchmark::State& state, long id, const std::string& name,
                                           const char* failure) {
  DirectHost host;
  std::unique_ptr<CPlugInShell> shell = StartStereoShell(id, host);
  auto unit = OpenPeer(name);
  if (!shell || !unit || unit->inputChannels() != 2) return state.SkipWithError(failure);
  TStereoNoise io;
  auto ours = ShellRender(*shell, io);
  auto peers = PeerRender(*unit, io);
  chain_bench::MeasureByTurns(state, [&] { return DirectPassMs(ours); }, [&] { return DirectPassMs(peers); });
}

// A peer with one input (and one or two outputs) as two instances, one on
// each channel of the noise: a stereo effect made of two mono ones.
struct TMonoPeerPair {
  std::unique_ptr<platform::audiounit::Instance> units[2];
  std::vector<float> channels[2] = {DirectNoise(1), DirectNoise(2)};
  std::vector<float> first = std::vector<float>(kDirectBlock), second = std::vector<float>(kDirectBlock);

  // False when the peer is missing or is not a one-input effect.
  bool Open(const std::string& name) {
    namespace au = platform::audiounit;
    au::Component component = chain_bench::FindComponent(name);
    std::string error;
    for (auto& unit : units) {
      unit = component ? au::Instance::open(component, &error) : nullptr;
      if (!unit || unit->inputChannels() != 1 || unit->outputChannels() > 2 ||
          unit->initialize(static_cast<double>(kDirectRate), kDirectBlock) != au::kNoError)
        return false;
    }
    return true;
  }

  auto Render() {
    return [this](long at, long n) {
      for (long c = 0; c < 2; ++c) {
        const float* in[1] = {channels[c].data() + at};
        float* out[2] = {first.data(), second.data()};
        units[c]->render(in, out, static_cast<std::uint32_t>(n));
      }
      benchmark::DoNotOptimize(first[0]);
    };
  }
};

inline void MeasureMonoPeerTwice(benchmark::State& state, const std::string& name) {
  TMonoPeerPair pair;
  if (!pair.Open(name)) return state.SkipWithError((name + " is not installed or is not a one-input effect").c_str());
  MeasureDirect(state, pair.Render());
}

// Ours stereo and a mono peer twice by turns over the same noise, as
// MeasureBuiltInBesideStereoPeer runs them.
inline void MeasureBuiltInBesideMonoPeerTwice(benchmark::State& state, long id, const std::string& name,
                                              const char* failure) {
  DirectHost host;
  std::unique_ptr<CPlugInShell> shell = StartStereoShell(id, host);
  TMonoPeerPair pair;
  if (!shell || !pair.Open(name)) return state.SkipWithError(failure);
  TStereoNoise io;
  auto ours = ShellRender(*shell, io);
  auto peers = pair.Render();
  chain_bench::MeasureByTurns(state, [&] { return DirectPassMs(ours); }, [&] { return DirectPassMs(peers); });
}

}  // namespace direct_run
