// The convolution reverb's engine on a true-stereo response of 3 s at
// 48 kHz: two convolver pairs (one per input), each feeding both outputs,
// fed in host blocks of 64 frames. The figures are CPU time per stereo
// second of audio and the slowest block as a share of its real-time budget
// (64 frames, 1.33 ms; goal: under 30 %).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <random>
#include <vector>

#include "plugin-framework/proc_data.h"
#include "plugins/reverb/convolution/convolver_pair.h"

namespace {

constexpr long kRate = 48000;
constexpr long kResponse = 3 * kRate;
constexpr long kBlock = 64;

struct Engine {
    CProcData context{kBlock};
    std::unique_ptr<CConvolverPair> pairs[2];
    std::vector<float> in[2], out[2];

    Engine() {
        context.SetSampleRate(float(kRate));
        std::mt19937 rng(1);
        std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
        for (int row = 0; row < 2; ++row) {
            in[row].resize(kBlock);
            out[row].resize(kBlock);
            pairs[row] = std::make_unique<CConvolverPair>(&context, 2);
            pairs[row]->SetIRLength(kResponse);
            for (int slot = 0; slot < 2; ++slot) {
                std::vector<float> h(kResponse);
                for (long n = 0; n < kResponse; ++n) h[n] = noise(rng) * std::exp(-6.9f * n / kResponse);
                pairs[row]->AddIR(h.data(), kResponse, slot);
            }
            pairs[row]->Reset(17);
            pairs[row]->SetInputBuffer(in[row].data());
            for (int slot = 0; slot < 2; ++slot) pairs[row]->SetSlotOutput(out[slot].data(), slot);
            pairs[row]->WarmUp();
        }
    }

    void Block(long position) {
        context.BeginBlock(kBlock, position);
        std::fill(out[0].begin(), out[0].end(), 0.0f);
        std::fill(out[1].begin(), out[1].end(), 0.0f);
        for (auto& pair : pairs) pair->Process();
    }
};

void BM_TrueStereoSecond(benchmark::State& state) {
    Engine engine;
    for (long k = 0; k < kBlock; ++k) engine.in[0][k] = engine.in[1][k] = k % 7 == 0 ? 0.1f : -0.01f;
    for (auto _ : state) {
        for (long pos = 0; pos < kRate; pos += kBlock) engine.Block(pos);
        benchmark::DoNotOptimize(engine.out[0].data());
    }
    state.SetLabel("per stereo second");
}
BENCHMARK(BM_TrueStereoSecond)->Unit(benchmark::kMillisecond);

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// The slowest block by the clock on the wall, and by this thread's own CPU
// time, which leaves out the time other processes took the core from it.
void BM_WorstBlockShareOfBudget(benchmark::State& state) {
    Engine engine;
    double worst = 0, worstOwn = 0;
    for (auto _ : state) {
        for (long pos = 0; pos < 4 * kRate; pos += kBlock) {
            const double ownStart = ThreadCpuSeconds();
            const auto start = std::chrono::steady_clock::now();
            engine.Block(pos);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            worstOwn = std::max(worstOwn, ThreadCpuSeconds() - ownStart);
            worst = std::max(worst, seconds);
        }
    }
    const double budget = double(kBlock) / kRate;
    state.counters["worst_block_percent_of_budget"] = 100.0 * worst / budget;
    state.counters["worst_block_own_cpu_percent_of_budget"] = 100.0 * worstOwn / budget;
}
BENCHMARK(BM_WorstBlockShareOfBudget)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
