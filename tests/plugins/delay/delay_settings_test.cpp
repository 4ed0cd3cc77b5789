// Settings of the delay shells: sizes, round trips, the tape echo's coarse and
// fine split and its old short records, settings saved while synced, and
// damaged records refused without changing anything.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "plugin-framework/setting_data.h"
#include "plugins/delay/dual_delay_shell.h"
#include "plugins/delay/sample_delay_shell.h"
#include "plugins/delay/tape_echo_shell.h"
#include "tests/plugins/delay/delay_test_support.h"

namespace {

using namespace delay_test;
using T = CTapeEchoShell::Parameter;
using D = CDualDelayShell::Parameter;
using S = CSampleDelayShell::Parameter;

float Slot(const std::vector<unsigned char>& record, long index) {
    float value;
    std::memcpy(&value, record.data() + kSettingHeaderSize + 4 * index, sizeof value);
    return value;
}

// Delay time moves in 49990 steps over 0..4999.9 ms.
constexpr float kDelayStep = 4999.9f / 49990.0f;

float Get(CPlugInShell& shell, long index) {
    float value = NAN;
    shell.GetParameter(index, &value);
    return value;
}

class DelaySettingsTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterFamily(); }
    void TearDown() override { CPlugTab::ReplaceRows({}); }
    CTestHost host, otherHost;
};

TEST_F(DelaySettingsTest, RecordSizesFollowTheParameterCounts) {
    // 24-byte header and one float per parameter slot, slot 0 included.
    EXPECT_EQ(Export(*Start<CTapeEchoShell>(host, 2, 2)).size(), 24u + 4 * 24);
    EXPECT_EQ(Export(*Start<CDualDelayShell>(host, 2, 2)).size(), 24u + 4 * 23);
    EXPECT_EQ(Export(*Start<CSampleDelayShell>(host, 2, 2)).size(), 24u + 4 * 4);
    const auto record = Export(*Start<CTapeEchoShell>(host, 2, 2));
    const TSettingHeader header = ReadSettingHeader(record.data());
    EXPECT_EQ(header.plugInId, 147);
    EXPECT_EQ(header.count, 24);
    EXPECT_EQ(header.makerCode, kSettingMakerCode);
    EXPECT_EQ(header.tag, kSettingTag);
    for (long empty : {17L, 18L, 19L}) EXPECT_EQ(Slot(record, empty), 0.0f) << empty;
}

TEST_F(DelaySettingsTest, TapeEchoStoresItsDelayAlsoAsCoarsePlusFine) {
    struct Case { float delay; float coarse; float fine; };
    const Case cases[] = {{205.3f, 200.0f, 5.3f}, {4999.9f, 4990.0f, 9.9f}, {1000.0f, 1000.0f, 0.0f}};
    for (const Case& c : cases) {
        auto shell = Start<CTapeEchoShell>(host, 1, 1);
        ASSERT_NE(shell, nullptr);
        shell->SetParameter(T::kDelayTime, c.delay);
        const auto record = Export(*shell);
        // The split is of the value Delay time holds, its nearest step.
        const float held = Slot(record, T::kDelayTime);
        EXPECT_NEAR(held, c.delay, kDelayStep) << c.delay;
        EXPECT_FLOAT_EQ(Slot(record, T::kDelayCoarse), c.coarse) << c.delay;
        EXPECT_NEAR(Slot(record, T::kDelayFine), c.fine, kDelayStep) << c.delay;
        EXPECT_NEAR(Slot(record, T::kDelayCoarse) + Slot(record, T::kDelayFine), held, 0.1f) << c.delay;
    }
}

TEST_F(DelaySettingsTest, TapeEchoRoundTripComesBackFreeWithItsDelay) {
    auto shell = Start<CTapeEchoShell>(host, 2, 2);
    ASSERT_NE(shell, nullptr);
    const std::pair<long, float> changed[] = {{T::kFeedback, 62.0f}, {T::kHighCut, 2000.0f}, {T::kFreeze, 1.0f},
                                              {T::kFlutterRate, 3.0f}, {T::kClipLevel, -4.0f}, {T::kMix, 80.0f}};
    for (auto [index, value] : changed) shell->SetParameter(index, value);
    // Synced at 120 bpm: a quarter note is 500 ms.
    shell->SetParameter(T::kSync, 1.0f);
    const float saved = Get(*shell, T::kDelayTime);
    ASSERT_NEAR(saved, 500.0f, kDelayStep);
    const auto record = Export(*shell);

    auto other = Start<CTapeEchoShell>(otherHost, 2, 2, 44100.0f, 90.0f);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(other->ImportSetting(record.data(), static_cast<long>(record.size()), 0));
    for (auto [index, value] : changed) EXPECT_FLOAT_EQ(Get(*other, index), Get(*shell, index)) << index;
    EXPECT_FLOAT_EQ(Get(*other, T::kSync), 0.0f) << "a setting always loads in free operation";
    EXPECT_FLOAT_EQ(Get(*other, T::kDelayTime), saved) << "with the delay it had when saved";
    RunShell(*other, {std::vector<float>(64, 0.0f), std::vector<float>(64, 0.0f)}, 2);
    EXPECT_EQ(other->GetDSP()->GetDelaySamples(), static_cast<int32_t>(44100 * 0.001 * saved));
}

TEST_F(DelaySettingsTest, OldShortTapeEchoRecordsTakeTheirDelayFromCoarseAndFine) {
    struct Case { float coarse; float fine; float delay; };
    // 10 ms and more come through the coarse/fine mapping; less is possible
    // only in such old data and is taken exactly.
    const Case cases[] = {{10.0f, 0.0f, 10.0f}, {300.0f, 2.5f, 302.5f}, {0.0f, 5.0f, 5.0f}};
    for (const Case& c : cases) {
        auto shell = Start<CTapeEchoShell>(host, 1, 1);
        ASSERT_NE(shell, nullptr);
        auto record = Export(*shell);
        record.resize(24 + 4 * 16);
        TSettingHeader header = ReadSettingHeader(record.data());
        header.totalLength = static_cast<uint32_t>(record.size());
        header.count = 16;
        WriteSettingHeader(record.data(), header);
        std::memcpy(record.data() + 24 + 4 * T::kDelayCoarse, &c.coarse, 4);
        std::memcpy(record.data() + 24 + 4 * T::kDelayFine, &c.fine, 4);
        auto other = Start<CTapeEchoShell>(otherHost, 1, 1);
        ASSERT_TRUE(other->ImportSetting(record.data(), static_cast<long>(record.size()), 0)) << c.coarse;
        EXPECT_NEAR(Get(*other, T::kDelayTime), c.delay, kDelayStep) << c.coarse << " + " << c.fine;
    }
}

TEST_F(DelaySettingsTest, StereoDelaySavedInBeatSyncLoadsInMilliseconds) {
    auto shell = Start<CDualDelayShell>(host, 2, 2);
    ASSERT_NE(shell, nullptr);
    const std::pair<long, float> changed[] = {{D::kLeftDelay, 700.0f}, {D::kRightFeedback, 70.0f},
                                              {D::kRightInput, 4.0f}, {D::kPhaseRightToLeft, -1.0f},
                                              {D::kLeftNote, 8.0f}};
    for (auto [index, value] : changed) shell->SetParameter(index, value);
    shell->SetParameter(D::kBeatSync, 1.0f);
    const auto record = Export(*shell);
    auto other = Start<CDualDelayShell>(otherHost, 2, 2);
    ASSERT_TRUE(other->ImportSetting(record.data(), static_cast<long>(record.size()), 0));
    for (auto [index, value] : changed) EXPECT_FLOAT_EQ(Get(*other, index), Get(*shell, index)) << index;
    EXPECT_FLOAT_EQ(Get(*other, D::kBeatSync), 0.0f);
}

TEST_F(DelaySettingsTest, SampleDelayRoundTrip) {
    auto shell = Start<CSampleDelayShell>(host, 2, 2);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(S::kDelayLeft, 1234.0f);
    shell->SetParameter(S::kDelayRight, 77.0f);
    const auto record = Export(*shell);
    auto other = Start<CSampleDelayShell>(otherHost, 2, 2);
    ASSERT_TRUE(other->ImportSetting(record.data(), static_cast<long>(record.size()), 0));
    EXPECT_FLOAT_EQ(Get(*other, S::kDelayLeft), 1234.0f);
    EXPECT_FLOAT_EQ(Get(*other, S::kDelayRight), 77.0f);
    RunShell(*other, {std::vector<float>(64, 0.0f), std::vector<float>(64, 0.0f)}, 2);
    EXPECT_EQ(other->GetDSP()->GetDelay(0), 1234);
    EXPECT_EQ(other->GetDSP()->GetDelay(1), 77);
}

// Damages a valid record in one way; the receiving shell must refuse it and
// keep every value it had.
template <typename Shell>
void ExpectDamagedRecordsRefused(CTestHost& host, CTestHost& otherHost, long index, float value) {
    auto shell = Start<Shell>(host, 2, 2);
    ASSERT_NE(shell, nullptr);
    shell->SetParameter(index, value);
    const auto good = Export(*shell);
    struct Damage { const char* what; long size; int32_t count; int32_t id; uint16_t version; };
    const long full = static_cast<long>(good.size());
    const int32_t count = ReadSettingHeader(good.data()).count;
    const Damage damages[] = {
        {"cut by one value", full - 4, count, static_cast<int32_t>(Shell::kPlugInId), 1},
        {"cut inside the header", 20, count, static_cast<int32_t>(Shell::kPlugInId), 1},
        {"count beyond the data", full, count + 1, static_cast<int32_t>(Shell::kPlugInId), 1},
        {"negative count", full, -1, static_cast<int32_t>(Shell::kPlugInId), 1},
        {"another plug-in", full, count, 999, 1},
        {"unknown version", full, count, static_cast<int32_t>(Shell::kPlugInId), 2},
    };
    for (const Damage& d : damages) {
        auto record = good;
        TSettingHeader header = ReadSettingHeader(record.data());
        header.count = d.count;
        header.plugInId = d.id;
        header.version = d.version;
        WriteSettingHeader(record.data(), header);
        auto other = Start<Shell>(otherHost, 2, 2);
        ASSERT_NE(other, nullptr);
        const auto before = Export(*other);
        EXPECT_FALSE(other->ImportSetting(record.data(), d.size, 0)) << d.what;
        EXPECT_EQ(Export(*other), before) << d.what << ": a refused setting changes nothing";
    }
}

TEST_F(DelaySettingsTest, DamagedRecordsAreRefusedAndChangeNothing) {
    ExpectDamagedRecordsRefused<CTapeEchoShell>(host, otherHost, T::kFeedback, 77.0f);
    ExpectDamagedRecordsRefused<CDualDelayShell>(host, otherHost, D::kLeftDelay, 900.0f);
    ExpectDamagedRecordsRefused<CSampleDelayShell>(host, otherHost, S::kDelayLeft, 300.0f);
}

TEST_F(DelaySettingsTest, NonFiniteValuesInARecordLoadAsValidValues) {
    auto shell = Start<CTapeEchoShell>(host, 2, 2);
    ASSERT_NE(shell, nullptr);
    auto record = Export(*shell);
    const float bad[] = {NAN, INFINITY, -INFINITY};
    for (long i = 1; i < 24; ++i) std::memcpy(record.data() + 24 + 4 * i, &bad[i % 3], 4);
    auto other = Start<CTapeEchoShell>(otherHost, 2, 2);
    ASSERT_TRUE(other->ImportSetting(record.data(), static_cast<long>(record.size()), 0));
    for (long i = 1; i < 24; ++i) {
        if (!other->GetController(i)) continue;
        EXPECT_TRUE(std::isfinite(Get(*other, i))) << i;
    }
    EXPECT_TRUE(AllFinite(RunShell(*other, {Impulse(4096, 1.0f), Impulse(4096, 1.0f)}, 2)));
}

// Used as a send effect, the echoes play wet only: the mix goes to fully wet
// when the request is switched on, after a reset of every parameter and
// after a setting import; without the request the stored mix plays.
TEST_F(DelaySettingsTest, WetOnlySetsTheMixesFullyWetAfterResetAndImport) {
    auto echo = Start<CTapeEchoShell>(host, 2, 2);
    auto stereo = Start<CDualDelayShell>(otherHost, 2, 2);
    ASSERT_NE(echo, nullptr);
    ASSERT_NE(stereo, nullptr);
    struct Case {
        CPlugInShell* shell;
        std::vector<long> mixes;
    };
    for (const Case& c : {Case{echo.get(), {T::kMix}}, Case{stereo.get(), {D::kLeftMix, D::kRightMix}}}) {
        CPlugInShell& shell = *c.shell;
        const std::string name = shell.GetLongName();
        for (long mix : c.mixes) shell.SetParameter(mix, 40.0f);
        const auto stored = Export(shell);

        shell.SetWetOnly(true);
        for (long mix : c.mixes) EXPECT_EQ(Get(shell, mix), 100.0f) << name << " " << mix;
        for (long mix : c.mixes) shell.SetParameter(mix, 30.0f);
        shell.ResetParameters(0);
        for (long mix : c.mixes) EXPECT_EQ(Get(shell, mix), 100.0f) << name << " after a reset";
        for (long mix : c.mixes) shell.SetParameter(mix, 30.0f);
        ASSERT_TRUE(shell.ImportSetting(stored.data(), static_cast<long>(stored.size()), 0)) << name;
        for (long mix : c.mixes) EXPECT_EQ(Get(shell, mix), 100.0f) << name << " after an import";

        shell.SetWetOnly(false);
        ASSERT_TRUE(shell.ImportSetting(stored.data(), static_cast<long>(stored.size()), 0)) << name;
        for (long mix : c.mixes) EXPECT_EQ(Get(shell, mix), 40.0f) << name << " without the request";
    }
    // The tape echo's mix sets its wet and dry levels: fully wet is no dry.
    echo->SetWetOnly(true);
    EXPECT_EQ(Get(*echo, T::kWet), 100.0f);
    EXPECT_EQ(Get(*echo, T::kDry), 0.0f);
}

}  // namespace
