#include "dsp/wave_shaper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <functional>
#include <random>
#include <vector>

#include "platform/quarrix/dot_api.h"
#include "plugin-framework/proc_data.h"
#include "dsp/approx_tanh.h"

namespace {

using platform::quarrix::CDotAPI;

struct Rig {
    explicit Rig(long frames) : context(8192), shaper(&context) { context.BeginBlock(frames, 0); }
    CProcData context;
    CWaveShaper shaper;
};

TEST(WaveShaper, ApproxTanhFollowsTheHyperbolicTangent) {
    for (float x : {-3.0f, -1.0f, -0.2f, 0.0f, 0.05f, 0.5f, 2.0f}) {
        EXPECT_NEAR(ApproxTanh(x), std::tanh(x), 0.02f) << x;
        EXPECT_EQ(ApproxTanh(-x), -ApproxTanh(x));
    }
}

// Each curve keeps the reference level: +-0.05 in gives +-0.05 out at the
// default drive, and silence stays silence.
TEST(WaveShaper, EveryCurvePassesTheReferenceLevel) {
    for (long mode = 1; mode <= 7; ++mode) {
        Rig rig(48);
        rig.shaper.SetMode(mode);
        std::vector<float> in(48, 0.0f), out(48);
        rig.shaper.SetInput(0, in.data());
        rig.shaper.SetOutput(0, out.data());
        rig.shaper.Process();  // the mode change settles the ramps
        rig.shaper.Process();
        for (int i = 0; i < 16; ++i) in[i] = 0.05f;
        for (int i = 16; i < 32; ++i) in[i] = -0.05f;
        rig.shaper.Process();
        // +-R around the bias point keeps its span of 2R.
        EXPECT_NEAR(out[0] - out[16], 0.1f, 1e-4f) << mode;
        EXPECT_NEAR(out[40], 0.0f, 1e-6f) << mode;
    }
}

TEST(WaveShaper, TanhCurveAtDefaultDrive) {
    Rig rig(16);
    rig.shaper.SetMode(CWaveShaper::kTanh);
    std::vector<float> in(16), out(16);
    for (int i = 0; i < 16; ++i) in[i] = -0.6f + 0.08f * float(i);
    rig.shaper.SetInput(0, in.data());
    rig.shaper.SetOutput(0, out.data());
    rig.shaper.Process();
    rig.shaper.Process();
    // g = 1, bias 0: y = tanh~(x) x 2R / (tanh~(R) - tanh~(-R)).
    const float n = 0.1f / (ApproxTanh(0.05f) - ApproxTanh(-0.05f));
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(out[i], ApproxTanh(in[i]) * n, 1e-6f) << i;
}

// The curves from their definitions, at bias 0 and the default drive
// (D = 1): y = (F(g x) - F(0)) x 2R / (F(R g) - F(-R g)), R = 0.05.
TEST(WaveShaper, CurvesFollowTheirDefinitions) {
    auto sine = [](double u) { return std::sin(u); };  // the polynomial sine follows it within 1e-3
    struct Case {
        long mode;
        double g;
        std::function<double(double)> curve;
        double tolerance;
    } cases[] = {
        {CWaveShaper::kSineFold, M_PI, sine, 2e-3},
        {CWaveShaper::kCubic, 2.0, [](double u) { const double c = std::clamp(u, -1.0, 1.0); return c * (1.5 - 0.5 * c * c); }, 1e-5},
        {CWaveShaper::kAsymmetric, 1.0, [](double u) {
             if (u > 0.320018) return 0.630035;
             if (u < -1.7548) return -1.165451;
             if (u > -0.08862) return u * (3.9375 - 6.152 * u);
             const double s = u + 1.03084;
             return 0.75 * (std::pow(s, 12) + 0.333333 * s) - 1.0;
         }, 1e-4},
        {CWaveShaper::kSineOctave, M_PI, sine, 2e-3},
        {CWaveShaper::kSquareLaw, 1.0, [](double u) { const double q = u < -1.0 ? 0.0 : (u + 1.0) * (u + 1.0); return std::min(1.0, q - 1.0); }, 1e-5},
        {CWaveShaper::kDiode, 0.5, [](double u) { return u > 0 ? u / (10.1 * u + 2.0) : u / (2.0 - 10.1 * u); }, 1e-5},
    };
    for (const auto& c : cases) {
        Rig rig(64);
        rig.shaper.SetMode(c.mode);
        std::vector<float> in(64), out(64);
        for (int i = 0; i < 64; ++i) in[i] = -0.8f + 0.025f * float(i);
        rig.shaper.SetInput(0, in.data());
        rig.shaper.SetOutput(0, out.data());
        rig.shaper.Process();
        rig.shaper.Process();
        const double R = 0.05, F0 = c.curve(0.0);
        const double n = 2.0 * R / (c.curve(R * c.g) - c.curve(-R * c.g));
        for (int i = 0; i < 64; ++i) {
            const double expected = (c.curve(c.g * in[i]) - F0) * n;
            EXPECT_NEAR(out[i], expected, c.tolerance * (1.0 + std::fabs(expected)))
                << "mode " << c.mode << " x " << in[i];
        }
    }
}

TEST(WaveShaper, TargetsAndLimits) {
    Rig rig(16);
    rig.shaper.SetMode(CWaveShaper::kTanh);
    rig.shaper.SetBias(2.0f);
    rig.shaper.SetDrive(-1.0f);
    std::vector<float> out(16);
    rig.shaper.SetOutput(0, out.data());
    rig.shaper.Process();
    EXPECT_FLOAT_EQ(rig.shaper.GetBiasTarget(), 0.75f);
    EXPECT_FLOAT_EQ(rig.shaper.GetDriveTarget(), 0.001f);
    rig.shaper.SetMode(8);
    rig.shaper.SetMode(-1);
    rig.shaper.Process();
    EXPECT_FLOAT_EQ(rig.shaper.GetBiasTarget(), 0.75f);  // still mode 1
    rig.shaper.SetFilterLength(2);
    EXPECT_EQ(rig.shaper.GetFilterLength(), 4);
    EXPECT_EQ(rig.shaper.GetHistoryMask(), 3);
    rig.shaper.SetFilterLength(20);
    EXPECT_EQ(rig.shaper.GetFilterLength(), 16);
    EXPECT_EQ(rig.shaper.GetHistoryMask(), 15);
    float A, B, C = 7.0f;
    CWaveShaper::WSDiodeCoeffABC(0.0f, A, B, C);
    EXPECT_FLOAT_EQ(A, 10.1f);
    EXPECT_FLOAT_EQ(B, 10.1f);
    CWaveShaper::WSDiodeCoeffABC(1.0f, A, B, C);
    EXPECT_NEAR(A, 20.1f, 1e-4f);
    EXPECT_NEAR(B, 0.1f, 1e-4f);
    EXPECT_EQ(C, 7.0f);
    EXPECT_NEAR(CWaveShaper::WSSine24(float(M_PI / 2), 0.0f, 0, 0, 0), 1.0f, 1e-5f);
}

TEST(WaveShaper, BypassCopiesOrLeavesInPlace) {
    Rig rig(16);
    std::vector<float> in(16, 0.25f), out(16, 9.0f);
    rig.shaper.SetInput(0, in.data());
    rig.shaper.SetOutput(0, out.data());
    rig.shaper.Process();
    EXPECT_EQ(out, in);
    rig.shaper.SetOutput(0, in.data());
    rig.shaper.Process();
    for (float v : in) EXPECT_EQ(v, 0.25f);
}

TEST(WaveShaper, HalfBandFilterAndOversamplingDelay) {
    Rig rig(32);
    rig.shaper.SetOversampling(2);
    const float* taps = rig.shaper.GetTaps();
    const float expected[] = {0.00704f, 0, -0.05205f, 0, 0.29502f, 0.49996f, 0.29502f, 0, -0.05205f, 0, 0.00704f};
    for (int i = 0; i < 11; ++i) EXPECT_NEAR(taps[i], expected[i], 5e-5f) << i;
    rig.shaper.SetMode(CWaveShaper::kTanh);
    std::vector<float> in(32, 0.0f), out(32);
    rig.shaper.SetInput(0, in.data());
    rig.shaper.SetOutput(0, out.data());
    rig.shaper.Process();
    in[0] = 0.01f;
    rig.shaper.Process();
    long peak = 0;
    for (long i = 1; i < 32; ++i) {
        if (std::fabs(out[i]) > std::fabs(out[peak])) peak = i;
    }
    EXPECT_EQ(peak, 5);
}

// The same input through the vector and the plain path, block after block,
// with moving drive and bias, for every mode the vector path serves. Each
// lane performs the plain path's operations in the same order, so the
// samples must be equal bit for bit. Loud input drives the sine curves far
// past their first period (phase wrapping); a level of 0.1 and control
// inputs show that both paths read the same settings.
TEST(WaveShaper, VectorFormEqualsPlainForm) {
    struct Case {
        float amplitude, level;
        bool controls;
    };
    constexpr long kFrames = 256;
    alignas(16) static float in[2][kFrames], outPlain[2][kFrames], outVector[2][kFrames];
    alignas(16) static float driveControl[kFrames / 16], biasControl[kFrames / 16];
    for (long j = 0; j < kFrames / 16; ++j) {
        driveControl[j] = 0.05f * float(j % 5);
        biasControl[j] = -0.1f * float(j % 3);
    }
    // Input of 3e8 overflows the tanh's series: the curve's limit, not NaN.
    for (const Case& k : {Case{0.3f, 0.05f, false}, Case{40.0f, 0.05f, false}, Case{0.3f, 0.1f, true},
                          Case{3e8f, 0.05f, false}}) {
        std::mt19937 rng(9);
        std::uniform_real_distribution<float> dist(-k.amplitude, k.amplitude);
        for (auto& channel : in)
            for (float& v : channel) v = dist(rng);
        for (long mode = 1; mode <= 6; ++mode) {
            for (long channels : {1L, 2L}) {
                auto run = [&](bool plain, float (*out)[kFrames]) {
                    CDotAPI::ForcePlainPath(plain);
                    Rig rig(kFrames);
                    rig.shaper.SetMode(mode);
                    rig.shaper.SetLevel(k.level);
                    if (k.controls) {
                        rig.shaper.SetControlInput(0, driveControl);
                        rig.shaper.SetControlInput(1, biasControl);
                    }
                    for (long c = 0; c < channels; ++c) {
                        rig.shaper.SetInput(c, in[c]);
                        rig.shaper.SetOutput(c, out[c]);
                    }
                    std::vector<float> collected;
                    for (int block = 0; block < 4; ++block) {
                        rig.shaper.SetDrive(0.2f * float(block));
                        rig.shaper.SetBias(0.3f - 0.2f * float(block));
                        rig.shaper.Process();
                        for (long c = 0; c < channels; ++c) collected.insert(collected.end(), out[c], out[c] + kFrames);
                    }
                    CDotAPI::ForcePlainPath(false);
                    return collected;
                };
                const auto plain = run(true, outPlain);
                const auto vector = run(false, outVector);
                ASSERT_EQ(plain.size(), vector.size());
                for (std::size_t i = 0; i < plain.size(); ++i) {
                    ASSERT_EQ(vector[i], plain[i]) << "mode " << mode << " channels " << channels << " amplitude "
                                                   << k.amplitude << " sample " << i;
                }
            }
        }
    }
}

// The oversampled curves run with frames in vector lanes while drive and
// bias hold still, and frame by frame while they move; either way every
// sample must be the plain path's. Blocks of awkward lengths (shorter than
// the filter's memory, not multiples of four, longer than a control step)
// mix both kinds of step, and the filter rings must carry over between
// them. Non-numbers may differ in payload, not in being non-numbers.
TEST(WaveShaper, OversampledLanesEqualPlainForm) {
    struct Case {
        const char* what;
        float amplitude;
        bool planted;  // infinities, non-numbers and huge values among the noise
    };
    const long kBlocks[] = {1, 3, 2, 5, 64, 7, 130, 4, 33, 700, 9, 1, 255, 16};
    long total = 0;
    for (long b : kBlocks) total += b;
    for (const Case& k : {Case{"quiet", 0.05f, false}, Case{"driven hard", 30.0f, false},
                          Case{"special values", 1.0f, true}}) {
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> dist(-k.amplitude, k.amplitude);
        std::vector<float> source[2];
        for (auto& channel : source) {
            channel.resize(size_t(total));
            for (float& v : channel) v = dist(rng);
            if (k.planted) {
                const float specials[] = {std::numeric_limits<float>::infinity(), -1e30f,
                                          std::numeric_limits<float>::quiet_NaN(), 3e38f, -0.0f};
                for (size_t i = 17, s = 0; i < channel.size(); i += 97, ++s) channel[i] = specials[s % 5];
            }
        }
        for (long mode : {long(CWaveShaper::kTanh), long(CWaveShaper::kAsymmetric)}) {
            for (long channels : {1L, 2L}) {
                for (int variant = 0; variant < 3; ++variant) {
                    // Out of place in eight lanes (where the processor has
                    // them), in place, and out of place held to four lanes.
                    const bool inPlace = variant == 1, fourLanes = variant == 2;
                    auto run = [&](bool plain) {
                        CDotAPI::ForcePlainPath(plain);
                        CProcData context(1024);
                        context.SetSampleRate(44100.0f);
                        context.SetControlInterval(0.0008f);
                        CWaveShaper shaper(&context);
                        shaper.SetOversampling(2);
                        shaper.SetMode(mode);
                        shaper.LimitLanesToFour(fourLanes);
                        std::vector<float> in[2], out[2];
                        std::vector<float> collected;
                        long at = 0;
                        for (size_t block = 0; block < std::size(kBlocks); ++block) {
                            const long frames = kBlocks[block];
                            context.BeginBlock(frames, at);
                            // Drive and bias move on some blocks only.
                            if (block % 3 == 1) {
                                shaper.SetDrive(0.3f * float(block % 5));
                                shaper.SetBias(0.4f - 0.1f * float(block % 7));
                            }
                            for (long c = 0; c < channels; ++c) {
                                in[c].assign(source[c].begin() + at, source[c].begin() + at + frames);
                                out[c].assign(size_t(frames), 0.0f);
                                shaper.SetInput(c, in[c].data());
                                shaper.SetOutput(c, inPlace ? in[c].data() : out[c].data());
                            }
                            shaper.Process();
                            for (long c = 0; c < channels; ++c) {
                                const std::vector<float>& result = inPlace ? in[c] : out[c];
                                collected.insert(collected.end(), result.begin(), result.end());
                            }
                            at += frames;
                        }
                        CDotAPI::ForcePlainPath(false);
                        return collected;
                    };
                    const auto plain = run(true);
                    const auto lanes = run(false);
                    ASSERT_EQ(plain.size(), lanes.size());
                    for (size_t i = 0; i < plain.size(); ++i) {
                        if (std::isnan(plain[i]) && std::isnan(lanes[i])) continue;
                        ASSERT_EQ(std::memcmp(&plain[i], &lanes[i], sizeof(float)), 0)
                            << k.what << ", mode " << mode << ", channels " << channels << ", in place " << inPlace
                            << ", four lanes " << fourLanes << ", sample " << i << ": " << lanes[i] << " against " << plain[i];
                    }
                }
            }
        }
    }
}

// After it has played, with its drive and bias moved, a reset shaper renders
// what a new one with the same settings renders from its first block on:
// the curve's offset and scale are found again and the drive glides in
// from the same start, at either rate.
TEST(WaveShaper, AResetShaperRendersAsANewOne) {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> uniform(-0.8f, 0.8f);
    std::vector<float> signal(4 * 64);
    for (float& x : signal) x = uniform(random);
    for (long mode : {long(CWaveShaper::kTanh), long(CWaveShaper::kAsymmetric), long(CWaveShaper::kDiode)})
        for (long factor : {1L, 2L}) {
            auto render = [&](Rig& rig) {
                std::vector<float> in(64), out(64), all;
                rig.shaper.SetInput(0, in.data());
                rig.shaper.SetOutput(0, out.data());
                for (size_t at = 0; at < signal.size(); at += 64) {
                    std::copy_n(signal.begin() + long(at), 64, in.begin());
                    rig.shaper.Process();
                    all.insert(all.end(), out.begin(), out.end());
                }
                return all;
            };
            auto setUp = [&](Rig& rig, float drive, float bias) {
                rig.context.SetControlBlock(16);
                rig.shaper.SetMode(mode);
                rig.shaper.SetOversampling(factor);
                rig.shaper.SetDrive(drive);
                rig.shaper.SetBias(bias);
            };
            Rig fresh(64), used(64);
            setUp(fresh, 2.0f, 0.3f);
            setUp(used, 0.5f, -0.4f);
            render(used);
            setUp(used, 2.0f, 0.3f);
            used.shaper.Reset();
            EXPECT_EQ(render(used), render(fresh)) << mode << " x" << factor;
        }
}

}  // namespace
