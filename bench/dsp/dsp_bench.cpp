// Throughput of the shared DSP modules, in samples per second. Modules with
// a vector path run twice: argument 0 forces the plain path, 1 lets the
// vector-unit query choose the vector path.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "dsp/biquad_chain.h"
#include "dsp/fft_setup.h"
#include "dsp/fir_filter.h"
#include "dsp/mixer.h"
#include "dsp/wave_shaper.h"
#include "platform/quarrix/dot_api.h"
#include "plugin-framework/proc_data.h"

namespace {

using platform::quarrix::CDotAPI;

// Keeps the plain path forced for one benchmark run when its argument is 0.
class PathChoice {
public:
    explicit PathChoice(const benchmark::State& state) {
        const bool plain = state.range(0) == 0;
        CDotAPI::ForcePlainPath(plain);
    }
    ~PathChoice() { CDotAPI::ForcePlainPath(false); }
};

std::vector<float> Noise(std::size_t n) {
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> x(n);
    for (auto& v : x) v = dist(rng);
    return x;
}

// Eight bands (shelves, peaks, a high pass) on stereo audio in 512-frame blocks.
void BM_BiquadChainEightBandsStereo(benchmark::State& state) {
    const PathChoice path(state);
    const long block = 512;
    CProcData context(block);
    context.BeginBlock(block, 0);
    CBiquadChain chain(2, 8, &context, true, false);
    chain.Update();
    const long types[] = {CBiquadChain::kPrototypeHighPass, CBiquadChain::kLowShelf, CBiquadChain::kPeak,
                          CBiquadChain::kPeak, CBiquadChain::kPeak, CBiquadChain::kPeak,
                          CBiquadChain::kHighShelf, CBiquadChain::kPeak};
    for (long band = 0; band < 8; ++band) {
        chain.SetType(0, band, types[band], false);
        chain.SetGain(0, band, 3.0f, false);
        chain.SetFrequency(0, band, 40.0f * float(1L << band), true);
    }
    auto left = Noise(block), right = Noise(block);
    std::vector<float> outL(block), outR(block);
    chain.SetInput(0, left.data());
    chain.SetInput(1, right.data());
    chain.SetOutput(0, outL.data());
    chain.SetOutput(1, outR.data());
    for (auto _ : state) {
        chain.Process();
        benchmark::DoNotOptimize(outL.data());
    }
    state.counters["stereo_frames_per_s"] =
        benchmark::Counter(double(block) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BiquadChainEightBandsStereo)->ArgName("vector")->Arg(0)->Arg(1);

// Stereo waveshaping in 512-frame blocks at a steady setting; the second
// argument picks the curve (1 tanh, 2 sine fold, 4 asymmetric polynomial).
void BM_WaveShaperStereo(benchmark::State& state) {
    const PathChoice path(state);
    const long block = 512;
    CProcData context(block);
    context.BeginBlock(block, 0);
    CWaveShaper shaper(&context);
    shaper.SetMode(state.range(1));
    shaper.SetDrive(0.5f);
    shaper.SetBias(0.2f);
    alignas(16) static float left[block], right[block], outL[block], outR[block];
    const auto noise = Noise(2 * block);
    std::copy(noise.begin(), noise.begin() + block, left);
    std::copy(noise.begin() + block, noise.end(), right);
    shaper.SetInput(0, left);
    shaper.SetInput(1, right);
    shaper.SetOutput(0, outL);
    shaper.SetOutput(1, outR);
    shaper.Process();  // takes over the mode
    for (auto _ : state) {
        shaper.Process();
        benchmark::DoNotOptimize(outL);
    }
    state.counters["stereo_frames_per_s"] =
        benchmark::Counter(double(block) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WaveShaperStereo)->ArgNames({"vector", "mode"})->ArgsProduct({{0, 1}, {1, 2, 4}});

// Eight settled channels mixed into 1, 2 or 6 outputs (second argument) in
// 512-frame blocks; the frame rate counts output frames.
void BM_MixerEightChannels(benchmark::State& state) {
    const PathChoice path(state);
    const long block = 512, channels = 8, outputs = state.range(1);
    CProcData context(block);
    context.BeginBlock(block, 0);
    const float angles[] = {-30, 30, 0, 0, -110, 110};
    CMixer mixer(&context, channels, outputs, outputs > 2 ? angles : nullptr);
    const auto noise = Noise(std::size_t(channels * block));
    std::vector<std::vector<float>> outs(outputs, std::vector<float>(block));
    for (long ch = 0; ch < channels; ++ch) {
        mixer.SetInput(ch, const_cast<float*>(noise.data()) + ch * block);
        mixer.SetGain(ch, 0.1f * float(ch + 1));
        mixer.SetPan(ch, -0.8f + 0.2f * float(ch));
    }
    for (long o = 0; o < outputs; ++o) mixer.SetOutput(o, outs[o].data());
    mixer.Restart();
    mixer.Process();  // settles every channel
    for (auto _ : state) {
        mixer.Process();
        benchmark::DoNotOptimize(outs[0].data());
    }
    state.counters["frames_per_s"] =
        benchmark::Counter(double(block) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixerEightChannels)->ArgNames({"vector", "outputs"})->ArgsProduct({{0, 1}, {1, 2, 6}});

// Real forward and inverse transform of one block.
void BM_RealFft(benchmark::State& state) {
    const long log2n = state.range(0);
    const long n = 1L << log2n;
    CFFTSetup fft;
    fft.Create(log2n, false);
    auto x = Noise(n);
    std::vector<float> re(n / 2), im(n / 2);
    DSPSplitComplex split{re.data(), im.data()};
    InterleavedToSplit(x.data(), &split, n);
    for (auto _ : state) {
        fft.Forward(&split, 0);
        fft.Inverse(&split, 0);
        benchmark::DoNotOptimize(re.data());
    }
    state.counters["samples_per_s"] =
        benchmark::Counter(double(n) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RealFft)->Arg(10)->Arg(13);

// A two-second response at 44100 Hz (88200 taps) through the partitioned
// FIR filter, mono, 512-frame host blocks.
void BM_PartitionedFirTwoSeconds(benchmark::State& state) {
    const long block = 512;
    CProcData context(block);
    context.BeginBlock(block, 0);
    CFIRFilter filter(&context, 1, 11, 17);
    const auto response = Noise(88200);
    filter.SetImpulse(0, long(response.size()), response.data(), false);
    filter.Reset();
    auto in = Noise(block);
    std::vector<float> out(block);
    filter.SetInput(0, in.data());
    filter.SetOutput(0, out.data());
    for (auto _ : state) {
        filter.Process();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["samples_per_s"] =
        benchmark::Counter(double(block) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PartitionedFirTwoSeconds);

}  // namespace
