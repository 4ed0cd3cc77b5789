#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "plugin-framework/multi_tap_dependencies.h"
#include "tests/plugin-framework/multi_tap_test_shell.h"
#include "toolkit/foundation/exceptions.h"

namespace {

using multitap::kActivityOffset;
using multitap::kTimeOffset;

constexpr long kTapA = 0;
constexpr long kTapB = 1;
constexpr long kTapC = 2;

class TapOrderingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ordering = m.Add(new CDEPTapOrdering(&m.shell, [this] { return recording; }));
    }
    void Place(long tap, float ms) {
        m.Block(tap, kTimeOffset)->SetValue(ms, kReasonUser, nullptr);
        m.Block(tap, kActivityOffset)->SetStep(1, kReasonUser, nullptr);
    }
    void Remove(long tap) { m.Block(tap, kActivityOffset)->SetStep(0, kReasonUser, nullptr); }
    CCTRLMenu* ByName() { return m.Menu(multitap::kTapByNameMenu); }
    CCTRLMenu* ByTime() { return m.Menu(multitap::kTapByTimeMenu); }
    CCTRLMenu* Feedback() { return m.Menu(multitap::kFeedbackTapMenu); }
    float Displayed() { return m.At(multitap::kDisplayedTap)->GetValue(); }

    static float EntryValue(CCTRLMenu* menu, long entry) {
        float value = 0.0f;
        menu->StepToValue(entry, &value);
        return value;
    }
    // Texts and values of the enabled entries, which must come first.
    static void ExpectEntries(CCTRLMenu* menu, std::vector<std::string> texts, std::vector<float> values) {
        ASSERT_EQ(texts.size(), values.size());
        for (long entry = 0; entry < multitap::kTapCount; ++entry) {
            const bool listed = entry < static_cast<long>(texts.size());
            EXPECT_EQ(menu->IsStepEnabled(entry), listed) << entry;
            EXPECT_EQ(std::string(menu->GetEntryText(entry)), listed ? texts[entry] : "") << entry;
            EXPECT_FLOAT_EQ(EntryValue(menu, entry), listed ? values[entry] : -1.0f) << entry;
        }
    }
    // The tail in frames of a tap time, as the shell's sample rate gives it.
    long TailFrames(double ms) { return std::lround(ms * m.shell.GetSampleRate() / 1000.0); }

    MultiTapShell m;
    CDEPTapOrdering* ordering = nullptr;
    bool recording = false;
};

TEST_F(TapOrderingTest, WithoutTapsTheMenusOfferOnlyNone) {
    ExpectEntries(ByName(), {"none"}, {-1.0f});
    ExpectEntries(ByTime(), {"--"}, {-1.0f});
    ExpectEntries(Feedback(), {"none"}, {-1.0f});
    EXPECT_EQ(ordering->GetActiveCount(), 0);
    EXPECT_EQ(m.At(multitap::kDisplayedTap)->GetStateFlags() & kCtrlDriven, kCtrlDriven);
    EXPECT_EQ(m.Block(25, kTimeOffset)->GetStateFlags() & kCtrlWatched, kCtrlWatched);
}

TEST_F(TapOrderingTest, MenusListTapsByNameAndByTime) {
    Place(kTapA, 300.0f);
    Place(kTapB, 100.0f);
    Place(kTapC, 200.0f);

    ExpectEntries(ByName(), {"Tap A", "Tap B", "Tap C"}, {0.0f, 1.0f, 2.0f});
    ExpectEntries(ByTime(), {"1.", "2.", "3."}, {1.0f, 2.0f, 0.0f});
    ExpectEntries(Feedback(), {"Tap B", "Tap C", "Tap A"}, {1.0f, 2.0f, 0.0f});
    EXPECT_EQ(ordering->GetRank(kTapB), 0);
    EXPECT_EQ(ordering->GetRank(kTapC), 1);
    EXPECT_EQ(ordering->GetRank(kTapA), 2);
    EXPECT_EQ(ordering->GetRank(26), -1);

    EXPECT_FLOAT_EQ(Displayed(), 2.0f) << "the tap switched on last is displayed";
    EXPECT_FLOAT_EQ(ByName()->GetValue(), 2.0f);
    EXPECT_FLOAT_EQ(ByTime()->GetValue(), 2.0f);
    EXPECT_FLOAT_EQ(Feedback()->GetValue(), 0.0f) << "the first tap became the feedback tap and stays it";
    EXPECT_FLOAT_EQ(ByTime()->GetDefault(), 1.0f);
    EXPECT_FLOAT_EQ(Feedback()->GetDefault(), 0.0f);
    EXPECT_FLOAT_EQ(ByName()->GetDefault(), 0.0f);
    EXPECT_EQ(m.shell.GetTailLength(), TailFrames(300.0));
    EXPECT_EQ(m.shell.GetLatency(), 0) << "taps are a tail, never a delay of the signal";
    const auto& sent = m.host.notifications;
    EXPECT_NE(std::find(sent.begin(), sent.end(), CTestHost::Notification{-1, CPlugInShell::kNotifyTapOrderChanged}),
              sent.end());
}

TEST_F(TapOrderingTest, TimeChangesReorderAndMoveTheTail) {
    Place(kTapA, 300.0f);
    Place(kTapB, 100.0f);
    Place(kTapC, 200.0f);
    m.Block(kTapB, kTimeOffset)->SetValue(400.0f, kReasonUser, nullptr);
    ExpectEntries(ByTime(), {"1.", "2.", "3."}, {2.0f, 0.0f, 1.0f});
    EXPECT_EQ(m.shell.GetTailLength(), TailFrames(400.0));
    EXPECT_FLOAT_EQ(Feedback()->GetValue(), 0.0f) << "the feedback tap follows its entry";

    // The longest tap becoming short hands the tail to the next longest.
    m.Block(kTapB, kTimeOffset)->SetValue(50.0f, kReasonUser, nullptr);
    EXPECT_EQ(m.shell.GetTailLength(), TailFrames(300.0));

    // Equal times keep tap order.
    m.Block(kTapC, kTimeOffset)->SetValue(300.0f, kReasonUser, nullptr);
    ExpectEntries(Feedback(), {"Tap B", "Tap A", "Tap C"}, {1.0f, 0.0f, 2.0f});

    // Feedback switched on rings on at once, with no tap touched, and
    // switched off again the longest tap's time is the tail; so it is when
    // a setting restores the switch.
    m.At(multitap::kFeedbackSwitch)->SetStep(1, kReasonUser, nullptr);
    EXPECT_EQ(m.shell.GetTailLength(), 2147483647L) << "feedback rings on";
    m.Block(kTapC, kTimeOffset)->SetValue(350.0f, kReasonUser, nullptr);
    EXPECT_EQ(m.shell.GetTailLength(), 2147483647L);
    EXPECT_EQ(m.shell.GetLatency(), 0);
    m.At(multitap::kFeedbackSwitch)->SetStep(0, kReasonUser, nullptr);
    EXPECT_EQ(m.shell.GetTailLength(), TailFrames(350.0));
    m.At(multitap::kFeedbackSwitch)->SetStep(1, kReasonRestore, nullptr);
    EXPECT_EQ(m.shell.GetTailLength(), 2147483647L);
}

// Taps switched on and off and moved in any order, with many equal times:
// after every change the table holds the active taps by time, equal times in
// tap order, then the others in tap order, and each tap's rank is its place.
TEST_F(TapOrderingTest, EveryChangeLeavesTheTableInOrder) {
    std::mt19937 random(7);
    const float times[] = {0.0f, 100.0f, 100.0f, 250.0f, 400.0f, 1000.0f};
    for (int change = 0; change < 600; ++change) {
        const long tap = static_cast<long>(random() % multitap::kTapCount);
        if (random() % 3 == 0) Remove(tap);
        else Place(tap, times[random() % std::size(times)]);

        std::vector<std::pair<double, long>> active;
        std::vector<long> expected;
        for (long t = 0; t < multitap::kTapCount; ++t) {
            if (m.Block(t, kActivityOffset)->GetStep() > 0) active.push_back({m.Block(t, kTimeOffset)->GetValue(), t});
        }
        std::sort(active.begin(), active.end());
        for (const auto& entry : active) expected.push_back(entry.second);
        for (long t = 0; t < multitap::kTapCount; ++t)
            if (m.Block(t, kActivityOffset)->GetStep() == 0) expected.push_back(t);

        ASSERT_EQ(ordering->GetActiveCount(), static_cast<long>(active.size())) << change;
        for (long position = 0; position < multitap::kTapCount; ++position) {
            const long at = expected[static_cast<size_t>(position)];
            ASSERT_EQ(ordering->GetTable()[static_cast<size_t>(position)].tap, at) << change << " at " << position;
            ASSERT_EQ(ordering->GetRank(at), position) << change;
        }
    }
}

TEST_F(TapOrderingTest, RemovingATapMovesDisplayAndFeedbackAndResetsTheTap) {
    Place(kTapA, 100.0f);
    Place(kTapB, 300.0f);
    CCTRLController* level = m.Block(kTapC, 5);
    level->SetDefault(20.0f, nullptr);
    level->SetValue(70.0f, kReasonUser, nullptr);
    Place(kTapC, 200.0f);
    Feedback()->SetValue(static_cast<float>(kTapC), kReasonUser, nullptr);
    ASSERT_FLOAT_EQ(Displayed(), 2.0f);

    Remove(kTapC);
    EXPECT_FLOAT_EQ(Displayed(), 1.0f) << "A and B are equally near C; the later one in time wins";
    EXPECT_FLOAT_EQ(Feedback()->GetValue(), 1.0f) << "the longest tap takes over the feedback";
    ExpectEntries(ByName(), {"Tap A", "Tap B"}, {0.0f, 1.0f});
    ExpectEntries(Feedback(), {"Tap A", "Tap B"}, {0.0f, 1.0f});
    EXPECT_FLOAT_EQ(level->GetValue(), 20.0f);
    EXPECT_FLOAT_EQ(m.Block(kTapC, kTimeOffset)->GetValue(), 0.0f);
    EXPECT_EQ(ordering->GetActiveCount(), 2);

    Remove(kTapA);
    Remove(kTapB);
    ExpectEntries(ByName(), {"none"}, {-1.0f});
    ExpectEntries(ByTime(), {"--"}, {-1.0f});
    ExpectEntries(Feedback(), {"none"}, {-1.0f});
    EXPECT_FLOAT_EQ(Displayed(), -1.0f);
    EXPECT_EQ(Feedback()->GetCurrentStep(), 0);
    EXPECT_FLOAT_EQ(ByName()->GetDefault(), -1.0f);
    EXPECT_FLOAT_EQ(ByTime()->GetDefault(), -1.0f);
    EXPECT_FLOAT_EQ(Feedback()->GetDefault(), -1.0f);
    EXPECT_EQ(m.shell.GetTailLength(), 0) << "no tap leaves no tail";
}

TEST_F(TapOrderingTest, WhileRecordingTheNewestTapFeedsBack) {
    recording = true;
    Place(kTapA, 100.0f);
    Place(kTapB, 300.0f);
    EXPECT_FLOAT_EQ(Feedback()->GetValue(), 1.0f);
    recording = false;
    Place(kTapC, 500.0f);
    EXPECT_FLOAT_EQ(Feedback()->GetValue(), 1.0f);
}

TEST(TapOrdering, ShellWhoseMenusCannotHoldEveryTapFailsToBuildIt) {
    CTestShell shell([](CTestShell& s) {
        for (long index = 1; index <= multitap_test::kLastIndex; ++index) {
            s.AddController(index == multitap::kTapByNameMenu ? multitap_test::TapMenu(&s, 3)
                                                              : multitap_test::MakeController(s, index));
        }
    });
    CTestHost host;
    ASSERT_EQ(shell.Start(host), 0);
    EXPECT_THROW(CDEPTapOrdering ordering(&shell), GSysMemoryException);

    CTestShell empty;
    ASSERT_EQ(empty.Start(host), 0);
    EXPECT_THROW(CDEPTapOrdering ordering(&empty), GSysMemoryException);
}

}  // namespace
