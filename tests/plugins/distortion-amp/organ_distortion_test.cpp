// Krazzel II: the saturation curve against its pieces, the type table and
// the make-up gain against a calculation here, the small-signal gain the
// make-up gain promises, the tone shelves cancelling, and the shell as the
// host drives it (channels, performance, settings).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "dsp/organ_distortion_module.h"
#include "engine/plugins/builtin_table.h"
#include "plugin-framework/proc_data.h"
#include "plugins/distortion-amp/distortion_amp_family.h"
#include "plugins/distortion-amp/organ_distortion_dsp.h"
#include "plugins/distortion-amp/organ_distortion_shell.h"
#include "tests/plugin-framework/test_host.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr double kPi = 3.14159265358979323846;

double Quadratic(double x) { return (-6.152 * x + 3.9375) * x; }
double Polynomial(double x) {
    const double v = x + 1.03084;
    return 0.75 * (std::pow(v, 12) + 0.333332985639572 * v) - 1;
}
double Reference(double x) {
    if (x > 0.320018) return 0.630035;
    if (x < -1.7548) return -1.165451;
    return x > -0.08862 ? Quadratic(x) : Polynomial(x);
}

std::vector<float> Sine(int n, double amplitude, double hz) {
    std::vector<float> x(n);
    for (int i = 0; i < n; ++i) x[i] = float(amplitude * std::sin(2 * kPi * hz * i / kRate));
    return x;
}

double PeakToPeak(const std::vector<float>& x, size_t from) {
    const auto [lo, hi] = std::minmax_element(x.begin() + long(from), x.end());
    return double(*hi) - double(*lo);
}

// One chain on its own context, run in blocks of 512.
class Chain {
public:
    Chain() : context_(512), module_((context_.SetSampleRate(kRate), &context_)) { module_.Init(); }
    COrganDistortionModule& operator*() { return module_; }
    COrganDistortionModule* operator->() { return &module_; }
    std::vector<float> Run(std::vector<float> x) {
        for (size_t at = 0; at < x.size(); at += 512) {
            const long n = long(std::min<size_t>(512, x.size() - at));
            context_.BeginBlock(n, 0);
            module_.SetInput(0, x.data() + at);
            module_.SetOutput(0, x.data() + at);
            module_.Process();
        }
        return x;
    }

private:
    CProcData context_;
    COrganDistortionModule module_;
};

TEST(OrganDistortionCurveTest, PiecesMeetAndSaturateAsymmetrically) {
    // The quadratic reaches the ceiling at the corner to six places.
    EXPECT_NEAR(COrganDistortionModule::Curve(0.320018), 0.630035, 1e-6);
    EXPECT_NEAR(Quadratic(0.320018), 0.630035, 1e-5);
    EXPECT_NEAR(Polynomial(-0.08862), -0.3973, 1e-4);
    EXPECT_NEAR(Quadratic(-0.08862), -0.3973, 1e-4);
    EXPECT_NEAR(Polynomial(-1.7548), -1.165451, 1e-4);
    for (double x = -3.0; x <= 3.0; x += 0.00173)
        ASSERT_NEAR(COrganDistortionModule::Curve(x), Reference(x), 1e-12) << x;
    EXPECT_EQ(COrganDistortionModule::Curve(1e30), 0.630035);
    EXPECT_EQ(COrganDistortionModule::Curve(-1e30), -1.165451);
}

TEST(OrganDistortionModuleTest, TypeTableSetsStageGainsAndMakeUp) {
    struct Case {
        long type;
        float drive;
        double gain1, gain2, bias1, bias2;
    };
    const Case cases[] = {{0, 0.0f, 0.08, 0.15, 0.165, 0.155},  {0, 1.0f, 0.30, 0.15, 0.165, 0.155},
                          {1, 1.0f, 0.30, 0.95, 0.25, 0.25},    {1, 0.0f, 0.03, 3.0, 0.25, 0.25},
                          {2, 0.0f, 0.14, 0.094, -0.055, -0.105}, {2, 0.5f, 0.14, 0.522, -0.055, -0.105},
                          {0, 3.0f, 0.30, 0.15, 0.165, 0.155}};
    for (const Case& k : cases) {
        Chain chain;
        chain->SetType(k.type);
        chain->SetDrive(k.drive);
        EXPECT_NEAR(chain->GetStageGain1(), k.gain1, 1e-6) << k.type << " " << k.drive;
        EXPECT_NEAR(chain->GetStageGain2(), k.gain2, 1e-6) << k.type << " " << k.drive;
        const double s1 = chain->GetStageGain1(), s2 = chain->GetStageGain2();
        const double b1 = float(k.bias1), b2 = float(k.bias2);
        const double o1 = float(Reference(b1)), o2 = float(Reference(b2));
        auto stages = [&](double x) { return Reference(s2 * (Reference(s1 * x + b1) - o1) + b2) - o2; };
        const double makeUp = 0.1 / (stages(0.05) - stages(-0.05));
        EXPECT_NEAR(chain->GetMakeUpTarget(), makeUp, 1e-5 * makeUp) << k.type << " " << k.drive;
    }
    // Other type numbers keep the constants they had.
    Chain chain;
    chain->SetType(2);
    chain->SetType(7);
    EXPECT_NEAR(chain->GetStageGain2(), 0.094, 1e-6);
}

TEST(OrganDistortionModuleTest, MakeUpGainGivesUnitSmallSignalSwing) {
    for (long type : {0L, 1L, 2L})
        for (float drive : {0.0f, 0.5f, 1.0f}) {
            Chain chain;
            chain->SetType(type);
            chain->SetDrive(drive);
            chain->Reset();
            // +-0.05 is the swing the make-up gain is measured with.
            const auto out = chain.Run(Sine(22050, 0.05, 1000.0));
            EXPECT_NEAR(PeakToPeak(out, 11025), 0.1, 0.005) << "type " << type << " drive " << drive;
        }
}

TEST(OrganDistortionModuleTest, OutputGainScalesTheWetPathByItsFactor) {
    // The same chain with the output stage at 0 dB and at -12 dB: every
    // output sample differs by 10^(-12/20), the wet path being all there is
    // at the default mix.
    Chain unit, lowered;
    for (Chain* chain : {&unit, &lowered}) {
        (*chain)->SetType(COrganDistortionModule::kBity);
        (*chain)->SetDrive(0.7f);
    }
    unit->SetOutputGain(0.0f);
    lowered->SetOutputGain(-12.0f);
    EXPECT_FLOAT_EQ(unit->GetMakeUpTarget(), 1.0f);
    EXPECT_NEAR(lowered->GetMakeUpTarget(), std::pow(10.0, -0.6), 1e-6);
    unit->Reset();
    lowered->Reset();
    const auto in = Sine(4096, 0.4, 440.0);
    const auto a = unit.Run(in), b = lowered.Run(in);
    double largest = 0.0;
    for (size_t i = 0; i < a.size(); ++i) {
        largest = std::max(largest, std::fabs(double(a[i])));
        ASSERT_NEAR(b[i], std::pow(10.0, -0.6) * a[i], 1e-6) << i;
    }
    EXPECT_GT(largest, 0.05) << "the wet path carries the tone";
}

TEST(OrganDistortionModuleTest, EqualSwingsSilenceTheWetPath) {
    Chain chain;
    chain->SetType(0);
    chain->SetStageGain1(-2.0f);  // negative gains become 0
    EXPECT_EQ(chain->GetStageGain1(), 0.0f);
    EXPECT_EQ(chain->GetMakeUpTarget(), 0.0f);
    chain->Reset();
    // Only the smoother's denormal guard is left, hundreds of dB down.
    for (float y : chain.Run(Sine(2048, 0.5, 440.0))) ASSERT_LT(std::fabs(y), 1e-9f);
}

TEST(OrganDistortionModuleTest, ToneShelvesCancelForSmallSignals) {
    const auto in = Sine(22050, 0.01, 8000.0);
    Chain flat, bright, dark;
    bright->SetTone(6.0f);
    dark->SetTone(-10.0f);
    for (Chain* chain : {&flat, &bright, &dark}) {
        (*chain)->SetType(0);
        (*chain)->Reset();
    }
    const double reference = PeakToPeak(flat.Run(in), 11025);
    EXPECT_NEAR(PeakToPeak(bright.Run(in), 11025) / reference, 1.0, 0.03);
    EXPECT_NEAR(PeakToPeak(dark.Run(in), 11025) / reference, 1.0, 0.03);
    // Driven hard, the lifted treble distorts differently: the shelves act.
    const auto loud = Sine(8192, 0.8, 5000.0);
    const auto a = flat.Run(loud), b = bright.Run(loud);
    double largest = 0;
    for (size_t i = 4096; i < a.size(); ++i) largest = std::max(largest, std::fabs(double(a[i]) - b[i]));
    EXPECT_GT(largest, 0.01);
}

TEST(OrganDistortionModuleTest, PreGainAndDriveGlideWithoutSteps) {
    Chain chain;
    chain->SetType(0);
    chain->Reset();
    chain.Run(Sine(4096, 0.05, 200.0));
    chain->SetPreGain(20.0f);
    chain->SetDrive(1.0f);
    const auto out = chain.Run(Sine(4096, 0.05, 200.0));
    for (size_t i = 1; i < out.size(); ++i) ASSERT_LT(std::fabs(out[i] - out[i - 1]), 0.05) << i;
    EXPECT_NEAR(chain->GetPreGainFactor(), 10.0f, 1e-5);
}

// ---- The shell ----

class OrganDistortionShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The program's own rows: the family registers all of its plug-ins at once.
        CPlugTab::ReplaceRows({});
        ASSERT_TRUE(RegisterDistortionAmpPlugIns(&CPlugTab::RegisterFactory));
    }
    void TearDown() override { CPlugTab::ReplaceRows({}); }
    std::unique_ptr<CPlugInShell> Start(long channels) {
        std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByID(COrganDistortionShell::kPlugInId));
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
    static std::vector<std::vector<float>> Process(CPlugInShell& shell, std::vector<std::vector<float>> in) {
        std::vector<std::vector<float>> out(in.size(), std::vector<float>(in[0].size()));
        std::vector<float*> ins, outs;
        for (auto& v : in) ins.push_back(v.data());
        for (auto& v : out) outs.push_back(v.data());
        TBufferList list{0, static_cast<int32_t>(in[0].size()), ins.data(), outs.data()};
        shell.Process(list);
        return out;
    }
    CTestHost host;
};

TEST_F(OrganDistortionShellTest, IdentityControllersAndDefaults) {
    auto shell = Start(2);
    ASSERT_NE(shell, nullptr);
    EXPECT_STREQ(shell->GetLongName(), "Krazzel II");
    EXPECT_STREQ(shell->GetShortName(), "Krzl II");
    EXPECT_STREQ(shell->GetCategory(), "Distortion");
    EXPECT_EQ(shell->GetPlugInID(), 228);
    ASSERT_EQ(shell->GetControllerCount(), 5);
    struct Row {
        const char* name;
        long steps;
        float low, high;
    };
    const Row rows[] = {{"Pre Gain", 60, -10, 20}, {"Drive", 100, 0, 1}, {"Tone", 80, -10, 10}, {"Dist Type", 2, 0, 2}};
    for (long i = 1; i <= 4; ++i) {
        char name[64] = {};
        shell->GetParameterName(i, name, sizeof name);
        EXPECT_STREQ(name, rows[i - 1].name);
        EXPECT_EQ(shell->GetParameterMaxStep(i), rows[i - 1].steps) << i;
        float low = -1, high = -1, value = -1;
        shell->ParameterStepToValue(i, 0, &low);
        shell->ParameterStepToValue(i, rows[i - 1].steps, &high);
        shell->GetParameter(i, &value);
        EXPECT_NEAR(low, rows[i - 1].low, 1e-5) << i;
        EXPECT_NEAR(high, rows[i - 1].high, 1e-5) << i;
        EXPECT_EQ(value, 0.0f) << i;
    }
    const char* types[] = {"Growl", "Bity", "Nasty"};
    for (long step = 0; step < 3; ++step) {
        char text[32] = {};
        shell->GetParameterStepText(COrganDistortionShell::kDistType, text, sizeof text, step);
        EXPECT_STREQ(text, types[step]);
    }
    auto* dsp = static_cast<COrganDistortionShell*>(shell.get())->GetOrganDistortion();
    ASSERT_NE(dsp, nullptr);
    EXPECT_NEAR(dsp->Left().GetStageGain1(), 0.08, 1e-6);
    EXPECT_NEAR(dsp->Right().GetStageGain2(), 0.15, 1e-6);
}

long RecordReason(void* userData, float, unsigned long reason) {
    static_cast<std::vector<unsigned long>*>(userData)->push_back(reason);
    return 0;
}

TEST_F(OrganDistortionShellTest, PerformanceRisesForStereoHeavierTypes) {
    auto stereo = Start(2), mono = Start(1);
    ASSERT_NE(stereo, nullptr);
    ASSERT_NE(mono, nullptr);
    std::vector<unsigned long> reasons;
    stereo->SetPerformanceCallback(&RecordReason, &reasons);
    EXPECT_EQ(stereo->GetPerformance(), 2.0f);
    stereo->SetParameter(COrganDistortionShell::kDistType, 1.0f);
    EXPECT_EQ(stereo->GetPerformance(), 3.0f);
    EXPECT_NE(std::find(reasons.begin(), reasons.end(), 8ul), reasons.end());
    stereo->SetParameter(COrganDistortionShell::kDistType, 0.0f);
    EXPECT_EQ(stereo->GetPerformance(), 2.0f);
    mono->SetParameter(COrganDistortionShell::kDistType, 2.0f);
    EXPECT_EQ(mono->GetPerformance(), 2.0f);
}

TEST_F(OrganDistortionShellTest, EachChannelRunsItsOwnChain) {
    auto stereo = Start(2), mono = Start(1);
    ASSERT_NE(stereo, nullptr);
    ASSERT_NE(mono, nullptr);
    for (CPlugInShell* shell : {stereo.get(), mono.get()}) {
        shell->SetParameter(COrganDistortionShell::kPreGain, 8.0f);
        shell->SetParameter(COrganDistortionShell::kDrive, 0.7f);
        shell->SetParameter(COrganDistortionShell::kTone, 4.0f);
        shell->SetParameter(COrganDistortionShell::kDistType, 2.0f);
        shell->Reset();
    }
    const auto left = Sine(3000, 0.6, 300.0), right = Sine(3000, 0.2, 2500.0);
    const auto both = Process(*stereo, {left, right});
    EXPECT_EQ(both[0], Process(*mono, {left})[0]);
    mono->Reset();
    EXPECT_EQ(both[1], Process(*mono, {right})[0]);
    // The type change reached both chains.
    auto* dsp = static_cast<COrganDistortionShell*>(stereo.get())->GetOrganDistortion();
    EXPECT_NEAR(dsp->Right().GetBias2(), -0.105, 1e-6);
}

TEST_F(OrganDistortionShellTest, SettingRoundTripAndTruncatedSettingRefused) {
    auto shell = Start(2);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(COrganDistortionShell::kPreGain, 5.0f);
    shell->SetParameter(COrganDistortionShell::kDrive, 0.4f);
    shell->SetParameter(COrganDistortionShell::kTone, -3.0f);
    shell->SetParameter(COrganDistortionShell::kDistType, 1.0f);
    const auto setting = Export(*shell);
    auto other = Start(1);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()) - 4, 0));
    float type = -1;
    other->GetParameter(COrganDistortionShell::kDistType, &type);
    EXPECT_EQ(type, 0.0f);
    ASSERT_TRUE(other->ImportSetting(setting.data(), static_cast<long>(setting.size()), 0));
    EXPECT_EQ(Export(*other), setting);
    other->Reset();
    auto* dsp = static_cast<COrganDistortionShell*>(other.get())->GetOrganDistortion();
    EXPECT_NEAR(dsp->Left().GetStageGain1(), 0.03 + 0.4 * 0.27, 1e-6);
}

}  // namespace
