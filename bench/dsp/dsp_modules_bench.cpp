// Cost of the shared DSP modules per stereo second at 44100 Hz: every
// iteration processes one second of two channels (100 blocks of 441
// frames), so the time per iteration is the cost of one stereo second.
// Modules with a vector path run twice: argument 0 forces the plain path.
// The impulse-response convolver with a two-second response stands beside
// a direct FFT convolution with FFTW of the same lengths.

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "dsp/chorus_kernel.h"
#include "dsp/filter_bank.h"
#include "dsp/frac_delay.h"
#include "dsp/note_frequency_module.h"
#include "dsp/ir_convolver.h"
#include "dsp/pitch_detector.h"
#include "dsp/quadratic_resampler.h"
#include "dsp/spectrum_analyzer.h"
#include "toolkit/foundation/value_noise.h"
#include "platform/quarrix/dot_api.h"
#include "plugin-framework/proc_data.h"

namespace {

using platform::quarrix::CDotAPI;

constexpr long kRate = 44100;
constexpr long kBlock = 441;
constexpr long kBlocks = kRate / kBlock;

class PathChoice {
public:
    explicit PathChoice(const benchmark::State& state) { CDotAPI::ForcePlainPath(state.range(0) == 0); }
    ~PathChoice() { CDotAPI::ForcePlainPath(false); }
};

std::vector<float> Noise(std::size_t n, unsigned seed = 1) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> x(n);
    for (auto& v : x) v = dist(rng);
    return x;
}

void BM_FracDelayStereo(benchmark::State& state) {
    CFracDelay left(4096), right(4096);
    left.SetDelay(1000.3f, 0);
    right.SetDelay(1200.7f, 0);
    const auto in = Noise(kRate);
    float sink = 0.0f;
    for (auto _ : state) {
        for (long n = 0; n < kRate; ++n) sink += left.Tick(in[n]) + right.Tick(in[n]);
        benchmark::DoNotOptimize(sink);
    }
}
BENCHMARK(BM_FracDelayStereo)->Unit(benchmark::kMillisecond);

void BM_QuadraticResamplerStereo(benchmark::State& state) {
    const auto in = Noise(2 * kRate);
    std::vector<float> left(2 * kRate), right(2 * kRate);
    for (auto _ : state) {
        CQuadraticResampler r;
        // 44100 output frames from 48000-rate material, both channels.
        const long n = r.Process(left.data(), kRate, 44100.0 / 48000.0, in.data(), kRate - 1, 1.0, 0, 2,
                                 right.data(), in.data() + 1);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_QuadraticResamplerStereo)->Unit(benchmark::kMillisecond);

void BM_ValueNoiseStereo(benchmark::State& state) {
    CValueNoise noise(0);
    float sink = 0.0f;
    for (auto _ : state) {
        for (long n = 0; n < kRate; ++n) sink += noise.Noise1(n * 0.001f) + noise.Noise2(n * 0.001f, 3.5f);
        benchmark::DoNotOptimize(sink);
    }
}
BENCHMARK(BM_ValueNoiseStereo)->Unit(benchmark::kMillisecond);

void BM_ChorusEightVoicesStereo(benchmark::State& state) {
    const PathChoice path(state);
    std::vector<float> ring(4096);
    ChorusKernelState s;
    s.ring = ring.data();
    s.ringLength = 4096;
    s.voiceCount = 8;
    s.lfoIncrement[0] = 0.01f;
    s.lfoIncrement[1] = 0.003f;
    s.lfoHalfRange[0] = 300.0f;
    s.lfoHalfRange[1] = 100.0f;
    s.drySource[1] = 1;
    for (int v = 0; v < 8; ++v) {
        s.lfo1Offset[v] = 70.0f * v - 280.0f;
        s.outputGain[v][0] = 0.1f * v;
        s.outputGain[v][1] = 0.8f - 0.1f * v;
    }
    const auto l = Noise(kBlock, 1), r = Noise(kBlock, 2);
    std::vector<float> o0(kBlock), o1(kBlock);
    const float* in[2] = {l.data(), r.data()};
    float* out[2] = {o0.data(), o1.data()};
    for (auto _ : state) {
        for (long b = 0; b < kBlocks; ++b) ProcessChorusBlock(s, in, nullptr, out, kBlock);
        benchmark::DoNotOptimize(o0.data());
    }
}
BENCHMARK(BM_ChorusEightVoicesStereo)->ArgName("vector")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Four note-to-frequency modules over one second at a control step of one
// frame (the worst case), in the vector lanes and module by module.
void BM_NoteFrequencyFourModules(benchmark::State& state) {
    const PathChoice path(state);
    CProcData context(kBlock);
    context.SetSampleRate(static_cast<float>(kRate));
    context.SetControlBlock(1);
    context.BeginBlock(kBlock, 0);
    std::vector<float> modulation = Noise(4 * kBlock), result(4 * kBlock);
    for (float& m : modulation) m *= 12.0f;
    std::vector<std::unique_ptr<CNoteFrequencyModule>> modules;
    CDSPModule* group[4];
    for (int i = 0; i < 4; ++i) {
        modules.push_back(std::make_unique<CNoteFrequencyModule>(&context));
        modules[i]->SetScale(1.0f);
        modules[i]->SetNote(48.0f + 7.0f * i);
        modules[i]->SetControlInput(0, modulation.data());
        modules[i]->SetResultBuffer(result.data());
        group[i] = modules[i].get();
    }
    for (auto _ : state) {
        for (long b = 0; b < kBlocks; ++b) modules[0]->ProcessGroup(4, 4, group);
        benchmark::DoNotOptimize(result.data());
    }
}
BENCHMARK(BM_NoteFrequencyFourModules)->ArgName("vector")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FilterBankTwentyBands(benchmark::State& state) {
    CProcData context(kBlock);
    context.BeginBlock(kBlock, 0);
    CFilterBank bank(&context);
    auto in = Noise(kBlock);
    std::vector<float> l(kBlock), r(kBlock), levels(64, 1.0f);
    bank.SetInput(0, in.data());
    bank.SetOutput(0, l.data());
    bank.SetOutput(1, r.data());
    bank.Update();
    for (int i = 0; i < 20; ++i) bank.SetControlInput(i, levels.data());
    bank.SetBands(20, 200, 8000, 1, 2, 1, 0.5f);
    for (auto _ : state) {
        for (long b = 0; b < kBlocks; ++b) bank.Process();
        benchmark::DoNotOptimize(l.data());
    }
}
BENCHMARK(BM_FilterBankTwentyBands)->Unit(benchmark::kMillisecond);

void BM_SpectrumAnalyzerStereo(benchmark::State& state) {
    CProcData context(kBlock);
    context.BeginBlock(kBlock, 0);
    CSpectrumAnalyzer analyzer(&context, 2, 64, 12);
    analyzer.Update();
    analyzer.StartAveraging();
    auto l = Noise(kBlock, 1), r = Noise(kBlock, 2);
    analyzer.SetInput(0, l.data());
    analyzer.SetInput(1, r.data());
    for (auto _ : state) {
        for (long b = 0; b < kBlocks; ++b) analyzer.Process();
        benchmark::DoNotOptimize(analyzer.PublishedSpectrum(0));
    }
}
BENCHMARK(BM_SpectrumAnalyzerStereo)->Unit(benchmark::kMillisecond);

void BM_PitchDetectorStereo(benchmark::State& state) {
    CProcData context(kBlock);
    context.SetSampleRate(kRate);
    CPitchDetector detector(&context, 2);
    detector.Update();
    detector.Reset();
    std::vector<float> l(kBlock), r(kBlock);
    for (long n = 0; n < kBlock; ++n) l[n] = r[n] = static_cast<float>(std::sin(2 * M_PI * 200.0 * n / kRate));
    detector.SetInput(0, l.data());
    detector.SetInput(1, r.data());
    long position = 1;
    for (auto _ : state) {
        for (long b = 0; b < kBlocks; ++b) {
            context.BeginBlock(kBlock, position);
            position += kBlock;
            detector.Process();
        }
        benchmark::DoNotOptimize(detector.Detected());
    }
}
BENCHMARK(BM_PitchDetectorStereo)->Unit(benchmark::kMillisecond);

// Stereo through one shared response of `taps` taps (range 1).
void BM_IRConvolverStereo(benchmark::State& state) {
    const PathChoice path(state);
    const long taps = state.range(1);
    CProcData context(kBlock);
    context.SetSampleRate(kRate);
    CIRConvolver conv(&context, 0, 2, 2, taps);
    conv.Update();
    conv.SetNormalization(0);
    const auto response = Noise(taps, 9);
    conv.SetResponse(0, 0, taps, 0, response.data(), 1.0f);
    auto l = Noise(kBlock, 1), r = Noise(kBlock, 2);
    std::vector<float> o0(kBlock), o1(kBlock);
    conv.SetInput(0, l.data());
    conv.SetInput(1, r.data());
    conv.SetOutput(0, o0.data());
    conv.SetOutput(1, o1.data());
    context.BeginBlock(kBlock, 0);
    for (int b = 0; b < 4; ++b) conv.Process();  // past the first crossfade
    for (auto _ : state) {
        for (long b = 0; b < kBlocks; ++b) conv.Process();
        benchmark::DoNotOptimize(o0.data());
    }
}
BENCHMARK(BM_IRConvolverStereo)
    ->ArgNames({"vector", "taps"})
    ->ArgsProduct({{0, 1}, {512, 1024}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IRConvolverStereo)
    ->ArgNames({"vector", "taps"})
    ->Args({1, 2 * kRate})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// One stereo second convolved with a two-second response by one FFTW
// transform pair per channel (linear convolution, size 2^18).
void BM_FftwDirectConvolutionTwoSecondsStereo(benchmark::State& state) {
    const long n = 1L << 18;
    const long bins = n / 2 + 1;
    float* time = fftwf_alloc_real(n);
    fftwf_complex* x = fftwf_alloc_complex(bins);
    fftwf_complex* h = fftwf_alloc_complex(bins);
    fftwf_plan forwardX = fftwf_plan_dft_r2c_1d(static_cast<int>(n), time, x, FFTW_ESTIMATE);
    fftwf_plan inverse = fftwf_plan_dft_c2r_1d(static_cast<int>(n), x, time, FFTW_ESTIMATE);
    const auto response = Noise(2 * kRate, 9);
    std::fill_n(time, n, 0.0f);
    std::copy(response.begin(), response.end(), time);
    fftwf_execute_dft_r2c(forwardX, time, h);
    const auto l = Noise(kRate, 1), r = Noise(kRate, 2);
    for (auto _ : state) {
        for (const auto* channel : {&l, &r}) {
            std::fill_n(time, n, 0.0f);
            std::copy(channel->begin(), channel->end(), time);
            fftwf_execute(forwardX);
            for (long k = 0; k < bins; ++k) {
                const float re = x[k][0] * h[k][0] - x[k][1] * h[k][1];
                const float im = x[k][0] * h[k][1] + x[k][1] * h[k][0];
                x[k][0] = re;
                x[k][1] = im;
            }
            fftwf_execute(inverse);
            benchmark::DoNotOptimize(time);
        }
    }
    fftwf_destroy_plan(forwardX);
    fftwf_destroy_plan(inverse);
    fftwf_free(time);
    fftwf_free(x);
    fftwf_free(h);
}
BENCHMARK(BM_FftwDirectConvolutionTwoSecondsStereo)->Unit(benchmark::kMillisecond);

}  // namespace

#include "dsp/amp_tone_stack.h"
#include "dsp/rotor.h"
#include "dsp/spring_reverb.h"

namespace {

void BM_SpringReverbStereo(benchmark::State& state) {
    CProcData context(kBlock);
    context.SetSampleRate(kRate);
    CSpringReverb reverb(&context, 2);
    auto l = Noise(kBlock, 1), r = Noise(kBlock, 2);
    std::vector<float> o0(kBlock), o1(kBlock);
    reverb.SetInput(0, l.data());
    reverb.SetInput(1, r.data());
    reverb.SetOutput(0, o0.data());
    reverb.SetOutput(1, o1.data());
    reverb.Update();
    context.BeginBlock(kBlock, 0);
    for (auto _ : state) {
        for (long b = 0; b < kBlocks; ++b) reverb.Process();
        benchmark::DoNotOptimize(o0.data());
    }
}
BENCHMARK(BM_SpringReverbStereo)->Unit(benchmark::kMillisecond);

// The parallel bass model (four chains) on stereo audio.
void BM_AmpToneStackStereo(benchmark::State& state) {
    CProcData context(kBlock);
    context.SetSampleRate(kRate);
    context.BeginBlock(kBlock, 0);
    CAmpToneStack stack(&context, 2);
    auto l = Noise(kBlock, 1), r = Noise(kBlock, 2);
    std::vector<float> o0(kBlock), o1(kBlock);
    stack.Update();
    stack.SetInput(0, l.data());
    stack.SetInput(1, r.data());
    stack.SetOutput(0, o0.data());
    stack.SetOutput(1, o1.data());
    stack.SetParameter(0, static_cast<float>(state.range(0)), false);
    stack.SetParameter(1, 0.5f, false);  // knobs off centre, so every band filters
    stack.SetParameter(4, -0.3f, false);
    stack.SetParameter(10, 0.4f, true);
    for (auto _ : state) {
        for (long b = 0; b < kBlocks; ++b) stack.Process();
        benchmark::DoNotOptimize(o0.data());
    }
}
BENCHMARK(BM_AmpToneStackStereo)->ArgName("model")->Arg(0)->Arg(4)->Arg(6)->Unit(benchmark::kMillisecond);

// One rotor as the cabinet runs it: motor, two Doppler delays, a waveguide.
void BM_RotorStereo(benchmark::State& state) {
    CProcData context(kBlock);
    context.SetSampleRate(kRate);
    context.BeginBlock(kBlock, 0);
    CRotorMotor motor(&context);
    CDopplerDelay left(&context, 2048), right(&context, 2048);
    CRotorWaveguide guide(&context);
    std::vector<float> m0(kBlock), m1(kBlock), o0(kBlock), o1(kBlock);
    auto in = Noise(kBlock);
    motor.SetOutput(0, m0.data());
    motor.SetOutput(1, m1.data());
    motor.SetSpeed(6.2f);
    for (CDopplerDelay* d : {&left, &right}) {
        d->Update();
        d->Reset();
        d->SetInput(0, in.data());
        d->SetControlInput(0, m0.data());
        d->SetControlInput(1, m1.data());
        d->SetDelay(400.0f);
        d->depth = 20.0f;
        d->weight0 = 0.7f;
        d->weight1 = 0.7f;
    }
    left.SetOutput(0, o0.data());
    right.SetOutput(0, o1.data());
    guide.SetLength(400);
    guide.SetPosition(0.5f);
    guide.SetDepth(30.0f);
    guide.SetPickup(0, 0.2f);
    guide.SetPickup(1, 0.7f);
    guide.Update();
    guide.SetInput(0, in.data());
    guide.SetControlInput(0, m0.data());
    guide.SetControlInput(1, m1.data());
    guide.SetOutput(0, o0.data());
    guide.SetOutput(1, o1.data());
    for (auto _ : state) {
        for (long b = 0; b < kBlocks; ++b) {
            motor.Process();
            left.Process();
            right.Process();
            guide.Process();
        }
        benchmark::DoNotOptimize(o0.data());
    }
}
BENCHMARK(BM_RotorStereo)->Unit(benchmark::kMillisecond);

}  // namespace

#include "dsp/allpass_modulator.h"

namespace {

// The amps' modulation stage on stereo audio at full depth, per mode: the
// dry tremolo, then first- and second-order all-pass vibrato.
void BM_AllpassModulatorStereo(benchmark::State& state) {
    CProcData context(kBlock);
    context.SetSampleRate(kRate);
    context.BeginBlock(kBlock, 0);
    CAllpassModulator modulator(&context, 2);
    auto l = Noise(kBlock, 1), r = Noise(kBlock, 2);
    std::vector<float> o0(kBlock), o1(kBlock);
    modulator.SetInput(0, l.data());
    modulator.SetInput(1, r.data());
    modulator.SetOutput(0, o0.data());
    modulator.SetOutput(1, o1.data());
    modulator.Prepare();
    modulator.SetMode(state.range(0));
    modulator.SetDepth(1.0f);
    modulator.SetRate(5.0f);
    for (auto _ : state) {
        for (long b = 0; b < kBlocks; ++b) modulator.Process();
        benchmark::DoNotOptimize(o0.data());
    }
}
BENCHMARK(BM_AllpassModulatorStereo)->ArgName("mode")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
