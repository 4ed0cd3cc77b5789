// Taktoren as the host drives it: identity and controllers, the measured
// tempo and state moved into the display controllers by the refresh, the
// quiet-time state, Reset, stereo as its mid signal, pass-through, bypass,
// the exchange requests and the setting round trip.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/plugins/builtin_table.h"
#include "plugins/metering-utility/metering_family.h"
#include "plugins/metering-utility/tempo_detect_shell.h"
#include "tests/plugin-framework/test_host.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr long kDsp = 2;
constexpr long kBlock = 512;

// The shell on a clock the test moves by hand.
class ClockedShell : public CTempoDetectShell {
public:
    int64_t nowUs = 1'000'000;

protected:
    int64_t NowMicroseconds() const override { return nowUs; }
};

class TempoDetectShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        CPlugTab::ReplaceRows({});  // the program's whole table: the family registers every row
        ASSERT_TRUE(RegisterMeteringPlugIns(&CPlugTab::RegisterFactory));
    }
    void TearDown() override { CPlugTab::ReplaceRows({}); }

    template <typename Shell>
    bool Prepare(Shell& shell, long channels) {
        shell.SetSampleRate(kRate);
        shell.SetHost(&host);
        return shell.SelectConfiguration(shell.FindConfiguration(channels, channels)) && shell.Init() == 0;
    }

    std::unique_ptr<CPlugInShell> Start(long channels) {
        std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByID(CTempoDetectShell::kPlugInId));
        if (shell && !Prepare(*shell, channels)) shell.reset();
        return shell;
    }

    // Feeds `seconds` of the generator (one value per frame, the same on
    // every channel unless `right` is given) and checks the pass-through.
    template <typename Generator>
    void Feed(CPlugInShell& shell, long channels, float seconds, Generator generator, float right = 1.0f) {
        std::vector<std::vector<float>> ins(channels, std::vector<float>(kBlock)), outs = ins;
        std::vector<float*> in, out;
        for (auto& v : ins) in.push_back(v.data());
        for (auto& v : outs) out.push_back(v.data());
        const long blocks = long(seconds * kRate) / kBlock;
        for (long b = 0; b < blocks; ++b) {
            for (long i = 0; i < kBlock; ++i) {
                ins[0][i] = generator(position + i);
                if (channels > 1) ins[1][i] = right * ins[0][i];
            }
            TBufferList list{int32_t(position), int32_t(kBlock), in.data(), out.data()};
            shell.Process(list);
            position += kBlock;
            for (long c = 0; c < channels; ++c)
                ASSERT_EQ(std::memcmp(ins[c].data(), outs[c].data(), sizeof(float) * kBlock), 0) << "block " << b;
        }
    }

    static float Value(CPlugInShell& shell, long index) {
        float value = -1.0f;
        shell.GetParameter(index, &value);
        return value;
    }

    static std::vector<unsigned char> Export(CPlugInShell& shell) {
        std::vector<unsigned char> record(static_cast<size_t>(shell.ExportSetting(nullptr)));
        shell.ExportSetting(record.data());
        return record;
    }

    CTestHost host;
    int64_t position = 0;
};

auto ClickTrain(float bpm) {
    const double period = 60.0 * kRate / bpm;
    return [=](int64_t n) { return std::fmod(double(n), period) < 16.0 ? 0.8f : 0.0f; };
}
auto Silence() {
    return [](int64_t) { return 0.0f; };
}

TEST_F(TempoDetectShellTest, IdentityControllersAndConfigurations) {
    for (long channels : {1L, 2L}) {
        auto shell = Start(channels);
        ASSERT_NE(shell, nullptr) << channels;
        EXPECT_STREQ(shell->GetLongName(), "Taktoren");
        EXPECT_STREQ(shell->GetShortName(), "Taktor");
        EXPECT_STREQ(shell->GetCategory(), "Metering");
        EXPECT_EQ(shell->GetControllerCount(), 16);
        EXPECT_EQ(shell->GetController(0), nullptr);
        EXPECT_EQ(shell->GetController(4), nullptr);
        EXPECT_EQ(shell->GetController(16), nullptr);
        EXPECT_EQ(shell->GetPerformance(), channels == 1 ? 5.0f : 6.0f);
        EXPECT_EQ(shell->GetDelaySamples(), 0);
    }
    auto shell = Start(2);
    ASSERT_NE(shell, nullptr);
    struct Case { long index; const char* name; const char* shortName; long maxStep; };
    for (Case c : {Case{1, "measured BPM", "BPM", 3200}, {2, "State", "State", 3}, {3, "Reset", "Reset", 1}}) {
        char text[64];
        shell->GetParameterName(c.index, text, sizeof text);
        EXPECT_STREQ(text, c.name);
        EXPECT_EQ(shell->GetParameterMaxStep(c.index), c.maxStep) << c.name;
        EXPECT_EQ(Value(*shell, c.index), 0.0f) << c.name;
    }
    char text[64];
    shell->GetParameterStepText(3, text, sizeof text, 0);
    EXPECT_STREQ(text, "keep");
    shell->GetParameterStepText(3, text, sizeof text, 1);
    EXPECT_STREQ(text, "reset");
    EXPECT_FALSE(shell->SelectConfiguration(shell->FindConfiguration(1, 2)));
    EXPECT_FALSE(shell->SelectConfiguration(shell->FindConfiguration(3, 3)));
}

TEST_F(TempoDetectShellTest, RefreshShowsTheTempoAndTheState) {
    struct Case { float bpm, shown; };
    for (Case c : {Case{120.0f, 120.0f}, {60.0f, 120.0f}, {200.0f, 100.0f}}) {
        ClockedShell shell;
        ASSERT_TRUE(Prepare(shell, 2));
        position = 0;
        Feed(shell, 2, 15.0f, ClickTrain(c.bpm));
        shell.RefreshDisplay();
        // The controller's grid is a tenth of a beat per minute.
        EXPECT_NEAR(Value(shell, 1), c.shown, c.shown * 0.01f + 0.05f) << c.bpm;
        EXPECT_EQ(Value(shell, 2), 2.0f) << c.bpm;
    }
}

TEST_F(TempoDetectShellTest, QuietForTwoSecondsShowsStateTwoAndKeepsTheTempo) {
    ClockedShell shell;
    ASSERT_TRUE(Prepare(shell, 1));
    Feed(shell, 1, 3.0f, ClickTrain(120.0f));
    shell.RefreshDisplay();
    // Three seconds of clicks: searching, not yet locked.
    ASSERT_NE(Value(shell, 2), 0.0f);
    const float tempo = Value(shell, 1);
    // Silence until the detector's hold has run out, on a clock that stands still.
    Feed(shell, 1, 2.5f, Silence());
    shell.RefreshDisplay();
    struct Case { int64_t laterUs; bool quiet; };
    for (Case c : {Case{1'900'000, false}, {2'100'000, true}}) {
        shell.nowUs += c.laterUs;
        shell.SetParameter(2, 1.0f);
        shell.RefreshDisplay();
        EXPECT_EQ(Value(shell, 2), c.quiet ? 2.0f : 1.0f) << c.laterUs;
        EXPECT_EQ(Value(shell, 1), tempo);
        shell.nowUs -= c.laterUs;
    }
}

TEST_F(TempoDetectShellTest, ResetRestartsTheMeasurementAndReturnsToKeep) {
    ClockedShell shell;
    ASSERT_TRUE(Prepare(shell, 2));
    Feed(shell, 2, 10.0f, ClickTrain(120.0f));
    shell.RefreshDisplay();
    ASSERT_NEAR(Value(shell, 1), 120.0f, 1.5f);
    shell.SetParameter(3, 1.0f);
    EXPECT_EQ(Value(shell, 3), 0.0f);
    Feed(shell, 2, float(kBlock) / kRate, Silence());
    shell.RefreshDisplay();
    EXPECT_EQ(Value(shell, 1), 0.0f);
    EXPECT_EQ(Value(shell, 2), 0.0f);
}

TEST_F(TempoDetectShellTest, StereoIsMeasuredAsItsMid) {
    // Left and right cancel: nothing to measure; equal: the tempo.
    for (float right : {-1.0f, 1.0f}) {
        ClockedShell shell;
        ASSERT_TRUE(Prepare(shell, 2));
        position = 0;
        Feed(shell, 2, 8.0f, ClickTrain(120.0f), right);
        EXPECT_EQ(shell.GetTempoDSP()->Detector().GetState() != 0, right > 0.0f) << right;
    }
}

TEST_F(TempoDetectShellTest, BypassedTheDetectorDoesNotRun) {
    ClockedShell shell;
    ASSERT_TRUE(Prepare(shell, 1));
    shell.GetTempoDSP()->SetBypass(true);
    Feed(shell, 1, 1.0f, ClickTrain(120.0f));
    EXPECT_EQ(shell.GetTempoDSP()->FramesAnalysed(), 0);
    shell.GetTempoDSP()->SetBypass(false);
    Feed(shell, 1, 1.0f, ClickTrain(120.0f));
    EXPECT_GT(shell.GetTempoDSP()->FramesAnalysed(), 0);
}

TEST_F(TempoDetectShellTest, ExchangeAnswersStateAndTempoAndClearsTheirFlags) {
    auto a = Start(1);
    auto b = Start(1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    Feed(*a, 1, 10.0f, ClickTrain(120.0f));
    auto& detector = dynamic_cast<CTempoDetectShell&>(*a).GetTempoDSP()->Detector();
    EXPECT_TRUE(detector.IsTempoChanged());
    EXPECT_NEAR(a->GetExchangeFloat(CTempoDetectFX::kTempo, 0, kDsp), 120.0f, 1.5f);
    EXPECT_FALSE(detector.IsTempoChanged());
    EXPECT_EQ(a->GetExchangeLong(CTempoDetectFX::kState, 0, kDsp), 2);
    EXPECT_FALSE(detector.IsStateChanged());
    // Each object answers from its own cell: reading b does not change a's answer.
    const void* cell = a->GetExchangeData(CTempoDetectFX::kTempo, 4, 0, kDsp, false);
    float first;
    std::memcpy(&first, cell, 4);
    EXPECT_EQ(b->GetExchangeFloat(CTempoDetectFX::kTempo, 0, kDsp), 0.0f);
    float again;
    std::memcpy(&again, cell, 4);
    EXPECT_EQ(again, first);
    // Swapped: the bytes reversed.
    const void* swapped = a->GetExchangeData(CTempoDetectFX::kState, 4, 0, kDsp, true);
    unsigned char bytes[4];
    std::memcpy(bytes, swapped, 4);
    EXPECT_EQ(bytes[0] | bytes[1] | bytes[2], 0);
    EXPECT_EQ(bytes[3], 2);
    for (long request : {0L, 3L, -1L, 1000L}) EXPECT_EQ(a->GetExchangeLong(request, 0, kDsp), 0) << request;
    for (long size : {-1L, 5L, 1000L}) EXPECT_EQ(a->GetExchangeData(CTempoDetectFX::kTempo, size, 0, kDsp, false), nullptr) << size;
    for (long index : {-5L, 7L}) EXPECT_EQ(a->GetExchangeLong(CTempoDetectFX::kState, index, kDsp), 2) << index;
}

TEST_F(TempoDetectShellTest, SettingRoundTripAndDamagedSettingsRefused) {
    auto shell = Start(2);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(1, 133.5f);
    const std::vector<unsigned char> setting = Export(*shell);
    ASSERT_FALSE(setting.empty());
    auto other = Start(1);
    ASSERT_NE(other, nullptr);
    for (long cut : {0L, 4L, long(setting.size()) - 1}) {
        EXPECT_FALSE(other->ImportSetting(setting.data(), long(setting.size()) - cut - 1, 0)) << cut;
        EXPECT_EQ(Value(*other, 1), 0.0f);
    }
    EXPECT_FALSE(other->ImportSetting(nullptr, long(setting.size()), 0));
    ASSERT_TRUE(other->ImportSetting(setting.data(), long(setting.size()), 0));
    EXPECT_NEAR(Value(*other, 1), 133.5f, 0.05f);
    EXPECT_EQ(Export(*other), setting);
}

}  // namespace
