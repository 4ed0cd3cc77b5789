// The clip distortion Snabbel: its coefficients against their formulas, the
// clipper's saturation, clamping, a sample-by-sample model of the stage
// written here in double precision, DC and mix behaviour, and the shell as
// the host drives it.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/plugins/builtin_table.h"
#include "plugin-framework/controller.h"
#include "plugins/distortion-amp/clip_drive_dsp.h"
#include "plugins/distortion-amp/clip_drive_shell.h"
#include "plugins/distortion-amp/distortion_amp_family.h"
#include "tests/plugin-framework/test_host.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr double kPi = 3.14159265359;
constexpr float kRate = 44100.0f;

double FromDb(double dB) { return std::pow(10.0, dB / 20.0); }

struct Settings {
    float drive = 6, tone = 720, symmetry = 0, mix = 50, clipFilter = 2000, lpFilter = 720, shelfGain = 0,
          shelfHz = 3200, inputGain = 0, outputGain = 0, rate = kRate;
};

long Apply(CClipDriveDSP& dsp, const Settings& s) {
    return dsp.SetParameters(s.drive, s.tone, s.symmetry, s.mix, s.clipFilter, s.lpFilter, s.shelfGain, s.shelfHz,
                             s.inputGain, s.outputGain, s.rate);
}

// The coefficients as the stage is defined, in double precision, for
// settings inside their ranges.
struct Expected {
    double ig, b, kp, kn, ct, gc, gl, sl, sm, gd, gw, a0, a1, a2;
};

Expected Expect(const Settings& s) {
    Expected e{};
    const double rate = std::clamp<double>(s.rate, 11000, 200000);
    e.ig = FromDb(s.inputGain);
    e.b = FromDb(-s.drive);
    const double m = s.symmetry / 100.0, u = std::sqrt(std::fabs(m));
    const double q = (m < 0 ? -1 : 1) * (1 - 1 / (20 * u * u * u + 1)) * 1.05;
    e.kp = (q + 1.01) * 10;
    e.kn = (1.01 - q) * 10;
    const double og = FromDb(s.outputGain), mx = s.mix / 100.0;
    e.gd = (1 - mx) * og;
    e.gw = 0.315 * std::sqrt(std::min(e.kp, e.kn)) * mx * og;
    const double toneAngle = float(kPi * s.tone / rate);
    e.ct = std::tan(toneAngle) / (1 + std::tan(toneAngle));
    e.gc = 1 - std::exp(-2 * kPi * s.clipFilter / (8 * rate));
    e.gl = 1 - std::exp(-2 * kPi * s.lpFilter / rate);
    const double d = FromDb(s.shelfGain) - 1;
    const double corner = d < 0 ? s.shelfHz * FromDb(s.shelfGain) : s.shelfHz;
    const double shelfAngle = float(kPi * corner / rate);
    const double c = 1 / (std::tan(shelfAngle) + 1);
    e.sl = d * c;
    e.sm = 1 - 2 * c;
    const double aa = float(kPi * 10000 / (8 * rate));  // bilinear prewarp angle of 10 kHz
    const double h = 1 / std::tan(aa), p = 0.4142 * h * h;
    e.a0 = 1 / (1 + 1.2872 * h + p);
    e.a1 = 2 * (1 - p) * e.a0;
    e.a2 = (p + 1 - 1.2872 * h) * e.a0;
    return e;
}

void ExpectCoefficients(const CClipDriveDSP& dsp, const Expected& e) {
    const auto& k = dsp.GetCoefficients();
    auto near = [](double actual, double expected) { return std::fabs(actual - expected) <= 2e-6 * (1 + std::fabs(expected)); };
    EXPECT_TRUE(near(k.inputGain, e.ig)) << k.inputGain << " " << e.ig;
    EXPECT_TRUE(near(k.knee, e.b)) << k.knee << " " << e.b;
    EXPECT_TRUE(near(k.positiveSlope, e.kp)) << k.positiveSlope << " " << e.kp;
    EXPECT_TRUE(near(k.negativeSlope, e.kn)) << k.negativeSlope << " " << e.kn;
    EXPECT_TRUE(near(k.tone, e.ct)) << k.tone << " " << e.ct;
    EXPECT_TRUE(near(k.toneFeedback, 2 * e.ct - 1));
    EXPECT_TRUE(near(k.clipFilter, e.gc)) << k.clipFilter << " " << e.gc;
    EXPECT_TRUE(near(k.lpFilter, e.gl)) << k.lpFilter << " " << e.gl;
    EXPECT_TRUE(near(k.shelfForward, e.sl)) << k.shelfForward << " " << e.sl;
    EXPECT_TRUE(near(k.shelfFeedback, e.sm)) << k.shelfFeedback << " " << e.sm;
    EXPECT_TRUE(near(k.dryGain, e.gd)) << k.dryGain << " " << e.gd;
    EXPECT_TRUE(near(k.wetGain, e.gw)) << k.wetGain << " " << e.gw;
    EXPECT_TRUE(near(k.antiAlias0, e.a0)) << k.antiAlias0 << " " << e.a0;
    EXPECT_TRUE(near(k.antiAlias1, e.a1)) << k.antiAlias1 << " " << e.a1;
    EXPECT_TRUE(near(k.antiAlias2, e.a2)) << k.antiAlias2 << " " << e.a2;
}

std::vector<float> RunClip(CClipDriveDSP& dsp, std::vector<float> samples) {
    float* io[] = {samples.data()};
    TBufferList list{0, static_cast<int32_t>(samples.size()), io, io};
    dsp.ProcessBlock(list);
    return samples;
}

TEST(ClipDriveDSPTest, CoefficientsFollowTheirFormulas) {
    const Settings cases[] = {
        Settings{},
        Settings{.drive = 0, .symmetry = 100, .mix = 100},
        Settings{.drive = 50, .tone = 20, .symmetry = -100, .mix = 0, .clipFilter = 20000, .lpFilter = 20},
        Settings{.symmetry = 37, .shelfGain = -12, .shelfHz = 3200, .inputGain = -30, .outputGain = 30},
        Settings{.symmetry = -5, .shelfGain = 30, .shelfHz = 20, .rate = 96000},
    };
    for (const Settings& s : cases) {
        CClipDriveDSP dsp(s.rate, 1, 0);
        EXPECT_EQ(Apply(dsp, s), 0);
        ExpectCoefficients(dsp, Expect(s));
    }
}

TEST(ClipDriveDSPTest, SymmetrySetsTheSlopesAndTheSaturationLevels) {
    struct Row {
        float symmetry;
        double kp, kn;
    };
    for (const Row row : {Row{0, 10.1, 10.1}, Row{100, 20.1, 0.1}, Row{-100, 0.1, 20.1}}) {
        CClipDriveDSP dsp(kRate, 1, 0);
        Apply(dsp, Settings{.drive = 20, .symmetry = row.symmetry});
        EXPECT_NEAR(dsp.GetCoefficients().positiveSlope, row.kp, 1e-5);
        EXPECT_NEAR(dsp.GetCoefficients().negativeSlope, row.kn, 1e-5);
        // Far beyond the knee the clipper approaches 1 / kp and -1 / kn.
        EXPECT_NEAR(dsp.Clip(1e7f), 1 / row.kp, 1e-4 / row.kp);
        EXPECT_NEAR(dsp.Clip(-1e7f), -1 / row.kn, 1e-4 / row.kn);
        // Small signals see the drive gain, 20 dB here.
        EXPECT_NEAR(dsp.Clip(1e-9f) / 1e-9f, FromDb(20), 1e-4);
        if (row.symmetry == 0) {
            EXPECT_FLOAT_EQ(dsp.Clip(0.3f), -dsp.Clip(-0.3f));
        }
    }
    CClipDriveDSP unity(kRate, 1, 0);
    Apply(unity, Settings{.drive = 0});
    EXPECT_FLOAT_EQ(unity.GetCoefficients().knee, 1.0f);
    EXPECT_NEAR(unity.Clip(1e-9f) / 1e-9f, 1.0, 1e-5);
}

TEST(ClipDriveDSPTest, OutOfRangeValuesAreClampedAndReported) {
    struct Row {
        Settings given, used;
    };
    const Row rows[] = {
        {Settings{.drive = 120}, Settings{.drive = 100}},
        {Settings{.drive = -3}, Settings{.drive = 0}},
        {Settings{.drive = std::nanf("")}, Settings{.drive = 0}},
        {Settings{.tone = 5, .symmetry = 150}, Settings{.tone = 20, .symmetry = 100}},
        {Settings{.mix = 101}, Settings{.mix = 100}},
        {Settings{.clipFilter = 30000, .lpFilter = 1}, Settings{.clipFilter = 20000, .lpFilter = 20}},
        {Settings{.shelfGain = -40, .shelfHz = 25000}, Settings{.shelfGain = -30, .shelfHz = 20000}},
        // A rate below 11000 Hz is treated as 11000, one above 200000 as 200000.
        {Settings{.rate = 8000}, Settings{.rate = 11000}},
        {Settings{.rate = 384000}, Settings{.rate = 200000}},
    };
    for (const Row& row : rows) {
        CClipDriveDSP dsp(row.given.rate, 1, 0);
        EXPECT_EQ(Apply(dsp, row.given), CClipDriveDSP::kClamped);
        ExpectCoefficients(dsp, Expect(row.used));
    }
    // The input gain has no range: +40 dB is taken as it is.
    CClipDriveDSP loud(kRate, 1, 0);
    EXPECT_EQ(Apply(loud, Settings{.inputGain = 40}), 0);
    EXPECT_NEAR(loud.GetCoefficients().inputGain, 100.0, 1e-3);
}

// The stage sample by sample, in double precision.
std::vector<double> Model(const Settings& s, const std::vector<float>& input) {
    const Expected k = Expect(s);
    const double ft = 2 * k.ct - 1;
    double tA = 0, e = 0, f = 0, sh = 0, w1 = 0, w2 = 0, p = 0;
    std::vector<double> out;
    for (float x : input) {
        const double h = k.ig * x + 1e-10;
        const double i = h - ft * tA;
        const double j = h - (k.ct * (tA + i) + 1e-10);
        const double step = (j - p) / 8;
        double v = p, sum = 0;
        for (int n = 0; n < 8; ++n) {
            const double l = k.a0 * v - k.a1 * w1 - k.a2 * w2;
            const double m = l + 2 * w1 + w2;
            const double y = m > 0 ? m / (k.b + k.kp * m) : m / (k.b - k.kn * m);
            e += (y - e) * k.gc;
            sum += e;
            v += step;
            w2 = w1;
            w1 = l;
        }
        f += (k.gw * sum / 8 + k.gd * h - f) * k.gl;
        const double s2 = k.sl * f - k.sm * sh;
        out.push_back(f + s2 - sh);
        sh = s2;
        tA = i;
        p = j;
    }
    return out;
}

TEST(ClipDriveDSPTest, ProcessingMatchesTheModel) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    std::vector<float> input(6000);
    for (size_t n = 0; n < input.size(); ++n)
        input[n] = 0.6f * std::sin(0.02f * float(n)) + (n % 1500 < 700 ? noise(random) : 0.0f);
    const Settings cases[] = {
        Settings{},
        Settings{.drive = 40, .tone = 200, .symmetry = 100, .mix = 100, .clipFilter = 20000, .lpFilter = 20000},
        Settings{.drive = 12, .symmetry = -60, .mix = 0, .shelfGain = -12},
        Settings{.drive = 25, .tone = 3000, .symmetry = 30, .mix = 70, .shelfGain = 18, .shelfHz = 800,
                 .inputGain = 6, .outputGain = -6, .rate = 96000},
    };
    for (const Settings& s : cases) {
        CClipDriveDSP dsp(s.rate, 1, 0);
        Apply(dsp, s);
        const auto out = RunClip(dsp, input);
        const auto expected = Model(s, input);
        for (size_t n = 0; n < out.size(); ++n)
            ASSERT_NEAR(out[n], expected[n], 2e-4 * (1 + std::fabs(expected[n]))) << "sample " << n << " drive " << s.drive;
    }
}

TEST(ClipDriveDSPTest, ConstantInputSettlesToTheDryPartAlone) {
    // The tone high pass removes DC, so the clipper sees 0 and only the dry
    // gain remains; the shelf passes DC unchanged.
    struct Row {
        float mix, inputGain, outputGain, shelfGain;
    };
    for (const Row row : {Row{50, 0, 0, 0}, Row{30, 6, -3, 12}, Row{0, 0, 0, -12}, Row{100, 0, 0, 0}}) {
        CClipDriveDSP dsp(kRate, 1, 0);
        Apply(dsp, Settings{.drive = 30, .tone = 2000, .mix = row.mix, .shelfGain = row.shelfGain,
                            .inputGain = row.inputGain, .outputGain = row.outputGain});
        const auto out = RunClip(dsp, std::vector<float>(40000, 0.5f));
        const double expected = (1 - row.mix / 100.0) * FromDb(row.outputGain) * FromDb(row.inputGain) * 0.5;
        EXPECT_NEAR(out.back(), expected, 1e-5) << "mix " << row.mix;
        EXPECT_EQ(out.back(), out[out.size() - 2]) << "mix " << row.mix;
    }
}

TEST(ClipDriveDSPTest, HighShelfGainAtNyquist) {
    // Mix 0 and the LP filter at 20 kHz leave the shelf to shape the dry
    // signal: a tone at half the rate leaves with the LP filter's gain times
    // the shelf's 10^(gain / 20), DC with the shelf's 1.
    for (float shelfGain : {-12.0f, 0.0f, 9.0f}) {
        CClipDriveDSP dsp(kRate, 1, 0);
        Apply(dsp, Settings{.mix = 0, .lpFilter = 20000, .shelfGain = shelfGain});
        std::vector<float> alternating(20000);
        for (size_t n = 0; n < alternating.size(); ++n) alternating[n] = n % 2 ? -0.25f : 0.25f;
        const auto out = RunClip(dsp, alternating);
        const double gl = 1 - std::exp(-2 * kPi * 20000 / kRate);
        const double lowPassAtNyquist = gl / (2 - gl);  // one pole y += (x - y) gl at z = -1
        EXPECT_NEAR(std::fabs(out.back()), 0.25 * lowPassAtNyquist * FromDb(shelfGain), 1e-4) << shelfGain;
    }
}

TEST(ClipDriveDSPTest, ResetClearsTheStateAndBadChannelCountsAreRefused) {
    CClipDriveDSP dsp(kRate, 1, 0);
    Apply(dsp, Settings{});
    const std::vector<float> burst(3000, 0.7f);
    const auto first = RunClip(dsp, burst);
    RunClip(dsp, std::vector<float>(500, -0.3f));
    dsp.Reset();
    EXPECT_EQ(RunClip(dsp, burst), first);
    EXPECT_THROW(CClipDriveDSP(kRate, 0, 0), GSysMemoryException);
}

class ClipDriveShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        CPlugTab::ReplaceRows({});  // the program's table
        ASSERT_TRUE(RegisterDistortionAmpPlugIns(&CPlugTab::RegisterFactory));
    }
    void TearDown() override { CPlugTab::ReplaceRows({}); }
    std::unique_ptr<CPlugInShell> Start(long channels) {
        std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByID(CClipDriveShell::kPlugInId));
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

TEST_F(ClipDriveShellTest, IdentityControllersAndConfigurations) {
    auto shell = Start(2);
    ASSERT_NE(shell, nullptr);
    EXPECT_STREQ(shell->GetLongName(), "Snabbel");
    EXPECT_STREQ(shell->GetShortName(), "Snabl");
    EXPECT_STREQ(shell->GetCategory(), "Distortion");
    // It brings its own editor, 458 x 227.
    EXPECT_TRUE(shell->HasOwnEditorFlag());
    EXPECT_EQ(shell->GetEditorSize().width, 458);
    EXPECT_EQ(shell->GetEditorSize().height, 227);
    EXPECT_EQ(shell->GetPerformance(), 10.0f);
    EXPECT_EQ(Start(1)->GetPerformance(), 5.0f);
    EXPECT_EQ(shell->GetControllerCount(), 11);
    struct Row {
        const char* name;
        const char* shortName;
        float min, max, defaultValue;
        long steps;
    };
    const Row rows[] = {{"Clip Drive", "Drive", 0, 50, 6, 100},          {"Clip Tone", "Tone", 20, 20000, 720, 119},
                        {"Clip Symmetry", "Sym", -100, 100, 0, 100},     {"Mix", "Mix", 0, 100, 50, 100},
                        {"Clip Filter", "ClFilt", 20, 20000, 2000, 119}, {"LP Filter", "LpFilt", 20, 20000, 720, 119},
                        {"HiShelving Gain", "EQGain", -30, 30, 0, 120},  {"HiShelving Freqency", "EQFreq", 20, 20000, 3200, 119},
                        {"Input Gain", "InGain", -30, 30, 0, 120},       {"Output Gain", "OtGain", -30, 30, 0, 120}};
    for (long i = 1; i <= 10; ++i) {
        const Row& row = rows[i - 1];
        CCTRLController* controller = shell->GetController(i);
        ASSERT_NE(controller, nullptr) << i;
        EXPECT_STREQ(controller->GetLongName(), row.name);
        EXPECT_STREQ(controller->GetShortName(), row.shortName);
        EXPECT_EQ(shell->GetParameterMaxStep(i), row.steps) << i;
        float low = 0, high = 0;
        shell->ParameterStepToValue(i, 0, &low);
        shell->ParameterStepToValue(i, row.steps, &high);
        EXPECT_NEAR(low, row.min, 1e-3 * (1 + std::fabs(row.min))) << i;
        EXPECT_NEAR(high, row.max, 1e-3 * (1 + std::fabs(row.max))) << i;
        EXPECT_NEAR(shell->GetParameterDefault(i), row.defaultValue, 1e-3 * (1 + row.defaultValue)) << i;
        EXPECT_EQ((controller->GetStateFlags() & kCtrlPlugInMark) != 0, i >= 9) << i;
    }
    EXPECT_GE(shell->FindConfiguration(1, 1), 0);
    EXPECT_LT(shell->FindConfiguration(1, 2), 0);
    EXPECT_EQ(shell->GetDelaySamples(), 0);
}

TEST_F(ClipDriveShellTest, ControllersReachTheStageInTheirPlaces) {
    auto shell = Start(1);
    ASSERT_NE(shell, nullptr);
    // Values that sit on controller steps, each different, so a value
    // handed to the wrong place changes the output.
    const Settings s{.drive = 20, .tone = 200, .symmetry = 40, .mix = 80, .clipFilter = 20000, .lpFilter = 20000,
                     .shelfGain = -6, .shelfHz = 20000, .inputGain = 3, .outputGain = -2};
    const float values[] = {s.drive, s.tone, s.symmetry, s.mix, s.clipFilter, s.lpFilter, s.shelfGain, s.shelfHz,
                            s.inputGain, s.outputGain};
    for (long i = 1; i <= 10; ++i) {
        shell->SetParameter(i, values[i - 1]);
        float actual = 0;
        shell->GetParameter(i, &actual);
        ASSERT_NEAR(actual, values[i - 1], 1e-3 * (1 + std::fabs(values[i - 1]))) << i;
    }
    shell->FlushParameterChanges();
    shell->Reset();
    std::vector<float> in(3000);
    for (size_t n = 0; n < in.size(); ++n) in[n] = 0.7f * std::sin(0.05f * float(n));
    std::vector<float> out(in.size());
    float* ins[] = {in.data()};
    float* outs[] = {out.data()};
    TBufferList list{0, static_cast<int32_t>(in.size()), ins, outs};
    shell->Process(list);
    const auto expected = Model(s, in);
    for (size_t n = 0; n < out.size(); ++n) ASSERT_NEAR(out[n], expected[n], 2e-4 * (1 + std::fabs(expected[n]))) << n;
}

TEST_F(ClipDriveShellTest, SettingRoundTripAndDamagedSettingRefused) {
    auto shell = Start(2);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(CClipDriveShell::kDrive, 31.0f);
    shell->SetParameter(CClipDriveShell::kSymmetry, -40.0f);
    shell->SetParameter(CClipDriveShell::kOutputGain, -12.0f);
    const auto setting = Export(*shell);
    EXPECT_EQ(setting.size(), 24u + 4u * 11u);
    auto other = Start(1);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()) - 4, 0));
    auto wrongId = setting;
    wrongId[23] ^= 1;  // the plug-in ID's low byte
    EXPECT_FALSE(other->ImportSetting(wrongId.data(), static_cast<long>(wrongId.size()), 0));
    float drive = 0;
    other->GetParameter(CClipDriveShell::kDrive, &drive);
    EXPECT_EQ(drive, 6.0f);  // a refused setting changes nothing
    ASSERT_TRUE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()), 0));
    EXPECT_EQ(Export(*other), setting);
}

TEST_F(ClipDriveShellTest, FailedInitLeavesProcessAndResetInert) {
    // Without a channel configuration the stage cannot be made: Init fails
    // and the shell neither processes nor resets anything.
    std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByID(CClipDriveShell::kPlugInId));
    ASSERT_NE(shell, nullptr);
    shell->SetSampleRate(kRate);
    shell->SetHost(&host);
    EXPECT_NE(shell->Init(), 0);
    EXPECT_EQ(static_cast<CClipDriveShell*>(shell.get())->GetDSP(), nullptr);
    std::vector<float> in(64, 0.5f), out(64, 7.0f);
    float* ins[] = {in.data()};
    float* outs[] = {out.data()};
    TBufferList list{0, 64, ins, outs};
    shell->Process(list);
    shell->Reset();
    EXPECT_EQ(out, std::vector<float>(64, 7.0f));
}

}  // namespace

namespace {

TEST(ClipDriveDSPTest, StereoRunsEachChannelAsAloneBitForBit) {
    std::vector<float> left(4000), right(4000);
    for (size_t n = 0; n < left.size(); ++n) {
        left[n] = 0.8f * std::sin(0.031f * float(n));
        right[n] = 0.5f * std::sin(0.007f * float(n)) - 0.2f;
    }
    const Settings s{.drive = 30, .symmetry = 60, .mix = 60, .shelfGain = 8};
    CClipDriveDSP stereo(kRate, 2, 0);
    Apply(stereo, s);
    std::vector<float> outL(left.size()), outR(right.size());
    float* ins[] = {left.data(), right.data()};
    float* outs[] = {outL.data(), outR.data()};
    TBufferList list{0, static_cast<int32_t>(left.size()), ins, outs};
    stereo.ProcessBlock(list);
    for (const auto& [input, output] : {std::pair{&left, &outL}, std::pair{&right, &outR}}) {
        CClipDriveDSP mono(kRate, 1, 0);
        Apply(mono, s);
        EXPECT_EQ(RunClip(mono, *input), *output);
    }
}

}  // namespace
