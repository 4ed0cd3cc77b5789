#include <gtest/gtest.h>

#include <algorithm>

#include "plugin-framework/multi_tap_dependencies.h"
#include "tests/plugin-framework/multi_tap_test_shell.h"

namespace {

using multitap::kActivityOffset;
using multitap::kGridPositionOffset;
using multitap::kTimeOffset;

// At 120 beats per minute a whole note lasts 2000 ms; until "Grid" or
// "Swing" changes a pair is half of it with the off-beat in the middle.
constexpr double kWholeNoteMs = 240000.0 / 120.0;

class TapQuantizeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // "Grid" 0.25 and "Swing" 50 % give the same grid as construction.
        m.At(multitap::kGridValue)->SetValue(0.25f, kReasonRestore, nullptr);
        m.At(multitap::kSwing)->SetValue(50.0f, kReasonRestore, nullptr);
        quantize = m.Add(new CDEPTapQuantize(&m.shell, [this] { ++gridRedraws; }));
    }
    CCTRLController* Time(long block) { return m.Block(block, kTimeOffset); }
    CCTRLController* Position(long block) { return m.Block(block, kGridPositionOffset); }
    void Use(long block) { m.Block(block, kActivityOffset)->SetStep(1, kReasonUser, nullptr); }
    void Quantize(bool on) { m.At(multitap::kQuantizeSwitch)->SetStep(on ? 1 : 0, kReasonUser, nullptr); }

    MultiTapShell m;
    CDEPTapQuantize* quantize = nullptr;
    int gridRedraws = 0;
};

TEST_F(TapQuantizeTest, StartsWithHalfNotePairsAndCentredOffBeats) {
    EXPECT_DOUBLE_EQ(quantize->GetWholeNoteMs(), kWholeNoteMs);
    EXPECT_DOUBLE_EQ(quantize->GetGridMs(), kWholeNoteMs / 2);
    EXPECT_DOUBLE_EQ(quantize->GetSwingMs(), kWholeNoteMs / 4);
    EXPECT_DOUBLE_EQ(quantize->GetRestMs(), kWholeNoteMs / 4);
}

struct GridCase {
    double timeMs;
    long position;
};

TEST_F(TapQuantizeTest, TimeGoesToTheNearestPositionAndHalfwayToTheEvenOne) {
    // Pairs of 1000 ms: even positions every 1000 ms, odd ones 500 ms later.
    const GridCase cases[] = {
        {1000.0, 2}, {1250.0, 2}, {1251.0, 3}, {1500.0, 3}, {1749.0, 3}, {1750.0, 4},
        {2000.0, 4}, {3600.0, 7}, {0.0, 1},    {-40.0, 1},  {1e9, 5330}, {2664999.0, 5330},
    };
    for (const GridCase& c : cases) EXPECT_EQ(quantize->TimeToGrid(c.timeMs), c.position) << c.timeMs;

    struct TimeCase {
        long position;
        double timeMs;
    };
    const TimeCase times[] = {{0, 0.0}, {1, 500.0}, {4, 2000.0}, {7, 3500.0}, {20, 10000.0}, {5330, 10000.0}};
    for (const TimeCase& c : times) EXPECT_DOUBLE_EQ(quantize->GridToTime(c.position), c.timeMs) << c.position;
}

TEST_F(TapQuantizeTest, SwingMovesTheOffBeat) {
    m.At(multitap::kSwing)->SetValue(25.0f, kReasonUser, nullptr);
    const double pair = kWholeNoteMs / 2;
    EXPECT_DOUBLE_EQ(quantize->GetSwingMs(), 0.25 * pair);
    EXPECT_DOUBLE_EQ(quantize->GetRestMs(), 0.75 * pair);
    EXPECT_GT(gridRedraws, 0);
    // Off-beat at 1250: 1125 is halfway and stays even, 1126 goes odd; the
    // previous off-beat before 2000 is at 1250 too, so 1625 is halfway.
    const GridCase cases[] = {{1125.0, 2}, {1126.0, 3}, {1625.0, 4}, {1624.0, 3}};
    for (const GridCase& c : cases) EXPECT_EQ(quantize->TimeToGrid(c.timeMs), c.position) << c.timeMs;
}

TEST_F(TapQuantizeTest, SwitchingOnSnapsEveryTimeAndMarksTimesNotModifying) {
    Time(0)->SetValue(1260.0f, kReasonUser, nullptr);
    Time(multitap::kEditBlock)->SetValue(2100.0f, kReasonUser, nullptr);
    Quantize(true);
    EXPECT_FLOAT_EQ(Time(0)->GetValue(), 1500.0f);
    EXPECT_EQ(Position(0)->GetCurrentStep(), 3);
    EXPECT_FLOAT_EQ(Time(multitap::kEditBlock)->GetValue(), 2000.0f);
    for (long block : {0L, 13L, multitap::kEditBlock}) {
        EXPECT_NE(Time(block)->GetStateFlags() & kCtrlNotModifying, 0u) << block;
    }
    Quantize(false);
    EXPECT_EQ(Time(13)->GetStateFlags() & kCtrlNotModifying, 0u);
    Time(0)->SetValue(1260.0f, kReasonUser, nullptr);
    EXPECT_FLOAT_EQ(Time(0)->GetValue(), 1260.0f) << "free times are left alone";
}

TEST_F(TapQuantizeTest, WhileQuantisingTimesAndPositionsFollowEachOther) {
    Quantize(true);
    Time(1)->SetValue(2100.0f, kReasonUser, nullptr);
    EXPECT_FLOAT_EQ(Time(1)->GetValue(), 2000.0f);
    EXPECT_EQ(Position(1)->GetCurrentStep(), 4);

    Position(1)->SetStep(7, kReasonUser, nullptr);
    EXPECT_FLOAT_EQ(Time(1)->GetValue(), 3500.0f);

    Time(1)->SetValue(2100.0f, kReasonRestore, nullptr);
    EXPECT_FLOAT_EQ(Time(1)->GetValue(), 2100.0f) << "a restored time is not snapped";
    EXPECT_EQ(Position(1)->GetCurrentStep(), 7);
}

TEST_F(TapQuantizeTest, SwingAndTempoRetimeUsedTaps) {
    Quantize(true);
    Use(1);
    Position(1)->SetStep(7, kReasonUser, nullptr);
    Position(2)->SetStep(6, kReasonUser, nullptr);
    Use(2);
    Position(3)->SetStep(9, kReasonUser, nullptr);  // unused: follows its position, but not retimed
    m.At(multitap::kSwing)->SetValue(25.0f, kReasonUser, nullptr);
    EXPECT_FLOAT_EQ(Time(1)->GetValue(), 3000.0f + 250.0f);
    EXPECT_FLOAT_EQ(Time(2)->GetValue(), 3000.0f) << "even positions keep their time";
    EXPECT_FLOAT_EQ(Time(3)->GetValue(), 4500.0f);

    const int redrawsBefore = gridRedraws;
    quantize->SetWholeNoteDuration(4000.0);  // 60 beats per minute
    EXPECT_EQ(gridRedraws, redrawsBefore + 1);
    EXPECT_DOUBLE_EQ(quantize->GetGridMs(), 0.25 * 2 * 4000.0);
    EXPECT_FLOAT_EQ(Time(1)->GetValue(), 3 * 2000.0f + 0.25f * 2000.0f);
    EXPECT_FLOAT_EQ(Time(2)->GetValue(), 3 * 2000.0f);
    EXPECT_FLOAT_EQ(Time(3)->GetValue(), 4500.0f);
}

TEST_F(TapQuantizeTest, GridValueSetsThePairLengthAndRequantises) {
    Quantize(true);
    Use(1);
    Time(1)->SetValue(1500.0f, kReasonUser, nullptr);
    m.At(multitap::kGridValue)->SetValue(0.5f, kReasonUser, nullptr);  // pairs of a whole note
    EXPECT_DOUBLE_EQ(quantize->GetGridMs(), 0.5 * 2 * kWholeNoteMs);
    // 1500 lies between the off-beat at 1000 and the down-beat at 2000:
    // halfway, so it goes to the even position 2 at 2000 ms.
    EXPECT_EQ(Position(1)->GetCurrentStep(), 2);
    EXPECT_FLOAT_EQ(Time(1)->GetValue(), 2000.0f);

    quantize->SetWholeNoteDuration(1000.0);
    EXPECT_DOUBLE_EQ(quantize->GetGridMs(), 0.5 * 2 * 1000.0);
    EXPECT_FLOAT_EQ(Time(1)->GetValue(), 1000.0f) << "used taps keep their position when the tempo changes";
    quantize->SetWholeNoteDuration(0.0);
    EXPECT_DOUBLE_EQ(quantize->GetWholeNoteMs(), 1000.0) << "a whole note without length is ignored";
}

TEST_F(TapQuantizeTest, GridPositionGestureIsReportedOnTheTime) {
    Position(4)->SetTouched(true, nullptr);
    EXPECT_FALSE(Time(4)->IsTouched()) << "free times are not touched";
    Position(4)->SetTouched(false, nullptr);

    Quantize(true);
    m.host.notifications.clear();
    Position(4)->SetTouched(true, nullptr);
    EXPECT_TRUE(Time(4)->IsTouched());
    const auto& sent = m.host.notifications;
    EXPECT_NE(std::find(sent.begin(), sent.end(),
                        CTestHost::Notification{Time(4)->GetIndex(), CPlugInShell::kNotifyTouchBegan}),
              sent.end());
    EXPECT_EQ(std::find(sent.begin(), sent.end(),
                        CTestHost::Notification{Position(4)->GetIndex(), CPlugInShell::kNotifyTouchBegan}),
              sent.end());
}

TEST(TapQuantize, ShellWithoutTempoUsesOneHundredTwentyBeatsPerMinute) {
    CTestShell shell(multitap_test::BuildLayout);
    CTestHost host;
    ASSERT_EQ(shell.Start(host), 0);
    CDEPTapQuantize quantize(&shell);
    EXPECT_DOUBLE_EQ(quantize.GetWholeNoteMs(), 2000.0);
}

}  // namespace
