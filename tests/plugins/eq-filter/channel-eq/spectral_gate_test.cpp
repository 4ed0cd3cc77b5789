// The spectral band gate's DSP: unity settings give the input back one
// frame late whatever the block sizes, bins outside the band take the band
// levels, bins inside it the energy gains by their power, and parameters
// out of range are clamped and reported.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "plugins/eq-filter/channel-eq/spectral_gate_dsp.h"
#include "toolkit/foundation/exceptions.h"

namespace {

using Gate = CSpectralGateDSP;
constexpr float kRate = 44100.0f;

struct Settings {
    float threshold = -100.0f, sub = 0.0f, super = 0.0f, speed = 0.01f;
    float centreHz = 1000.0f, centreModulation = 0.0f, widthHz = 400.0f, widthModulation = 0.0f;
    float low = 0.0f, high = 0.0f, gain = 0.0f;
};

long Apply(Gate& gate, const Settings& s) {
    return gate.SetParameters(s.threshold, s.sub, s.super, s.speed, s.centreHz / kRate * 100.0f, s.centreModulation,
                              s.widthHz / kRate * 100.0f, s.widthModulation, s.low, s.high, s.gain, kRate);
}

std::vector<float> Stream(Gate& gate, const std::vector<float>& in, long block) {
    std::vector<float> out(in.size(), 0.0f);
    for (size_t at = 0; at < in.size(); at += static_cast<size_t>(block)) {
        const long n = static_cast<long>(std::min<size_t>(static_cast<size_t>(block), in.size() - at));
        float* ins[] = {const_cast<float*>(in.data()) + at};
        float* outs[] = {out.data() + at};
        TBufferList list{static_cast<int32_t>(at), static_cast<int32_t>(n), ins, outs};
        gate.ProcessBlock(list);
    }
    return out;
}

// A sine on the centre of FFT bin k of the 1024-point frame.
double BinHz(int k) { return k * double(kRate) / 1024.0; }

// Amplitude of the component at hz over the samples from `from` on, by a
// direct DFT over whole frames.
double Amplitude(const std::vector<float>& x, double hz, size_t from, size_t count) {
    std::complex<double> sum = 0.0;
    for (size_t i = 0; i < count; ++i)
        sum += double(x[from + i]) * std::polar(1.0, -2.0 * std::numbers::pi * hz * double(i) / kRate);
    return 2.0 * std::abs(sum) / double(count);
}

std::vector<float> Sines(const std::vector<std::pair<double, double>>& parts, size_t n) {
    std::vector<float> v(n, 0.0f);
    for (size_t i = 0; i < n; ++i)
        for (const auto& [hz, amplitude] : parts)
            v[i] += float(amplitude * std::sin(2.0 * std::numbers::pi * hz * double(i) / kRate));
    return v;
}

TEST(SpectralGate, UnitySettingsDelayTheInputByOneFrameForAnyBlockSize) {
    std::mt19937 random(9);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    std::vector<float> noise(12000);
    for (float& x : noise) x = uniform(random);
    for (long block : {512L, 100L, 1L, 333L, 4096L}) {
        SCOPED_TRACE(block);
        Gate gate(kRate, 1, 1, nullptr, 4096);
        EXPECT_EQ(gate.GetTailLength(), 0);
        Settings unity;
        unity.widthHz = 4000.0f;
        EXPECT_EQ(Apply(gate, unity), 0);
        EXPECT_EQ(gate.GetTailLength(), 2048);
        const std::vector<float> out = Stream(gate, noise, block);
        for (size_t i = 0; i < noise.size(); ++i) {
            const float expected = i >= 1024 ? noise[i - 1024] : 0.0f;
            ASSERT_NEAR(out[i], expected, 1e-5f) << i;
        }
        // After a reset the first frame's delay starts again from silence.
        gate.Reset();
        const std::vector<float> again = Stream(gate, noise, block);
        for (size_t i = 0; i < 1024; ++i) ASSERT_NEAR(again[i], 0.0f, 1e-6f) << i;
        ASSERT_NEAR(again[3000], noise[3000 - 1024], 1e-5f);
    }
}

TEST(SpectralGate, OutOfBandSinesTakeTheBandLevels) {
    Gate gate(kRate, 1, 1, nullptr, 512);
    Settings s;
    s.low = -100.0f;
    s.high = -100.0f;
    Apply(gate, s);
    // Bins 19..28 form the band around 1 kHz: bin 23 stays, 5 and 116 go.
    const size_t n = 16 * 1024;
    const std::vector<float> in = Sines({{BinHz(5), 0.3}, {BinHz(23), 0.3}, {BinHz(116), 0.3}}, n);
    const std::vector<float> out = Stream(gate, in, 512);
    const size_t from = 4096, count = 8192;
    EXPECT_NEAR(Amplitude(out, BinHz(23), from, count), 0.3, 0.003);
    EXPECT_LT(Amplitude(out, BinHz(5), from, count), 0.3 * 1e-4);
    EXPECT_LT(Amplitude(out, BinHz(116), from, count), 0.3 * 1e-4);
}

TEST(SpectralGate, BinsInsideTheBandAreGatedByTheirPower) {
    Gate gate(kRate, 1, 1, nullptr, 512);
    Settings s;
    // A 1000 Hz centre and 20000 Hz width reach from bin 1 to bin 256:
    // below the threshold of 0 dB everything in there is muted, above it
    // the high level passes.
    s.centreHz = 1000.0f;
    s.widthHz = 20000.0f;
    s.threshold = 0.0f;
    s.sub = -100.0f;
    Apply(gate, s);
    Stream(gate, std::vector<float>(512, 0.0f), 512);
    const double percentCentre = 1000.0 / kRate * 100.0, percentWidth = 20000.0 / kRate * 100.0;
    EXPECT_NEAR(gate.GetRunningParameters().upperEdge, 1.0 + 10.24 * (percentCentre + percentWidth / 2.0), 1e-3);
    EXPECT_LT(gate.GetRunningParameters().lowerEdge, 1.0f);
    const size_t n = 16 * 1024;
    const std::vector<float> in = Sines({{BinHz(200), 0.3}, {BinHz(300), 0.3}}, n);
    const std::vector<float> out = Stream(gate, in, 512);
    EXPECT_LT(Amplitude(out, BinHz(200), 4096, 8192), 0.3 * 1e-4);
    EXPECT_NEAR(Amplitude(out, BinHz(300), 4096, 8192), 0.3, 0.003);

    // A loud sine in the band is above the threshold and passes with the
    // super energy gain.
    s.super = -6.0f;
    s.threshold = -40.0f;
    Apply(gate, s);
    const std::vector<float> loud = Stream(gate, Sines({{BinHz(200), 0.5}}, n), 512);
    EXPECT_NEAR(Amplitude(loud, BinHz(200), 4096, 8192), 0.5 * std::pow(10.0, -6.0 / 20.0), 0.005);
}

TEST(SpectralGate, ParametersOutOfRangeAreClampedAndReported) {
    Gate gate(kRate, 2, 2, nullptr, 512);
    Settings s;
    s.speed = 3.0f;
    s.threshold = 3.0f;
    EXPECT_EQ(Apply(gate, s), Gate::kClamped);
    std::vector<float> silence(512, 0.0f);
    float* ins[] = {silence.data(), silence.data()};
    std::vector<float> l(512), r(512);
    float* outs[] = {l.data(), r.data()};
    TBufferList list{0, 512, ins, outs};
    gate.ProcessBlock(list);
    const double threshold = std::pow(10.0, 6.0 / 20.0) * 1024.0;
    EXPECT_NEAR(gate.GetRunningParameters().powerThreshold, threshold * threshold, threshold * threshold * 1e-5);
    EXPECT_NEAR(gate.GetRunningParameters().sweepIncrement, 2.0 * 1024.0 / kRate, 1e-7);
    s.speed = 1.0f;
    s.threshold = -20.0f;
    EXPECT_EQ(Apply(gate, s), 0);
    s.gain = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Apply(gate, s), Gate::kClamped);
}

TEST(SpectralGate, NonFiniteInputAndUnsupportedLayouts) {
    Gate gate(kRate, 1, 1, nullptr, 512);
    Settings s;
    s.gain = 20.0f;
    s.low = s.high = 20.0f;
    Apply(gate, s);
    std::vector<float> in(8192, 1.0f);
    in[100] = std::numeric_limits<float>::quiet_NaN();
    in[3000] = std::numeric_limits<float>::infinity();
    for (size_t i = 4000; i < in.size(); ++i) in[i] = (i / 20) % 2 ? 1.0f : -1.0f;
    for (float x : Stream(gate, in, 256)) ASSERT_TRUE(std::isfinite(x));

    EXPECT_THROW(Gate(kRate, 3, 3, nullptr, 512), GSysMemoryException);
    EXPECT_THROW(Gate(kRate, 2, 1, nullptr, 512), GSysMemoryException);
}

}  // namespace
