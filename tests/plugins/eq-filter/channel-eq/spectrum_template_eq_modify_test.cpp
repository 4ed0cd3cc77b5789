// Hand-made modify strokes of the matching EQ: the preview in the filter,
// the commit that keeps what the preview showed on every channel, cancel
// and the strokes that commit nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "plugins/eq-filter/channel-eq/spectrum_template_eq_dsp.h"

namespace {

using Engine = CSpectrumTemplateEQDSP;

std::unique_ptr<Engine> MakeEngine(long channels) {
    return std::make_unique<Engine>(44100.0f, channels, nullptr, 512, 12.0f, 20.0f, 100, 0.0f, 0.0f, 0);
}

std::vector<float> Filter(const Engine& e, long channel) {
    return std::vector<float>(e.FilterCurve(channel), e.FilterCurve(channel) + e.LevelPoints());
}

long NearestPoint(const Engine& e, float hz) {
    const float* f = e.LevelFrequencies();
    long best = 1;
    for (long i = 1; i < e.LevelPoints(); ++i)
        if (std::fabs(std::log(f[i] / hz)) < std::fabs(std::log(f[best] / hz))) best = i;
    return best;
}

void Stroke(Engine& e, float hz, float q, float gainDb) {
    e.SetParameter(Engine::kModifyAction, Engine::kModifyStart);
    e.SetParameter(Engine::kModifyFrequency, hz);
    e.SetParameter(Engine::kModifyQ, q);
    e.SetParameter(Engine::kModifyGain, gainDb);
}

TEST(SpectrumTemplateEqModify, TheModifyBandRunsAtTheFirstRateMultipleOf80kHz) {
    EXPECT_DOUBLE_EQ(Engine::ModifyRateFor(44100.0), 88200.0);
    EXPECT_DOUBLE_EQ(Engine::ModifyRateFor(48000.0), 96000.0);
    EXPECT_DOUBLE_EQ(Engine::ModifyRateFor(96000.0), 96000.0);
    EXPECT_DOUBLE_EQ(Engine::ModifyRateFor(22050.0), 88200.0);
}

TEST(SpectrumTemplateEqModify, APreviewedPeakIsItsGainAtTheCentreAndFlatFarAway) {
    auto e = MakeEngine(1);
    const long centre = NearestPoint(*e, 1000.0f);
    Stroke(*e, e->LevelFrequencies()[centre], 2.0f, 6.0f);
    ASSERT_TRUE(e->ModifyPreviewRunning());
    const std::vector<float> f = Filter(*e, 0);
    // A bilinear peak designed on its own centre is exactly its gain there.
    EXPECT_NEAR(f[centre], 6.0f, 1e-3f);
    EXPECT_EQ(std::max_element(f.begin(), f.end()) - f.begin(), centre);
    EXPECT_NEAR(f[NearestPoint(*e, 25.0f)], 0.0f, 0.05f);
    EXPECT_NEAR(f[NearestPoint(*e, 20000.0f)], 0.0f, 0.1f);
    // A cut mirrors the boost in dB.
    e->SetParameter(Engine::kModifyGain, -6.0f);
    const std::vector<float> cut = Filter(*e, 0);
    for (long i = 1; i < e->LevelPoints(); ++i) EXPECT_NEAR(cut[i], -f[i], 1e-3f) << i;
}

// Commit on channel 1 of 2 with link 0.5: the selected channel keeps the
// whole stroke and the other the linked half, before and after the commit.
TEST(SpectrumTemplateEqModify, ACommitKeepsWhatThePreviewShowedOnEveryChannel) {
    auto e = MakeEngine(2);
    e->SetParameter(Engine::kChannelLink, 0.5f);
    e->SetParameter(Engine::kSelectChannel, 1.0f);
    Stroke(*e, 2000.0f, 1.5f, 9.0f);
    const std::vector<float> selected = Filter(*e, 1), other = Filter(*e, 0);
    const long peak = NearestPoint(*e, 2000.0f);
    ASSERT_GT(selected[peak], 8.0f);
    for (long i = 0; i < e->LevelPoints(); ++i) EXPECT_NEAR(other[i], 0.5f * selected[i], 1e-4f) << i;

    e->SetParameter(Engine::kModifyAction, Engine::kModifyStop);
    EXPECT_FALSE(e->ModifyPreviewRunning());
    EXPECT_TRUE(e->ModifyPresent());
    EXPECT_TRUE(e->ModifyInUse());
    const std::vector<float> after1 = Filter(*e, 1), after0 = Filter(*e, 0);
    for (long i = 0; i < e->LevelPoints(); ++i) {
        EXPECT_NEAR(after1[i], selected[i], 1e-4f) << i;
        EXPECT_NEAR(after0[i], other[i], 1e-4f) << i;
    }
    // The stored stroke stays applied when the next stroke begins with Use
    // Modify on, and scales with the apply amount.
    e->SetParameter(Engine::kApplyAmount, 50.0f);
    const std::vector<float> half = Filter(*e, 1);
    for (long i = 0; i < e->LevelPoints(); ++i) EXPECT_NEAR(half[i], 0.5f * selected[i], 1e-4f) << i;
}

// A gain-only stroke over all channels at amount 200 % is stored divided by
// the amount, so the filter shows the stroke unchanged.
TEST(SpectrumTemplateEqModify, AGainOnlyStrokeIsStoredRelativeToTheAmount) {
    auto e = MakeEngine(3);
    e->SetParameter(Engine::kApplyAmount, 200.0f);
    e->SetParameter(Engine::kChannelLink, 0.0f);
    Stroke(*e, 500.0f, 0.0f, -4.0f);
    e->SetParameter(Engine::kModifyAction, Engine::kModifyStop);
    for (long c = 0; c < 3; ++c) {
        for (long i = 0; i < e->LevelPoints(); ++i) {
            ASSERT_NEAR(e->FilterCurve(c)[i], -4.0f, 1e-4f) << c << ' ' << i;
            ASSERT_NEAR(e->ModifyCurve(c)[i], -2.0f, 1e-4f) << c << ' ' << i;
        }
    }
}

TEST(SpectrumTemplateEqModify, CancelledAndEmptyStrokesLeaveTheFilterFlat) {
    auto e = MakeEngine(2);
    auto flat = [&] {
        for (long c = 0; c < 2; ++c)
            for (long i = 0; i < e->LevelPoints(); ++i)
                if (e->FilterCurve(c)[i] != 0.0f) return false;
        return true;
    };
    Stroke(*e, 1000.0f, 1.0f, 12.0f);
    ASSERT_FALSE(flat());
    e->SetParameter(Engine::kModifyAction, Engine::kModifyCancel);
    EXPECT_TRUE(flat());
    EXPECT_FALSE(e->ModifyPreviewRunning());

    // A stroke released without moving has no gain and stores nothing.
    e->SetParameter(Engine::kModifyAction, Engine::kModifyStart);
    e->SetParameter(Engine::kModifyAction, Engine::kModifyStop);
    EXPECT_TRUE(flat());
    EXPECT_FALSE(e->ModifyPresent());

    // Apply amount 0 leaves nothing to divide by: the stroke is dropped.
    e->SetParameter(Engine::kApplyAmount, 0.0f);
    Stroke(*e, 1000.0f, 1.0f, 12.0f);
    e->SetParameter(Engine::kModifyAction, Engine::kModifyStop);
    EXPECT_FALSE(e->ModifyPresent());
    EXPECT_TRUE(flat());
}

TEST(SpectrumTemplateEqModify, ExtremeStrokeValuesStayFinite) {
    auto e = MakeEngine(1);
    for (float hz : {0.0f, 1e9f, -5.0f})
        for (float q : {0.0f, 1e-9f, 1e9f})
            for (float gain : {-1e9f, 1e9f}) {
                Stroke(*e, hz, q, gain);
                for (long i = 0; i < e->LevelPoints(); ++i) ASSERT_TRUE(std::isfinite(e->FilterCurve(0)[i]));
                e->SetParameter(Engine::kModifyAction, Engine::kModifyStop);
                for (long i = 0; i < e->LevelPoints(); ++i) ASSERT_TRUE(std::isfinite(e->ModifyCurve(0)[i]));
            }
}

}  // namespace
