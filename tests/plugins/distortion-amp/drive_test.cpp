// The overdrive Brutzel and the distortion Krazzel: the saturation curves
// on DC against their formulas through the tone filter's unit DC gain,
// clamping, parameter glides, hostile input, and the shells as the host
// drives them (registration, controllers, settings).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "dsp/fuzz_distortion.h"
#include "engine/plugins/builtin_table.h"
#include "plugin-framework/controller.h"
#include "plugins/distortion-amp/distortion_amp_family.h"
#include "plugins/distortion-amp/drive_shell.h"
#include "plugins/distortion-amp/overdrive_dsp.h"
#include "tests/plugin-framework/test_host.h"

namespace {

constexpr float kRate = 44100.0f;

double Overdrive(double x) { return x > 1 ? 1 : x < -1 ? -1 : 1.5 * x - 0.5 * x * x * x; }
double Distortion(double x) { return x < -1 ? -1 : std::min(1.0, (x + 1) * (x + 1) - 1); }
double FromDb(double db) { return std::pow(10.0, db / 20.0); }

template <typename Stage>
std::vector<float> RunStage(Stage& stage, std::vector<float> samples) {
    float* io[] = {samples.data()};
    TBufferList list{0, static_cast<int32_t>(samples.size()), io, io};
    stage.ProcessBlock(list);
    return samples;
}

// DC through a stage started at its targets: the tone filter passes DC at
// unit gain, so the output settles at the curve's value times the output gain.
template <typename Stage>
void ExpectCurveOnDc(double (*curve)(double), float driveDb, float toneHz, float outputDb) {
    for (double x : {-2.0, -1.0, -0.6, -0.25, 0.0, 0.2, 0.35, 0.5, 0.8, 1.0, 2.0}) {
        Stage stage(kRate, 1);
        stage.SetParameters(driveDb, toneHz, outputDb);
        stage.Reset();
        const auto out = RunStage(stage, std::vector<float>(8192, float(x)));
        const double expected = curve(FromDb(driveDb) * x) * FromDb(outputDb);
        EXPECT_NEAR(out.back(), expected, 2e-5 + 1e-5 * std::fabs(expected))
            << "x " << x << " drive " << driveDb << " tone " << toneHz << " output " << outputDb;
    }
}

TEST(DriveCurvesTest, OverdriveFollowsTheSoftCubicOnDc) {
    ExpectCurveOnDc<COverdriveDSP>(Overdrive, 0.0f, 20000.0f, 0.0f);
    ExpectCurveOnDc<COverdriveDSP>(Overdrive, 6.0f, 1000.0f, -6.0f);
    ExpectCurveOnDc<COverdriveDSP>(Overdrive, 24.0f, 200.0f, 12.0f);
}

TEST(DriveCurvesTest, DistortionFollowsTheAsymmetricQuadraticOnDc) {
    ExpectCurveOnDc<CFuzzDistortion>(Distortion, 0.0f, 20000.0f, 0.0f);
    ExpectCurveOnDc<CFuzzDistortion>(Distortion, 6.0f, 1000.0f, -6.0f);
    // Saturated at 1 above sqrt(2) - 1 and at -1 below -1.
    EXPECT_EQ(Distortion(0.4143), 1.0);
    EXPECT_LT(Distortion(0.4141), 1.0);
}

TEST(DriveCurvesTest, ToneIsTheBilinearFirstOrderLowPass) {
    // An impulse through the overdrive at a small drive, where the cubic is
    // nearly linear (1.5 x): the response is g (1 + z^-1) / (1 + (2g - 1) z^-1).
    COverdriveDSP stage(kRate, 1);
    stage.SetParameters(-20.0f, 1000.0f, 0.0f);
    stage.Reset();
    std::vector<float> impulse(64, 0.0f);
    impulse[0] = 0.01f;
    const auto out = RunStage(stage, impulse);
    const double a = double(float(1000.0 * 3.14159265359 / kRate));
    const double g = std::tan(a) / (1 + std::tan(a));
    const double x = 1.5 * 0.1 * 0.01 - 0.5 * std::pow(0.1 * 0.01, 3);
    double s = 0;
    for (int n = 0; n < 64; ++n) {
        const double t = (n == 0 ? x : 0.0) - (2 * g - 1) * s;
        EXPECT_NEAR(out[n], (s + t) * g, 1e-7) << n;
        s = t;
    }
}

TEST(DriveCurvesTest, OutOfRangeParametersAreClampedAndReported) {
    struct Case {
        float drive, tone, output;
        long code;
        double driveGain, toneHz, outputGain;
    };
    const Case cases[] = {{6.0f, 1000.0f, 0.0f, 0, FromDb(6), 1000.0, 1.0},
                          {150.0f, 10.0f, -200.0f, 1005, FromDb(100), 20.0, FromDb(-100)},
                          {-30.0f, 30000.0f, 50.0f, 1005, FromDb(-20), 20000.0, FromDb(40)},
                          {std::nanf(""), 1000.0f, 0.0f, 1005, FromDb(-20), 1000.0, 1.0}};
    for (const Case& c : cases) {
        COverdriveDSP overdrive(kRate, 1);
        CFuzzDistortion fuzz(kRate, 1);
        EXPECT_EQ(overdrive.SetParameters(c.drive, c.tone, c.output), c.code);
        EXPECT_EQ(long(fuzz.SetParameters(c.drive, c.tone, c.output)), c.code);
        const double a = double(float(c.toneHz * 3.14159265359 / kRate));
        const double g = std::tan(a) / (1 + std::tan(a));
        EXPECT_NEAR(overdrive.GetDriveGain(), c.driveGain, 1e-5 * c.driveGain);
        EXPECT_NEAR(overdrive.GetOutputGain(), c.outputGain, 1e-5 * c.outputGain);
        EXPECT_NEAR(overdrive.GetToneCoefficient(), g, 1e-6);
    }
    // At a low rate the tone stays below half the rate, where the filter is stable.
    COverdriveDSP slow(8000.0f, 1);
    EXPECT_EQ(slow.SetParameters(0.0f, 20000.0f, 0.0f), 1005);
    EXPECT_LT(slow.GetToneCoefficient(), 1.0f);
}

TEST(DriveCurvesTest, ParameterChangesGlideAThousandthPerSample) {
    COverdriveDSP stage(kRate, 1);
    stage.SetParameters(0.0f, 20000.0f, 0.0f);
    stage.Reset();
    RunStage(stage, std::vector<float>(4096, 0.5f));
    stage.SetParameters(0.0f, 20000.0f, -20.0f);
    const auto out = RunStage(stage, std::vector<float>(3000, 0.5f));
    const double level = Overdrive(0.5);
    // o_n = target + (start - target) 0.999^n, the filter settled on DC.
    for (int n : {0, 100, 999, 2999}) {
        const double o = 0.1 + 0.9 * std::pow(0.999, n + 1);
        EXPECT_NEAR(out[n], level * o, 2e-3) << n;
    }
    for (size_t n = 1; n < out.size(); ++n) ASSERT_LT(std::fabs(out[n] - out[n - 1]), 1e-3) << n;
}

TEST(DriveCurvesTest, HostileInputStaysFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    std::vector<float> input = {nan, inf, -inf, 1e30f, -1e30f, 1e-40f, 0.0f};
    for (int i = 0; i < 4096; ++i) input.push_back((i / 32) % 2 ? 1.0f : -1.0f);
    input.resize(input.size() + 44100, 0.0f);  // a long silence: no denormals
    COverdriveDSP overdrive(kRate, 1);
    overdrive.SetParameters(24.0f, 20000.0f, 20.0f);
    overdrive.Reset();
    CFuzzDistortion fuzz(kRate, 1);
    fuzz.SetParameters(50.0f, 20000.0f, 20.0f);
    fuzz.Reset();
    const std::vector<std::vector<float>> outs = {RunStage(overdrive, input), RunStage(fuzz, input)};
    // The curves stay within +-1; the tone filter can overshoot by at most
    // the sum of its impulse response's magnitudes.
    const double a = double(float(20000.0 * 3.14159265359 / kRate));
    const double g = std::tan(a) / (1 + std::tan(a));
    double state = 0, l1 = 0;
    for (int n = 0; n < 2000; ++n) {
        const double t = (n == 0 ? 1.0 : 0.0) - (2 * g - 1) * state;
        l1 += std::fabs((state + t) * g);
        state = t;
    }
    const double bound = FromDb(20) * l1 * 1.001;
    for (const auto& out : outs)
        for (float y : out) {
            ASSERT_TRUE(std::isfinite(y));
            ASSERT_TRUE(y == 0.0f || std::fabs(y) >= std::numeric_limits<float>::min());
            ASSERT_LE(std::fabs(y), bound);
        }
}

// The stage's recurrence written out sample by sample, as defined: every
// smoothed value glides a thousandth of the way to its target each sample,
// the wet share towards 1. The stage takes shortcuts once the glides have
// come to rest; its output must not change by more than float rounding.
template <typename Stage>
class ReferenceStage {
public:
    explicit ReferenceStage(long channels) : channels_(static_cast<size_t>(channels)) {}

    // Starts every channel at the stage's targets, as its Reset does.
    void Reset(const Stage& stage) {
        for (Channel& c : channels_) c = Channel{0.0f, stage.GetToneCoefficient(), stage.GetDriveGain(),
                                                  stage.GetOutputGain(), 1.0f};
    }

    float Step(const Stage& stage, size_t channel, float in) {
        Channel& s = channels_[channel];
        auto glide = [](float& value, float target) { value += (target - value + 1e-10f) * 0.001f; };
        glide(s.drive, stage.GetDriveGain());
        glide(s.coefficient, stage.GetToneCoefficient());
        glide(s.output, stage.GetOutputGain());
        const float x = (std::isfinite(in) ? in : 0.0f) + 1e-10f;
        const float w = Stage::Shape(s.drive * x) - (2.0f * s.coefficient - 1.0f) * s.previous + 1e-10f;
        const float y = (1.0f - s.mix) * x + (s.previous + w) * s.coefficient * s.output * s.mix;
        s.previous = w;
        glide(s.mix, 1.0f);
        return y;
    }

private:
    struct Channel {
        float previous, coefficient, drive, output, mix;
    };
    std::vector<Channel> channels_;
};

// Two and three channels (a pair and a lone one), in place, in odd-sized
// blocks, through a reset, a parameter change that glides and settles
// again, and non-finite samples.
template <typename Stage>
void ExpectStageMatchesReference(long channels) {
    Stage stage(kRate, channels);
    ReferenceStage<Stage> reference(channels);
    stage.SetParameters(18.0f, 2500.0f, -3.0f);
    stage.Reset();
    reference.Reset(stage);
    uint32_t noise = 12345;
    auto next = [&noise] {
        noise = noise * 1664525u + 1013904223u;
        return float(int32_t(noise)) / 2147483648.0f;
    };
    const long block = 389;
    std::vector<std::vector<float>> buffers(static_cast<size_t>(channels), std::vector<float>(block));
    std::vector<float*> pointers;
    for (auto& b : buffers) pointers.push_back(b.data());
    for (int b = 0; b < 60; ++b) {
        if (b == 10) stage.SetParameters(6.0f, 8000.0f, 4.0f);  // ~16 blocks of glide, then rest
        std::vector<std::vector<float>> expected = buffers;
        for (size_t c = 0; c < buffers.size(); ++c)
            for (long i = 0; i < block; ++i) {
                float v = 0.9f * next() * (c == 1 ? 0.5f : 1.0f);
                if (b == 30 && i == 7) v = c == 0 ? std::nanf("") : std::numeric_limits<float>::infinity();
                buffers[c][size_t(i)] = v;
                expected[c][size_t(i)] = reference.Step(stage, c, v);
            }
        TBufferList list{0, static_cast<int32_t>(block), pointers.data(), pointers.data()};
        stage.ProcessBlock(list);
        for (size_t c = 0; c < buffers.size(); ++c)
            for (long i = 0; i < block; ++i) {
                const float want = expected[c][size_t(i)];
                ASSERT_NEAR(buffers[c][size_t(i)], want, 1e-6f * std::max(1.0f, std::fabs(want)))
                    << "channels " << channels << " block " << b << " channel " << c << " frame " << i;
            }
    }
}

TEST(DriveCurvesTest, StagesMatchTheSampleBySampleRecurrence) {
    for (long channels : {1L, 2L, 3L}) {
        ExpectStageMatchesReference<COverdriveDSP>(channels);
        ExpectStageMatchesReference<CFuzzDistortion>(channels);
    }
}

class DriveShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The program's own rows: the family registers all of its plug-ins at once.
        CPlugTab::ReplaceRows({});
        ASSERT_TRUE(RegisterDistortionAmpPlugIns(&CPlugTab::RegisterFactory));
    }
    void TearDown() override { CPlugTab::ReplaceRows({}); }
    std::unique_ptr<CPlugInShell> Start(long id, long channels) {
        std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByID(id));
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

TEST_F(DriveShellTest, IdentitiesControllersAndConfigurations) {
    struct Row {
        long id;
        const char *longName, *shortName;
        float maxDrive;
        long driveSteps;
        long editorHeight;
    };
    for (const Row& row :
         {Row{165, "Brutzel", "Brutzl", 24.0f, 96, 187}, Row{164, "Krazzel", "Krzl", 50.0f, 100, 191}}) {
        auto shell = Start(row.id, 2);
        ASSERT_NE(shell, nullptr) << row.id;
        EXPECT_STREQ(shell->GetLongName(), row.longName);
        EXPECT_STREQ(shell->GetShortName(), row.shortName);
        EXPECT_STREQ(shell->GetCategory(), "Distortion");
        // Its own editor: the catalogue's editor bit and a 270-pixel face.
        EXPECT_EQ(shell->GetInfoFlags() & 1u, 1u);
        EXPECT_EQ(shell->HasEditor(), 1);
        EXPECT_EQ(shell->GetEditorSize().width, 270);
        EXPECT_EQ(shell->GetEditorSize().height, row.editorHeight);
        EXPECT_EQ(shell->GetControllerCount(), 4);
        EXPECT_EQ(shell->GetPerformance(), 1.0f);
        EXPECT_EQ(shell->GetParameterMaxStep(CDriveShellBase::kDrive), row.driveSteps);
        float top = 0.0f;
        ASSERT_TRUE(shell->ParameterStepToValue(CDriveShellBase::kDrive, row.driveSteps, &top));
        EXPECT_NEAR(top, row.maxDrive, 1e-4);
        const float defaults[] = {0.0f, 6.0f, 1000.0f, 0.0f};
        for (long i = 1; i < 4; ++i) EXPECT_NEAR(shell->GetParameterDefault(i), defaults[i], 1e-3 * defaults[i]) << i;
        EXPECT_GE(shell->FindConfiguration(1, 1), 0);
        EXPECT_LT(shell->FindConfiguration(1, 2), 0);
        EXPECT_LT(shell->FindConfiguration(4, 4), 0);
    }
}

TEST_F(DriveShellTest, ShellOutputEqualsTheStageOffline) {
    auto shell = Start(COverdriveShell::kPlugInId, 1);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(CDriveShellBase::kDrive, 12.0f);
    shell->SetParameter(CDriveShellBase::kOutput, -6.0f);
    shell->FlushParameterChanges();
    shell->Reset();
    std::vector<float> in(2048);
    for (size_t i = 0; i < in.size(); ++i) in[i] = 0.8f * std::sin(0.03f * float(i));
    std::vector<float> out(in.size());
    float* ins[] = {in.data()};
    float* outs[] = {out.data()};
    TBufferList list{0, static_cast<int32_t>(in.size()), ins, outs};
    shell->Process(list);
    float drive = 0, tone = 0, output = 0;
    shell->GetParameter(CDriveShellBase::kDrive, &drive);
    shell->GetParameter(CDriveShellBase::kTone, &tone);
    shell->GetParameter(CDriveShellBase::kOutput, &output);
    COverdriveDSP offline(kRate, 1);
    offline.SetParameters(drive, tone, output);
    offline.Reset();
    const auto expected = RunStage(offline, in);
    for (size_t i = 0; i < in.size(); ++i) ASSERT_NEAR(out[i], expected[i], 1e-6) << i;
}

TEST_F(DriveShellTest, SettingRoundTripAndTruncatedSettingRefused) {
    for (long id : {COverdriveShell::kPlugInId, CDistortionShell::kPlugInId}) {
        auto shell = Start(id, 2);
        ASSERT_NE(shell, nullptr);
        shell->SetParameter(CDriveShellBase::kDrive, 18.0f);
        shell->SetParameter(CDriveShellBase::kTone, 3000.0f);
        shell->SetParameter(CDriveShellBase::kOutput, -12.0f);
        const auto setting = Export(*shell);
        EXPECT_EQ(setting.size(), 24u + 4u * 4u);
        auto other = Start(id, 1);
        ASSERT_NE(other, nullptr);
        EXPECT_FALSE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()) - 4, 0));
        float drive = 0;
        other->GetParameter(CDriveShellBase::kDrive, &drive);
        EXPECT_EQ(drive, 6.0f);  // a refused setting changes nothing
        ASSERT_TRUE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()), 0));
        EXPECT_EQ(Export(*other), setting) << id;
    }
}

}  // namespace
