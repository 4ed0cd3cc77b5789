// The phase distortion Knickel: ring length and centre delay per rate, the
// dry and wet delays measured with impulses, the modulated delay measured on
// a ramp (where linear interpolation is exact), Monitor against the
// state-variable low pass computed here, clamping, and the shell with its
// latency as the host drives it. The stage's behaviour is checked in both
// step forms (separate and fused arithmetic), each path of a form against
// the plain per-sample stage of that form.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/plugins/builtin_table.h"
#include "plugin-framework/controller.h"
#include "plugins/distortion-amp/distortion_amp_family.h"
#include "plugins/distortion-amp/phase_mod_distort_dsp.h"
#include "plugins/distortion-amp/phase_mod_distort_shell.h"
#include "tests/plugin-framework/test_host.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr double kPi = 3.14159265359;
constexpr float kRate = 44100.0f;
using Dsp = CPhaseModDistortDSP;
using Form = Dsp::StepForm;

struct Settings {
    float mix = 100, maxModulation = 10, intensity = 50, cutoff = 4000, resonance = 0, monitor = 0, reverse = 0;
};

void Apply(Dsp& dsp, const Settings& s) {
    dsp.SetParameter(s.mix, Dsp::kMix);
    dsp.SetParameter(s.maxModulation, Dsp::kMaxModulation);
    dsp.SetParameter(s.intensity, Dsp::kIntensity);
    dsp.SetParameter(s.cutoff, Dsp::kCutoff);
    dsp.SetParameter(s.resonance, Dsp::kResonance);
    dsp.SetParameter(s.monitor, Dsp::kMonitor);
    dsp.SetParameter(s.reverse, Dsp::kPhaseReverse);
}

std::vector<std::vector<float>> RunPhase(Dsp& dsp, std::vector<std::vector<float>> channels, long block = 512) {
    const long frames = static_cast<long>(channels[0].size());
    for (long at = 0; at < frames; at += block) {
        std::vector<float*> io;
        for (auto& c : channels) io.push_back(c.data() + at);
        TBufferList list{static_cast<int32_t>(at), static_cast<int32_t>(std::min(block, frames - at)), io.data(), io.data()};
        dsp.ProcessBlock(list);
    }
    return channels;
}

std::vector<float> Impulse(size_t length) {
    std::vector<float> x(length, 0.0f);
    x[0] = 1.0f;
    return x;
}

// The stage's behaviour holds in either step form; the fused form runs its
// plain per-sample stage where the processor has no fused multiply-add.
class PhaseModDistortFormTest : public ::testing::TestWithParam<Form> {
protected:
    static std::unique_ptr<Dsp> Make(float rate, long channels, long maxBlock) {
        auto dsp = std::make_unique<Dsp>(rate, channels, maxBlock);
        dsp->UseStepForm(GetParam());
        return dsp;
    }
    static bool Fused() { return GetParam() == Form::kFused; }
};

INSTANTIATE_TEST_SUITE_P(Forms, PhaseModDistortFormTest, ::testing::Values(Form::kSeparate, Form::kFused),
                         [](const ::testing::TestParamInfo<Form>& info) {
                             return std::string(info.param == Form::kFused ? "Fused" : "Separate");
                         });

TEST(PhaseModDistortDSPTest, RingLengthAndCentreDelayFollowTheRate) {
    struct Row {
        float rate;
        long ring;
    };
    // The smallest power of two not below a tenth of a second.
    for (const Row row : {Row{44100, 8192}, Row{48000, 8192}, Row{96000, 16384}, Row{22050, 4096}, Row{8000, 1024},
                          Row{10240, 1024}}) {
        Dsp dsp(row.rate, 1, 512);
        EXPECT_EQ(dsp.GetRingLength(), row.ring) << row.rate;
        Apply(dsp, Settings{.maxModulation = 100});
        EXPECT_FLOAT_EQ(dsp.GetCentreDelay(), 0.5f * float(row.ring)) << row.rate;
    }
    Dsp dsp(kRate, 2, 512);
    Apply(dsp, Settings{});
    EXPECT_NEAR(dsp.GetCentreDelay(), 409.6, 1e-4);
    EXPECT_NEAR(dsp.GetDepthTarget(), 204.8, 1e-4);
    EXPECT_EQ(dsp.GetDryDelay(), 410);
    EXPECT_EQ(dsp.GetFilterCount(), 2);
    EXPECT_EQ(Dsp(kRate, 1, 512).GetFilterCount(), 1);
}

TEST_P(PhaseModDistortFormTest, DryAndUnmodulatedWetPathsAreDelays) {
    // Intensity 0: the wet path is a plain delay of 1 + g samples, read by
    // linear interpolation; the dry path a delay of trunc(g) + 1.
    auto dsp = Make(kRate, 1, 512);
    Apply(*dsp, Settings{.mix = 100, .intensity = 0});
    const auto wet = RunPhase(*dsp, {Impulse(1200)})[0];
    // g = 409.6: 410.6 samples, split 0.4 / 0.6 between 410 and 411.
    for (size_t n = 0; n < wet.size(); ++n) {
        const double expected = n == 410 ? 0.4 : n == 411 ? 0.6 : 0.0;
        ASSERT_NEAR(wet[n], expected, 5e-5) << n;  // float read positions near 410 resolve 3e-5
    }
    auto dry = Make(kRate, 1, 512);
    Apply(*dry, Settings{.mix = 0});
    const auto out = RunPhase(*dry, {Impulse(1200)})[0];
    for (size_t n = 0; n < out.size(); ++n) ASSERT_NEAR(out[n], n == 410 ? 1.0 : 0.0, 1e-6) << n;
    // Max. Modulation 0: no delay but the one sample of the ring.
    auto none = Make(kRate, 1, 512);
    Apply(*none, Settings{.mix = 50, .maxModulation = 0});
    const auto direct = RunPhase(*none, {Impulse(16)})[0];
    EXPECT_NEAR(direct[1], 1.0, 1e-6);
}

TEST_P(PhaseModDistortFormTest, TheModulatorMovesTheDelayAndPhaseReverseTurnsItOver) {
    // A slow ramp drives the low-passed modulator past +1 within a few
    // hundred samples; from then the left channel is delayed by 1 + g + e and
    // the reversed right one by 1 + g - e, e gliding to g x intensity.
    // Linear interpolation of a ramp is exact, so delay = n - out / slope.
    const double slope = 1e-3;
    const size_t length = 12000;
    std::vector<float> ramp(length);
    for (size_t n = 0; n < length; ++n) ramp[n] = float(slope * double(n));
    auto dsp = Make(kRate, 2, 512);
    Apply(*dsp, Settings{.mix = 100, .maxModulation = 10, .intensity = 60, .cutoff = 2000, .reverse = 1});
    const auto out = RunPhase(*dsp, {ramp, ramp});
    const double g = 409.6, target = g * 0.6;
    for (size_t n : {size_t(3000), size_t(6000), size_t(11999)}) {
        // e_n = target (1 - 0.999^(n + 1)), the glide from 0.
        const double e = target * (1 - std::pow(0.999, double(n + 1)));
        EXPECT_NEAR(double(n) - out[0][n] / slope, 1 + g + e, 0.05) << n;
        EXPECT_NEAR(double(n) - out[1][n] / slope, 1 + g - e, 0.05) << n;
    }
    // Without Phase Reverse both channels move alike.
    auto same = Make(kRate, 2, 512);
    Apply(*same, Settings{.mix = 100, .intensity = 60, .cutoff = 2000});
    const auto alike = RunPhase(*same, {ramp, ramp});
    EXPECT_EQ(alike[0], alike[1]);
    EXPECT_EQ(alike[0], out[0]);
}

TEST_P(PhaseModDistortFormTest, MonitorPlaysTheLowPassedInputWithoutDelay) {
    const Settings s{.cutoff = 1500, .resonance = 60, .monitor = 1, .reverse = 1};
    std::vector<float> input(3000);
    for (size_t n = 0; n < input.size(); ++n) input[n] = 0.8f * std::sin(0.07f * float(n)) + (n == 100 ? 0.5f : 0.0f);
    auto dsp = Make(kRate, 2, 512);
    Apply(*dsp, s);
    const auto out = RunPhase(*dsp, {input, input});
    // The state-variable low pass: f = 2 sin(pi fc / rate), damping q,
    // output gain sqrt(q), q = 1.4 - 0.0139 x resonance.
    const double q = 1.4 - 0.0139 * s.resonance;
    const double f = 2 * std::sin(kPi * s.cutoff / kRate);
    for (int channel = 0; channel < 2; ++channel) {
        const double sign = channel == 1 ? -1 : 1;  // Phase Reverse turns the right one over
        double band = 0, low = 0;
        for (size_t n = 0; n < input.size(); ++n) {
            band += (sign * input[n] - band * q - low + 1e-10) * f;
            low += f * band;
            ASSERT_NEAR(out[channel][n], std::sqrt(q) * low, 1e-4) << channel << " " << n;
        }
    }
}

TEST_P(PhaseModDistortFormTest, RingsStartClearedAndResetClearsThem) {
    auto dsp = Make(kRate, 2, 512);
    Apply(*dsp, Settings{.mix = 100, .intensity = 100});
    for (const auto& channel : RunPhase(*dsp, {std::vector<float>(9000, 0.0f), std::vector<float>(9000, 0.0f)}))
        for (float y : channel) ASSERT_LT(std::fabs(y), 1e-9f);
    RunPhase(*dsp, {std::vector<float>(9000, 0.9f), std::vector<float>(9000, -0.9f)});
    dsp->Reset();
    for (const auto& channel : RunPhase(*dsp, {std::vector<float>(300, 0.0f), std::vector<float>(300, 0.0f)}))
        for (float y : channel) ASSERT_LT(std::fabs(y), 1e-9f);
}

TEST(PhaseModDistortDSPTest, ParametersAreClampedAndReported) {
    struct Row {
        long number;
        float value;
        long code;
    };
    const Row rows[] = {{Dsp::kMix, 40, 0},           {Dsp::kMix, 140, 1005},           {Dsp::kMix, -1, 1005},
                        {Dsp::kMaxModulation, 101, 1005}, {Dsp::kIntensity, -5, 1005}, {Dsp::kCutoff, 10, 1005},
                        {Dsp::kCutoff, 25000, 1005},  {Dsp::kResonance, 100, 0},      {Dsp::kResonance, 120, 1005},
                        {Dsp::kMonitor, 2, 1005},     {Dsp::kMonitor, std::nanf(""), 1005},
                        {Dsp::kPhaseReverse, 5, 0},   {17, 3, 0},                       {-1, 3, 0}};
    for (const Row& row : rows) {
        Dsp dsp(kRate, 2, 512);
        EXPECT_EQ(dsp.SetParameter(row.value, row.number), row.code) << row.number << " " << row.value;
    }
    Dsp dsp(kRate, 2, 512);
    dsp.SetParameter(140, Dsp::kMix);
    EXPECT_EQ(dsp.GetWetGain(), 1.0f);
    EXPECT_EQ(dsp.GetDryGain(), 0.0f);
    dsp.SetParameter(2, Dsp::kMonitor);
    EXPECT_TRUE(dsp.IsMonitoring());  // clamped to 1
    dsp.SetParameter(0.5f, Dsp::kMonitor);
    EXPECT_FALSE(dsp.IsMonitoring());
    dsp.SetParameter(1, Dsp::kPhaseReverse);
    EXPECT_EQ(dsp.GetModulatorSign(1), -1.0f);
    dsp.SetParameter(0.99f, Dsp::kPhaseReverse);
    EXPECT_EQ(dsp.GetModulatorSign(1), 1.0f);
    EXPECT_EQ(dsp.GetModulatorSign(0), 1.0f);
    dsp.SetParameter(30000, Dsp::kCutoff);
    dsp.SetParameter(100, Dsp::kResonance);
    // 20 kHz and q = 0.01 (damping 0.01 from a quality of 100).
    EXPECT_NEAR(dsp.GetFilter(0)->GetCoefficient(), std::min(2 * std::sin(kPi * 20000 / kRate), 2 - 0.01 + 0.207e-4),
                1e-5);
    EXPECT_NEAR(dsp.GetFilter(1)->GetDamping(), 0.01, 1e-5);
    EXPECT_THROW(Dsp(kRate, 0, 512), GSysMemoryException);
    EXPECT_THROW(Dsp(kRate, 3, 512), GSysMemoryException);
    EXPECT_THROW(Dsp(0.0f, 2, 512), GSysMemoryException);
    EXPECT_THROW(Dsp(std::nanf(""), 2, 512), GSysMemoryException);
}

TEST_P(PhaseModDistortFormTest, BlockSizeDoesNotChangeTheResult) {
    std::vector<float> input(5000);
    for (size_t n = 0; n < input.size(); ++n) input[n] = 0.9f * std::sin(0.013f * float(n) * (1 + 0.0002f * float(n)));
    std::vector<std::vector<float>> results;
    for (long block : {5000L, 512L, 37L}) {
        auto dsp = Make(kRate, 1, 512);
        Apply(*dsp, Settings{.mix = 70, .maxModulation = 30, .intensity = 80, .cutoff = 300, .resonance = 40});
        results.push_back(RunPhase(*dsp, {input}, block)[0]);
    }
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(results[0], results[2]);
}

// A stereo object runs both channels in one pass; it must give what the
// channels give one after the other, bit for bit: with the right channel's
// modulator reversed, with Monitor, in place and into separate buffers.
TEST_P(PhaseModDistortFormTest, StereoInOnePassEqualsTheChannelsOneAfterTheOther) {
    constexpr long kFrames = 3000, kBlock = 256;
    std::vector<float> left(kFrames), right(kFrames);
    for (long n = 0; n < kFrames; ++n) {
        left[n] = 0.9f * std::sin(0.013f * float(n) * (1 + 0.0002f * float(n)));
        right[n] = 0.7f * std::sin(0.031f * float(n)) + (n % 50 == 0 ? 0.5f : 0.0f);
    }
    const Settings cases[] = {
        {.mix = 70, .maxModulation = 30, .intensity = 80, .cutoff = 300, .resonance = 40, .reverse = 1},
        {.mix = 100, .maxModulation = 100, .intensity = 100, .cutoff = 9000, .resonance = 100},
        {.mix = 50, .maxModulation = 10, .intensity = 50, .cutoff = 2000, .resonance = 0, .monitor = 1, .reverse = 1},
    };
    for (const Settings& settings : cases) {
        for (bool inPlace : {true, false}) {
            auto pairDsp = Make(kRate, 2, kBlock), aloneDsp = Make(kRate, 2, kBlock);
            Dsp &pair = *pairDsp, &alone = *aloneDsp;
            Apply(pair, settings);
            Apply(alone, settings);
            std::vector<float> pairL = left, pairR = right, aloneL = left, aloneR = right;
            std::vector<float> outL(kFrames), outR(kFrames);
            for (long at = 0; at < kFrames; at += kBlock) {
                const long n = std::min(kBlock, kFrames - at);
                float* in[2] = {pairL.data() + at, pairR.data() + at};
                float* out[2] = {inPlace ? in[0] : outL.data() + at, inPlace ? in[1] : outR.data() + at};
                TBufferList list{static_cast<int32_t>(at), static_cast<int32_t>(n), in, out};
                pair.ProcessBlock(list);
                alone.ProcessChannel(aloneL.data() + at, aloneL.data() + at, n, 0);
                alone.ProcessChannel(aloneR.data() + at, aloneR.data() + at, n, 1);
            }
            const std::vector<float>& gotL = inPlace ? pairL : outL;
            const std::vector<float>& gotR = inPlace ? pairR : outR;
            for (long n = 0; n < kFrames; ++n) {
                ASSERT_EQ(gotL[n], aloneL[n]) << "left sample " << n << (inPlace ? " in place" : "");
                ASSERT_EQ(gotR[n], aloneR[n]) << "right sample " << n << (inPlace ? " in place" : "");
            }
        }
    }
}

// a x b + c in the step's form: rounded once when fused.
float MulAdd(bool fused, float a, float b, float c) { return fused ? std::fma(a, b, c) : a * b + c; }

// The stage sample by sample as its definition reads, in float like the
// stage: the low pass on the signed input, then the glide, the read
// position, the ring write and the two taps. The glide is the stage's own
// form e = e x 0.999 + (target + 1e-10) x 0.001. The fused form steps the
// low pass expanded (both states from the previous pair) and fuses the
// read position, the interpolation and the mix.
struct ReferenceChannel {
    bool fused = false;
    std::vector<float> ring = std::vector<float>(8192, 0.0f);
    float band = 0.0f, low = 0.0f, depth = 0.0f;
    long write = 0;

    float Step(const Dsp& dsp, long channel, float x, float resonance) {
        const CStateVariableFilter& filter = *dsp.GetFilter(channel);
        const float f = filter.GetCoefficient(), d = filter.GetDamping();
        const float finite = std::isfinite(x) ? x : 0.0f;
        const float signedInput = finite * dsp.GetModulatorSign(channel);
        if (fused) {
            // band' = (1 - f d) band - f low + f x',  low' = (1 - f f) low + f (1 - f d) band + f f x'
            const float offset = signedInput + 1e-10f, bandFromBand = 1.0f - f * d;
            const float nextBand = std::fma(bandFromBand, band, std::fma(-f, low, f * offset));
            low = std::fma(1.0f - f * f, low, std::fma(f * bandFromBand, band, (f * f) * offset));
            band = nextBand;
        } else {
            const float hp = signedInput - d * band - low + 1e-10f;
            band += f * hp;
            low += f * band;
        }
        const float gain = std::sqrt(resonance * 1.39f * -0.01f + 1.4f);  // sqrt(q)
        const float w = gain * low;
        if (dsp.IsMonitoring()) return w;
        const float u = w > 1.0f ? 1.0f : (w >= -1.0f ? w : -1.0f);
        depth = depth * (1.0f - 0.001f) + (dsp.GetDepthTarget() + 1e-10f) * 0.001f;
        const long mask = 8191;
        const float g = dsp.GetCentreDelay();
        float v = float(write) - MulAdd(fused, u, depth, g);
        if (v < 0.0f) v += 8192.0f;
        if (v >= 8192.0f) v -= 8192.0f;
        const long next = (write + 1) & mask;
        ring[next] = finite + 1e-10f;
        const long k = static_cast<long>(v);
        const float wet = MulAdd(fused, v - float(k), ring[(k + 1) & mask] - ring[k & mask], ring[k & mask]);
        const float out =
            MulAdd(fused, dsp.GetDryGain(), ring[(write - static_cast<long>(g)) & mask], dsp.GetWetGain() * wet);
        write = next;
        return out;
    }
};

// The stage runs the ring in chunks and four reads at a time where that is
// safe; every path must give the plain per-sample result bit for bit: the
// default settings (the glide settles), modulation wide enough that a chunk
// may not write ahead, a centre moved below the depth still gliding, odd
// block lengths, Phase Reverse and samples that are not numbers.
TEST_P(PhaseModDistortFormTest, EveryPathEqualsThePlainPerSampleStage) {
    struct Case {
        long channels, block;
        Settings first, second;  // the second applies half way
    };
    const Case cases[] = {
        {2, 512, {}, {}},
        {1, 37, {.mix = 70, .maxModulation = 30, .intensity = 80, .cutoff = 300, .resonance = 40}, {}},
        {2, 100, {.mix = 60, .maxModulation = 100, .intensity = 100, .cutoff = 9000, .reverse = 1},
         {.mix = 60, .maxModulation = 10, .intensity = 100, .cutoff = 9000, .reverse = 1}},
        {2, 333, {.mix = 30, .maxModulation = 10, .intensity = 20, .cutoff = 800, .resonance = 90},
         {.mix = 30, .maxModulation = 70, .intensity = 90, .cutoff = 800, .resonance = 90}},
    };
    constexpr long kFrames = 40000;
    // The stereo ring stage in both encodings, where the processor has the newer.
    for (bool sseOnly : {false, true})
    for (const Case& c : cases) {
        CPhaseModDistortDSP::ForceSseEncoding(sseOnly);
        std::vector<std::vector<float>> input(c.channels, std::vector<float>(kFrames));
        for (long n = 0; n < kFrames; ++n) {
            input[0][n] = 0.9f * std::sin(0.013f * float(n) * (1 + 0.00002f * float(n)));
            if (c.channels == 2) input[1][n] = 1.5f * std::sin(0.031f * float(n)) + (n % 50 == 0 ? 0.5f : 0.0f);
        }
        input[0][777] = std::numeric_limits<float>::quiet_NaN();
        input[c.channels - 1][1999] = std::numeric_limits<float>::infinity();
        auto dspObject = Make(kRate, c.channels, 512);
        Dsp& dsp = *dspObject;
        std::vector<ReferenceChannel> reference(c.channels, ReferenceChannel{.fused = Fused()});
        std::vector<std::vector<float>> got = input;
        for (long at = 0; at < kFrames; at += c.block) {
            const Settings& settings = at < kFrames / 2 ? c.first : c.second;
            Apply(dsp, settings);
            const long n = std::min(c.block, kFrames - at);
            std::vector<float*> io;
            for (auto& channel : got) io.push_back(channel.data() + at);
            TBufferList list{static_cast<int32_t>(at), static_cast<int32_t>(n), io.data(), io.data()};
            dsp.ProcessBlock(list);
            for (long ch = 0; ch < c.channels; ++ch)
                for (long i = at; i < at + n; ++i) {
                    const float expected = reference[ch].Step(dsp, ch, input[ch][i], settings.resonance);
                    ASSERT_EQ(got[ch][i], expected) << "channel " << ch << ", sample " << i << ", block " << c.block
                                                    << (sseOnly ? ", two-operand encoding" : "");
                }
        }
        CPhaseModDistortDSP::ForceSseEncoding(false);
    }
}

// The fused form regroups the separate one's arithmetic, so the two may
// differ by rounding alone: a lost term, a wrong sign or a state mixed up
// leaves differences of the signal's own size. Rounding differences move the
// read position by about a millionth of the depth (thousands of samples at
// the widest modulation), which across the test signal's steps stays below
// a few parts in 10^4 of the peak, at full resonance too.
TEST(PhaseModDistortDSPTest, FusedFormFollowsTheSeparateOne) {
    constexpr long kFrames = 20000, kBlock = 300;
    std::vector<float> left(kFrames), right(kFrames);
    for (long n = 0; n < kFrames; ++n) {
        left[n] = 0.9f * std::sin(0.013f * float(n) * (1 + 0.00002f * float(n)));
        right[n] = 0.7f * std::sin(0.031f * float(n)) + (n % 50 == 0 ? 0.5f : 0.0f);
    }
    const Settings cases[] = {
        {},
        {.mix = 70, .maxModulation = 30, .intensity = 80, .cutoff = 300, .resonance = 40, .reverse = 1},
        {.mix = 100, .maxModulation = 100, .intensity = 100, .cutoff = 9000, .resonance = 100},
        {.mix = 50, .cutoff = 2000, .resonance = 100, .monitor = 1},
    };
    for (const Settings& settings : cases) {
        std::vector<std::vector<float>> outputs[2];
        for (Form form : {Form::kSeparate, Form::kFused}) {
            Dsp dsp(kRate, 2, kBlock);
            dsp.UseStepForm(form);
            Apply(dsp, settings);
            outputs[form == Form::kFused] = RunPhase(dsp, {left, right}, kBlock);
        }
        for (int c = 0; c < 2; ++c) {
            double peak = 0.0, worst = 0.0;
            for (long n = 0; n < kFrames; ++n) {
                peak = std::max(peak, std::fabs(double(outputs[0][c][n])));
                worst = std::max(worst, std::fabs(double(outputs[0][c][n]) - double(outputs[1][c][n])));
            }
            EXPECT_GT(peak, 0.05) << "channel " << c;
            EXPECT_LE(worst, 2e-3 * peak) << "channel " << c << " resonance " << settings.resonance << " cutoff "
                                          << settings.cutoff;
        }
    }
}

class PhaseModDistortShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        CPlugTab::ReplaceRows({});  // the program's table
        ASSERT_TRUE(RegisterDistortionAmpPlugIns(&CPlugTab::RegisterFactory));
    }
    void TearDown() override { CPlugTab::ReplaceRows({}); }
    std::unique_ptr<CPlugInShell> Start(long channels) {
        std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByID(CPhaseModDistortShell::kPlugInId));
        if (!shell) return shell;
        shell->SetSampleRate(kRate);
        shell->SetHost(&host);
        EXPECT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(channels, channels)));
        EXPECT_EQ(shell->Init(), 0);
        return shell;
    }
    static std::vector<unsigned char> Export(CPlugInShell& shell) {
        std::vector<unsigned char> record(static_cast<size_t>(shell.ExportSetting(nullptr)));
        shell.ExportSetting(record.data());
        return record;
    }
    CTestHost host;
};

TEST_F(PhaseModDistortShellTest, IdentityControllersAndConfigurations) {
    auto shell = Start(2);
    ASSERT_NE(shell, nullptr);
    EXPECT_STREQ(shell->GetLongName(), "Knickel");
    EXPECT_STREQ(shell->GetShortName(), "Knickl");
    EXPECT_STREQ(shell->GetCategory(), "Distortion");
    // It brings its own editor, 280 x 274.
    EXPECT_TRUE(shell->HasOwnEditorFlag());
    EXPECT_EQ(shell->GetEditorSize().width, 280);
    EXPECT_EQ(shell->GetEditorSize().height, 274);
    EXPECT_EQ(shell->GetPerformance(), 3.0f);
    EXPECT_EQ(Start(1)->GetPerformance(), 2.0f);
    EXPECT_EQ(shell->GetControllerCount(), 8);
    struct Row {
        const char* name;
        const char* shortName;
        float min, max;
        long steps;
    };
    const Row rows[] = {{"Mix", "Mix", 0, 100, 100},         {"Intensity", "Int.", 0, 100, 100},
                        {"Max. Modulation", "Max", 0, 100, 100}, {"Cutoff", "Cutoff", 20, 20000, 119},
                        {"Resonance", "Reso", 0, 100, 100},  {"Monitor", "Monitr", 0, 1, 1},
                        {"Phase Reverse", "Ph Rev", 0, 1, 1}};
    for (long i = 1; i <= 7; ++i) {
        const Row& row = rows[i - 1];
        CCTRLController* controller = shell->GetController(i);
        ASSERT_NE(controller, nullptr) << i;
        EXPECT_STREQ(controller->GetLongName(), row.name);
        EXPECT_STREQ(controller->GetShortName(), row.shortName);
        EXPECT_EQ(shell->GetParameterMaxStep(i), row.steps) << i;
        float low = 0, high = 0;
        shell->ParameterStepToValue(i, 0, &low);
        shell->ParameterStepToValue(i, row.steps, &high);
        EXPECT_NEAR(low, row.min, 1e-3) << i;
        EXPECT_NEAR(high, row.max, 1e-3 * row.max) << i;
    }
    // Max. Modulation is a square law over its steps: step 50 of 100 is 25 %.
    float half = 0;
    shell->ParameterStepToValue(CPhaseModDistortShell::kMaxModulation, 50, &half);
    EXPECT_NEAR(half, 25.0f, 1e-3);
    const float defaults[] = {100, 50, 10, 4000, 0, 0, 0};
    for (long i = 1; i <= 7; ++i) EXPECT_NEAR(shell->GetParameterDefault(i), defaults[i - 1], 1e-3 * (1 + defaults[i - 1])) << i;
    EXPECT_GE(shell->FindConfiguration(1, 1), 0);
    EXPECT_LT(shell->FindConfiguration(2, 1), 0);
}

TEST_F(PhaseModDistortShellTest, LatencyFollowsMaxModulation) {
    auto shell = Start(2);
    ASSERT_NE(shell, nullptr);
    auto* knickel = static_cast<CPhaseModDistortShell*>(shell.get());
    for (float maxModulation : {10.0f, 100.0f, 0.0f, 49.0f}) {
        host.notifications.clear();
        shell->SetParameter(CPhaseModDistortShell::kMaxModulation, maxModulation);
        float value = 0;
        shell->GetParameter(CPhaseModDistortShell::kMaxModulation, &value);
        const long g = static_cast<long>(8192 * 0.005f * value);
        EXPECT_EQ(shell->GetDelaySamples(), g) << value;
        EXPECT_EQ(shell->GetLatency(), g + 1) << value;
        shell->FlushParameterChanges();
        EXPECT_EQ(knickel->GetDSP()->GetDryDelay(), g + 1) << value;
    }
    shell->SetParameter(CPhaseModDistortShell::kMaxModulation, 100.0f);
    EXPECT_EQ(shell->GetDelaySamples(), 4096);
    host.notifications.clear();
    shell->SetParameter(CPhaseModDistortShell::kMaxModulation, 30.0f);
    bool told = false;
    for (const auto& n : host.notifications) told = told || (n.index == -1 && n.code == CPlugInShell::kNotifyLatencyChanged);
    EXPECT_TRUE(told);
}

TEST_F(PhaseModDistortShellTest, ControllersReachTheStageInTheirPlaces) {
    auto shell = Start(2);
    ASSERT_NE(shell, nullptr);
    const Settings s{.mix = 70, .maxModulation = 16, .intensity = 30, .cutoff = 200, .resonance = 20, .monitor = 0,
                     .reverse = 1};
    const float values[] = {s.mix, s.intensity, s.maxModulation, s.cutoff, s.resonance, s.monitor, s.reverse};
    for (long i = 1; i <= 7; ++i) {
        shell->SetParameter(i, values[i - 1]);
        float actual = 0;
        shell->GetParameter(i, &actual);
        ASSERT_NEAR(actual, values[i - 1], 1e-3 * (1 + values[i - 1])) << i;
    }
    shell->FlushParameterChanges();
    shell->Reset();
    std::vector<float> in(4000);
    for (size_t n = 0; n < in.size(); ++n) in[n] = 0.9f * std::sin(0.011f * float(n));
    std::vector<float> left(in.size()), right(in.size());
    float* ins[] = {in.data(), in.data()};
    float* outs[] = {left.data(), right.data()};
    TBufferList list{0, static_cast<int32_t>(in.size()), ins, outs};
    shell->Process(list);
    Dsp offline(kRate, 2, shell->GetMaxBlockSize());
    Apply(offline, s);
    offline.Reset();  // reset like the shell: the depth starts at its target
    const auto expected = RunPhase(offline, {in, in});
    for (size_t n = 0; n < in.size(); ++n) {
        ASSERT_NEAR(left[n], expected[0][n], 1e-6) << n;
        ASSERT_NEAR(right[n], expected[1][n], 1e-6) << n;
    }
    EXPECT_NE(left, right);
}

TEST_F(PhaseModDistortShellTest, SettingRoundTripAndDamagedSettingRefused) {
    auto shell = Start(2);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(CPhaseModDistortShell::kIntensity, 80.0f);
    shell->SetParameter(CPhaseModDistortShell::kCutoff, 500.0f);
    shell->SetParameter(CPhaseModDistortShell::kPhaseReverse, 1.0f);
    const auto setting = Export(*shell);
    EXPECT_EQ(setting.size(), 24u + 4u * 8u);
    auto other = Start(2);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()) - 1, 0));
    float intensity = 0;
    other->GetParameter(CPhaseModDistortShell::kIntensity, &intensity);
    EXPECT_EQ(intensity, 50.0f);
    ASSERT_TRUE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()), 0));
    EXPECT_EQ(Export(*other), setting);
    other->FlushParameterChanges();
    EXPECT_EQ(static_cast<CPhaseModDistortShell*>(other.get())->GetDSP()->GetModulatorSign(1), -1.0f);
}

TEST_F(PhaseModDistortShellTest, WithoutAHostRateTheProjectRateIsUsed) {
    std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByID(CPhaseModDistortShell::kPlugInId));
    ASSERT_NE(shell, nullptr);
    shell->SetHost(&host);
    ASSERT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(2, 2)));
    ASSERT_EQ(shell->Init(), 0);
    EXPECT_EQ(static_cast<CPhaseModDistortShell*>(shell.get())->GetDSP()->GetRingLength(), 8192);
}

TEST_F(PhaseModDistortShellTest, FailedInitLeavesProcessAndResetInert) {
    std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByID(CPhaseModDistortShell::kPlugInId));
    ASSERT_NE(shell, nullptr);
    shell->SetSampleRate(kRate);
    shell->SetHost(&host);
    EXPECT_NE(shell->Init(), 0);
    EXPECT_EQ(static_cast<CPhaseModDistortShell*>(shell.get())->GetDSP(), nullptr);
    std::vector<float> in(64, 0.5f), out(64, 7.0f);
    float* ins[] = {in.data()};
    float* outs[] = {out.data()};
    TBufferList list{0, 64, ins, outs};
    shell->Process(list);
    shell->Reset();
    EXPECT_EQ(out, std::vector<float>(64, 7.0f));
}

}  // namespace
