#include "dsp/allpass_modulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "dsp/biquad_chain.h"
#include "dsp/mixer.h"
#include "plugin-framework/proc_data.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr long kBlock = 256;
constexpr double kPi = 3.14159265358979323846;

TEST(AllpassModulator, ConstructionKeepsAtMostTwoChannelsAndAllocatesNothing) {
    CProcData context(256);
    struct Case { long requested, kept; };
    for (Case c : {Case{1, 1}, {2, 2}, {3, 2}, {8, 2}}) {
        const long before = CAllpassModulator::InstancesCreated();
        CAllpassModulator modulator(&context, c.requested);
        EXPECT_EQ(CAllpassModulator::InstancesCreated(), before + 1);
        EXPECT_EQ(modulator.Channels(), c.kept) << c.requested;
        EXPECT_EQ(modulator.Mode(), 0);
        EXPECT_FALSE(modulator.Ready());
        EXPECT_FALSE(modulator.HasParts());
        for (int ch = 0; ch < 2; ++ch) {
            EXPECT_EQ(modulator.Input(ch), CDSPModule::ZeroBuffer());
            EXPECT_EQ(modulator.Output(ch), CDSPModule::ScratchBuffer());
        }
        for (int k = 0; k < 4; ++k) EXPECT_EQ(modulator.AllpassOutput(k), nullptr);
    }
}

// The stage on a mono or stereo sine, block by block; keeps the mixed
// output and both all-pass copies of channel 0.
struct Rig {
    explicit Rig(long channels) : context(kBlock), modulator(&context, channels) {
        context.SetSampleRate(kRate);
        context.BeginBlock(kBlock, 0);
        modulator.SetInput(0, in.data());
        modulator.SetInput(1, in.data());
        modulator.SetOutput(0, out.data());
        modulator.SetOutput(1, outRight.data());
        modulator.Prepare();
    }

    void Run(const std::vector<float>& signal) {
        mixed.clear(), path1.clear(), path2.clear();
        for (size_t at = 0; at + kBlock <= signal.size(); at += kBlock) {
            std::copy(signal.begin() + at, signal.begin() + at + kBlock, in.begin());
            context.BeginBlock(kBlock, static_cast<long>(at));
            modulator.Process();
            mixed.insert(mixed.end(), out.begin(), out.end());
            path1.insert(path1.end(), modulator.AllpassOutput(0), modulator.AllpassOutput(0) + kBlock);
            path2.insert(path2.end(), modulator.AllpassOutput(1), modulator.AllpassOutput(1) + kBlock);
        }
    }

    CProcData context;
    std::vector<float> in = std::vector<float>(kBlock), out = std::vector<float>(kBlock),
                       outRight = std::vector<float>(kBlock);
    CAllpassModulator modulator;
    std::vector<float> mixed, path1, path2;
};

std::vector<float> Sine(double hz, size_t n) {
    std::vector<float> v(n);
    for (size_t j = 0; j < n; ++j) v[j] = static_cast<float>(0.5 * std::sin(2.0 * kPi * hz * j / kRate));
    return v;
}

// The complex gain of y against the sine of frequency hz over [from, to).
std::complex<double> GainOf(const std::vector<float>& y, double hz, size_t from, size_t to) {
    std::complex<double> sum = 0.0;
    for (size_t j = from; j < to; ++j) sum += static_cast<double>(y[j]) * std::polar(1.0, -2.0 * kPi * hz * j / kRate);
    // 0.5 sin(wn) correlates to 0.25 / j per sample.
    return sum / (static_cast<double>(to - from) * 0.25 * std::complex<double>(0.0, -1.0));
}

// The sections as the biquad chain defines them: the first-order all-pass
// at the angle f x pi x 1.5537 / rate, the second-order one at the corner
// angle pi f / rate with the quality q.
std::complex<double> FirstOrderAllPass(double f0, double f) {
    const double c = 1.0 / std::tan(f0 * 4.881092412405829 / kRate);
    const double m = (1.0 - c) / (c + 1.0);
    const std::complex<double> z1 = std::polar(1.0, -2.0 * kPi * f / kRate);
    return (m + z1) / (1.0 + m * z1);
}

std::complex<double> SecondOrderAllPass(double f0, double q, double f) {
    const double s = 1.0 / std::tan(kPi * f0 / kRate), s2 = s * s;
    const double n = s / q + 1.0 + s2, a1 = 2.0 * (1.0 - s2) / n, a2 = (1.0 - s / q + s2) / n;
    const std::complex<double> z1 = std::polar(1.0, -2.0 * kPi * f / kRate);
    return (a2 + a1 * z1 + z1 * z1) / (1.0 + a1 * z1 + a2 * z1 * z1);
}

double PhaseDifference(std::complex<double> a, std::complex<double> b) { return std::arg(a / b); }

TEST(AllpassModulator, PathsShiftThePhaseAsTheirSectionsGive) {
    const size_t n = static_cast<size_t>(kRate) / kBlock * kBlock;
    for (long mode : {CAllpassModulator::kFirstOrderAllPass, CAllpassModulator::kSecondOrderAllPass}) {
        for (double f : {140.0, 700.0, 2000.0}) {
            Rig rig(1);
            rig.modulator.SetMode(mode);
            rig.Run(Sine(f, n));
            const size_t from = n / 2, to = from + static_cast<size_t>(std::round(kRate / f * 50.0));
            for (int path = 0; path < 2; ++path) {
                const double f0 = CAllpassModulator::kPathFrequencies[path];
                const std::complex<double> expected = mode == CAllpassModulator::kFirstOrderAllPass
                                                          ? FirstOrderAllPass(f0, f)
                                                          : SecondOrderAllPass(f0, CAllpassModulator::kSecondOrderQ, f);
                const std::complex<double> measured = GainOf(path == 0 ? rig.path1 : rig.path2, f, from, to);
                EXPECT_NEAR(std::abs(measured), 1.0, 2e-3) << "mode " << mode << " path " << path << " at " << f;
                EXPECT_NEAR(PhaseDifference(measured, expected), 0.0, 3e-3)
                    << "mode " << mode << " path " << path << " at " << f << ": " << std::arg(measured) << " against "
                    << std::arg(expected);
            }
        }
    }
    // Independent of the section formulas: a second-order all-pass turns a
    // sine at its corner by half a cycle, a first-order one by a quarter
    // cycle at its angle's corner.
    EXPECT_NEAR(std::fabs(std::arg(SecondOrderAllPass(700.0, 0.707, 700.0))), kPi, 1e-9);
    EXPECT_NEAR(std::arg(FirstOrderAllPass(700.0, 700.0 * 1.5537)), -kPi / 2, 1e-3);
}

TEST(AllpassModulator, ModesSwitchTheDryInputAndTheCopies) {
    Rig rig(2);
    struct Case { long mode; bool dry; long type; };
    for (const Case c : {Case{1, false, CBiquadChain::kFirstOrderAllPass}, Case{0, true, -1},
                         Case{2, false, CBiquadChain::kAllPass}}) {
        rig.modulator.SetMode(c.mode);
        EXPECT_EQ(rig.modulator.Mode(), c.mode);
        for (long channel = 0; channel < 2; ++channel) {
            EXPECT_EQ(rig.modulator.Mixer()->GetChannel(3 * channel).enabled, c.dry) << c.mode;
            EXPECT_EQ(rig.modulator.Mixer()->GetChannel(3 * channel + 1).enabled, !c.dry) << c.mode;
            EXPECT_EQ(rig.modulator.Mixer()->GetChannel(3 * channel + 2).enabled, !c.dry) << c.mode;
        }
        for (int path = 0; path < 2; ++path) {
            EXPECT_EQ(rig.modulator.Path(path)->GetBand(0, 1)->active, 0) << c.mode;
            EXPECT_EQ(rig.modulator.Path(path)->GetBand(0, 0)->active != 0, !c.dry) << c.mode;
            if (!c.dry) {
                EXPECT_EQ(rig.modulator.Path(path)->GetBand(0, 0)->type, c.type);
                EXPECT_EQ(rig.modulator.Path(path)->GetBand(0, 0)->frequency,
                          CAllpassModulator::kPathFrequencies[path]);
            }
        }
    }
    // A mode of 3 is refused: the stored mode and every setting stay.
    rig.modulator.SetMode(3);
    EXPECT_EQ(rig.modulator.Mode(), 2);
    EXPECT_FALSE(rig.modulator.Mixer()->GetChannel(0).enabled);
    EXPECT_EQ(rig.modulator.Path(0)->GetBand(0, 0)->type, CBiquadChain::kAllPass);
}

TEST(AllpassModulator, DepthSetsTheModulationOfEveryInput) {
    Rig rig(2);
    struct Case { float depth, offset, a; };
    for (const Case c : {Case{0.0f, 1.0f, 0.0f}, Case{0.6f, 0.7f, 0.3f}, Case{-1.0f, 0.5f, -0.5f},
                         Case{2.0f, 0.5f, 0.5f}, Case{NAN, 1.0f, 0.0f}}) {
        rig.modulator.SetDepth(c.depth);
        for (long channel = 0; channel < 2; ++channel) {
            const float signs[3] = {1.0f, -1.0f, 1.0f};
            for (long k = 0; k < 3; ++k) {
                const CMixer::tChannelData& input = rig.modulator.Mixer()->GetChannel(3 * channel + k);
                EXPECT_FLOAT_EQ(input.gainControlOffset, c.offset) << c.depth;
                EXPECT_FLOAT_EQ(input.gainControlDepth, signs[k] * c.a) << c.depth;
            }
        }
    }
}

TEST(AllpassModulator, TremoloSwingsTheDryLevelAndVibratoOnlyTheCopies) {
    const size_t n = static_cast<size_t>(kRate) / kBlock * kBlock;
    const std::vector<float> sine = Sine(1000.0, n);
    // Depth 0 in the dry mode: a constant gain of the input.
    Rig still(1);
    still.modulator.SetDepth(0.0f);
    still.Run(sine);
    const double k = std::abs(GainOf(still.mixed, 1000.0, n / 2, n / 2 + 4410));
    ASSERT_GT(k, 0.5);
    for (size_t j = n / 2; j < n; ++j) ASSERT_NEAR(still.mixed[j], k * sine[j], 1e-4) << j;

    // Full depth at 4 Hz: the level of each 1 ms window runs between about
    // silence and the full gain.
    Rig tremolo(1);
    tremolo.modulator.SetDepth(1.0f);
    tremolo.modulator.SetRate(4.0f);
    tremolo.Run(sine);
    double lowest = 1e9, highest = 0.0;
    for (size_t at = n / 4; at + 44 <= n; at += 44) {
        const double level = std::abs(GainOf(tremolo.mixed, 1000.0, at, at + 44));
        lowest = std::min(lowest, level), highest = std::max(highest, level);
    }
    EXPECT_LT(lowest, 0.05 * k);
    EXPECT_GT(highest, 0.9 * k);
    EXPECT_LT(highest, 1.05 * k);

    // Depth 0 in an all-pass mode: the two copies at the same gain, no dry.
    Rig vibrato(1);
    vibrato.modulator.SetMode(CAllpassModulator::kFirstOrderAllPass);
    vibrato.Run(sine);
    for (size_t j = n / 2; j < n; ++j)
        ASSERT_NEAR(vibrato.mixed[j], k * (vibrato.path1[j] + vibrato.path2[j]), 2e-4) << j;
}

}  // namespace
