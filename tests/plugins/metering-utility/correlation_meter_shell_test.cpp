// Bindoral as the host drives it: identity, the one stereo configuration,
// no parameters, pass-through, the correlation read through the shell's
// exchange, its setting round trip and refusals, and the host's reset.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/plugins/builtin_table.h"
#include "plugins/metering-utility/bar_meter_shell.h"
#include "plugins/metering-utility/correlation_meter_shell.h"
#include "plugins/metering-utility/metering_family.h"
#include "tests/plugin-framework/test_host.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr long kDsp = 0;
using R = CCorrelationDSP::Request;
using Channels = std::vector<std::vector<float>>;

long Frames(double seconds) { return static_cast<long>(seconds * kRate); }

class CorrelationMeterShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        CPlugTab::ReplaceRows({});  // the program's whole table: the family registers every row
        ASSERT_TRUE(RegisterMeteringPlugIns(&CPlugTab::RegisterFactory));
    }
    void TearDown() override { CPlugTab::ReplaceRows({}); }

    std::unique_ptr<CPlugInShell> Create(long id) {
        std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByID(id));
        if (!shell) return shell;
        shell->SetSampleRate(kRate);
        shell->SetHost(&host);
        return shell;
    }

    std::unique_ptr<CPhaseCorrelationShell> Start() {
        std::unique_ptr<CPhaseCorrelationShell> shell(
            dynamic_cast<CPhaseCorrelationShell*>(Create(CPhaseCorrelationShell::kPlugInId).release()));
        if (!shell) return shell;
        EXPECT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(2, 2)));
        EXPECT_EQ(shell->Init(), 0);
        return shell;
    }

    static std::vector<unsigned char> Export(CPlugInShell& shell) {
        std::vector<unsigned char> record(static_cast<size_t>(shell.ExportSetting(nullptr)));
        shell.ExportSetting(record.data());
        return record;
    }

    // Runs the two channels through in host blocks of `block` frames.
    static Channels Play(CPlugInShell& shell, const Channels& ins, long block = 1024) {
        Channels outs(2, std::vector<float>(ins[0].size(), 9.0f));
        for (size_t at = 0; at < ins[0].size(); at += block) {
            const long n = static_cast<long>(std::min<size_t>(block, ins[0].size() - at));
            std::vector<float*> in = {const_cast<float*>(ins[0].data()) + at, const_cast<float*>(ins[1].data()) + at};
            std::vector<float*> out = {outs[0].data() + at, outs[1].data() + at};
            TBufferList list{static_cast<int32_t>(at), static_cast<int32_t>(n), in.data(), out.data()};
            shell.Process(list);
        }
        return outs;
    }

    static std::vector<float> Sine(long frames, float gain) {
        std::vector<float> out(frames);
        for (long i = 0; i < frames; ++i) out[i] = gain * static_cast<float>(std::sin(2.0 * M_PI * 441.0 * i / kRate));
        return out;
    }

    CTestHost host;
};

TEST_F(CorrelationMeterShellTest, IdentityConfigurationAndNoParameters) {
    auto shell = Start();
    ASSERT_NE(shell, nullptr);
    EXPECT_STREQ(shell->GetLongName(), "Bindoral");
    EXPECT_STREQ(shell->GetShortName(), "Bindor");
    EXPECT_STREQ(shell->GetCategory(), "Metering");
    EXPECT_TRUE(shell->HasOwnEditorFlag());
    EXPECT_EQ(shell->GetControllerCount(), 1);  // the empty slot 0 alone
    for (long index : {0L, 1L, 2L}) EXPECT_EQ(shell->GetController(index), nullptr) << index;
    EXPECT_EQ(shell->GetPerformance(), 1.0f);
    EXPECT_EQ(shell->GetDelaySamples(), 0);
    EXPECT_EQ(shell->GetEditorSize().width, 373);
    EXPECT_EQ(shell->GetEditorSize().height, 62);
    // One configuration: stereo in and out; mono and 5.1 are not offered.
    ASSERT_EQ(shell->GetConfigurationCount(), 1);
    EXPECT_EQ(shell->GetConfigurations()[0]->identifier, 10);
    EXPECT_LT(shell->FindConfiguration(1, 1), 0);
    EXPECT_LT(shell->FindConfiguration(6, 6), 0);
    // The DSP runs its one pair on channels 0 and 1 with a 2 s hold and a 1.5 s fall.
    const CCorrelationDSP& dsp = *shell->GetCorrelationDSP();
    EXPECT_EQ(dsp.GetPairCount(), 1);
    EXPECT_EQ(dsp.LeftMember(0), 0);
    EXPECT_EQ(dsp.RightMember(0), 1);
    EXPECT_EQ(dsp.Analyser(0)->HoldSamples(), 88200);
    EXPECT_NEAR(dsp.Analyser(0)->FallCoefficient(), 1.0 - std::pow(10.0, -1000.0 / (1500.0 * kRate)), 1e-9);
    EXPECT_FLOAT_EQ(dsp.Analyser(0)->IntegrationTime(), 1500.0f);
}

TEST_F(CorrelationMeterShellTest, InitRefusesAnythingButStereo) {
    for (auto [in, out] : {std::pair{1L, 1L}, {6L, 6L}, {2L, 1L}}) {
        auto shell = Create(CPhaseCorrelationShell::kPlugInId);
        ASSERT_NE(shell, nullptr);
        // Whether the channel request itself is refused or Init is, no DSP comes to life.
        shell->SetChannels(in, out);
        if (shell->GetInputChannels(0) == 2 && shell->GetOutputChannels(0) == 2) continue;
        EXPECT_EQ(shell->Init(), -1001) << in << " " << out;
        EXPECT_EQ(dynamic_cast<CPhaseCorrelationShell&>(*shell).GetCorrelationDSP(), nullptr);
        // A refused plug-in processes and resets without harm.
        std::vector<float> a(64, 0.5f), b(64, 0.5f);
        std::vector<float*> io = {a.data(), b.data()};
        TBufferList list{0, 64, io.data(), io.data()};
        shell->Process(list);
        shell->Reset();
    }
}

TEST_F(CorrelationMeterShellTest, PassesAudioAndReadsTheCorrelation) {
    struct Case {
        const char* what;
        float rightGain;
        float correlation;
    };
    for (const Case& c : {Case{"mono material", 0.5f, 1.0f}, Case{"left inverted", -0.5f, -1.0f}}) {
        auto shell = Start();
        ASSERT_NE(shell, nullptr);
        const std::vector<float> left = Sine(Frames(2.0), 0.5f);
        const Channels ins = {left, Sine(Frames(2.0), c.rightGain)};
        const Channels outs = Play(*shell, ins);
        EXPECT_EQ(outs, ins) << c.what;
        EXPECT_TRUE(shell->GetExchangeBool(R::kNewData, 0, kDsp));
        EXPECT_NEAR(shell->GetExchangeFloat(R::kCorrelation, 0, kDsp), c.correlation, 1e-3) << c.what;
        // Exchange object 2 is the same DSP; a pair out of range reads 0.
        EXPECT_EQ(shell->GetExchangeFloat(R::kCorrelation, 0, 2), shell->GetExchangeFloat(R::kCorrelation, 0, kDsp));
        EXPECT_EQ(shell->GetExchangeFloat(R::kCorrelation, 1, kDsp), 0.0f);
        EXPECT_EQ(shell->GetExchangeData(R::kCorrelation, 16, 0, kDsp, false), nullptr);
    }
}

TEST_F(CorrelationMeterShellTest, TheHostsResetClearsTheLatchedValue) {
    auto shell = Start();
    ASSERT_NE(shell, nullptr);
    const std::vector<float> left = Sine(Frames(0.5), 0.5f);
    Play(*shell, {left, Sine(Frames(0.5), -0.5f)});
    ASSERT_LT(shell->GetExchangeFloat(R::kLowestLatched, 0, kDsp), -0.5f);
    shell->Reset();
    EXPECT_EQ(shell->GetExchangeFloat(R::kLowestLatched, 0, kDsp), 0.0f);
    EXPECT_EQ(shell->GetExchangeFloat(R::kCorrelation, 0, kDsp), 0.0f);
}

TEST_F(CorrelationMeterShellTest, SettingRoundTripAndForeignSettingsRefused) {
    auto shell = Start();
    ASSERT_NE(shell, nullptr);
    const std::vector<unsigned char> setting = Export(*shell);
    // The standard record with a count of 1: the reserved slot's value, written as 0.
    ASSERT_EQ(setting.size(), 28u);
    float single;
    std::memcpy(&single, setting.data() + 24, sizeof single);
    EXPECT_EQ(single, 0.0f);
    auto other = Start();
    ASSERT_NE(other, nullptr);
    for (long cut : {1L, 4L, 27L}) EXPECT_FALSE(other->ImportSetting(setting.data(), 28 - cut, 0)) << cut;
    EXPECT_FALSE(other->ImportSetting(nullptr, 28, 0));
    EXPECT_TRUE(other->ImportSetting(setting.data(), 28, 0));
    EXPECT_EQ(Export(*other), setting);
    // The level meter's setting is not Bindoral's.
    auto meter = Create(CBarMeterShell::kPlugInId);
    ASSERT_NE(meter, nullptr);
    ASSERT_TRUE(meter->SelectConfiguration(meter->FindConfiguration(2, 2)));
    ASSERT_EQ(meter->Init(), 0);
    const std::vector<unsigned char> foreign = Export(*meter);
    EXPECT_FALSE(other->ImportSetting(foreign.data(), static_cast<long>(foreign.size()), 0));
}

}  // namespace
