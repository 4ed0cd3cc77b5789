#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "plugin-framework/multi_tap_dependencies.h"
#include "tests/plugin-framework/multi_tap_test_shell.h"
#include "toolkit/foundation/exceptions.h"

namespace {

using multitap::kCoarsePitch;
using multitap::kDisplayedTap;
using multitap::kEditPitch;
using multitap::kFinePitch;

bool Notified(const CTestHost& host, long index, long code) {
    return std::count(host.notifications.begin(), host.notifications.end(), CTestHost::Notification{index, code}) > 0;
}

struct PitchCase {
    float pitch;
    float currentFine;  // the fine value before the change
    float coarse;
    float fine;
};

TEST(PitchCoarseFine, SplitsThePitchIntoSemitonesAndCents) {
    const PitchCase cases[] = {
        {3.6f, 0.0f, 4.0f, -40.0f},   {3.5f, -10.0f, 4.0f, -50.0f}, {3.5f, 10.0f, 3.0f, 50.0f},
        {12.7f, 0.0f, 12.0f, 70.0f},  {-12.7f, 0.0f, -12.0f, -70.0f}, {-3.5f, -10.0f, -3.0f, -50.0f},
        {11.5f, -10.0f, 12.0f, -50.0f}, {-11.5f, 10.0f, -12.0f, 50.0f}, {0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const PitchCase& c : cases) {
        MultiTapShell m;
        m.Add(new CDEPPitchCoarseFine(&m.shell));
        m.At(kFinePitch)->SetValue(c.currentFine, kReasonRestore, nullptr);
        m.At(kEditPitch)->SetValue(c.pitch, kReasonUser, nullptr);
        EXPECT_FLOAT_EQ(m.At(kCoarsePitch)->GetValue(), c.coarse) << c.pitch << " from fine " << c.currentFine;
        EXPECT_FLOAT_EQ(m.At(kFinePitch)->GetValue(), c.fine) << c.pitch << " from fine " << c.currentFine;
        EXPECT_NEAR(m.At(kEditPitch)->GetValue(), c.pitch, 1e-4) << "the split must not write back";
    }
}

TEST(PitchCoarseFine, CoarseAndFineSetThePitchExceptOnRestore) {
    MultiTapShell m;
    m.Add(new CDEPPitchCoarseFine(&m.shell));
    m.At(kCoarsePitch)->SetValue(-5.0f, kReasonUser, nullptr);
    m.At(kFinePitch)->SetValue(25.0f, kReasonUser, nullptr);
    EXPECT_NEAR(m.At(kEditPitch)->GetValue(), -5.0 + 25.0 / 100.0, 1e-4);

    m.At(kFinePitch)->SetValue(-30.0f, kReasonRestore, nullptr);
    EXPECT_NEAR(m.At(kEditPitch)->GetValue(), -4.75, 1e-4);
    for (long index : {kEditPitch, kCoarsePitch, kFinePitch}) {
        EXPECT_EQ(m.At(index)->GetStateFlags() & 0x180000u, 0x180000u) << index;
    }
}

TEST(PitchCoarseFine, GesturesOnCoarseOrFineReachTheHostAsPitchGestures) {
    MultiTapShell m;
    m.Add(new CDEPPitchCoarseFine(&m.shell));
    m.host.notifications.clear();
    m.At(kFinePitch)->SetTouched(true, nullptr);
    EXPECT_TRUE(m.At(kEditPitch)->IsTouched());
    EXPECT_TRUE(Notified(m.host, kEditPitch, CPlugInShell::kNotifyTouchBegan));
    EXPECT_FALSE(Notified(m.host, kFinePitch, CPlugInShell::kNotifyTouchBegan));
    m.At(kFinePitch)->SetTouched(false, nullptr);
    EXPECT_FALSE(m.At(kEditPitch)->IsTouched());
    EXPECT_TRUE(Notified(m.host, kEditPitch, CPlugInShell::kNotifyTouchEnded));
}

TEST(PitchCoarseFine, ShellWithoutThePitchControllersFailsToBuildIt) {
    CTestHost host;
    CTestShell shell;
    ASSERT_EQ(shell.Start(host), 0);
    EXPECT_THROW(CDEPPitchCoarseFine dependency(&shell), GSysMemoryException);
    EXPECT_THROW(CDEPPitchCoarseFine dependency(nullptr), GSysMemoryException);
}

// Offset 3 of each block: tap A's is 28, the edit block's 678.
constexpr long kOffset = 3;
constexpr long kProxy = multitap::BlockController(multitap::kEditBlock, kOffset);

class TapVoiceSelectTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (long tap = 0; tap < multitap::kTapCount; ++tap) TapControl(tap)->SetStep(10 + tap, kReasonRestore, nullptr);
        select = m.Add(new CDEPTapVoiceSelect(&m.shell, kProxy, multitap::BlockController(0, kOffset)));
    }
    CCTRLController* TapControl(long tap) { return m.Block(tap, kOffset); }
    CCTRLController* Proxy() { return m.At(kProxy); }
    void Display(float tap) { m.At(kDisplayedTap)->SetValue(tap, kReasonUser, nullptr); }

    MultiTapShell m;
    CDEPTapVoiceSelect* select = nullptr;
};

TEST_F(TapVoiceSelectTest, LockedWithoutDisplayedTapAndRefusesEdits) {
    EXPECT_TRUE(select->IsLocked());
    Proxy()->SetStep(70, kReasonUser, nullptr);
    EXPECT_NE(Proxy()->GetCurrentStep(), 70);
    EXPECT_EQ(Proxy()->GetStateFlags() & 0x1c0210u, 0x1c0010u);
    EXPECT_EQ(TapControl(4)->GetStateFlags() & 0x180200u, 0x180200u);
}

TEST_F(TapVoiceSelectTest, ProxyMirrorsTheDisplayedTap) {
    Display(2.0f);
    EXPECT_FALSE(select->IsLocked());
    EXPECT_EQ(Proxy()->GetCurrentStep(), 12);

    Proxy()->SetStep(55, kReasonUser, nullptr);
    EXPECT_EQ(TapControl(2)->GetCurrentStep(), 55);
    Proxy()->SetStep(56, kReasonRestore, nullptr);
    EXPECT_EQ(TapControl(2)->GetCurrentStep(), 55) << "a restored proxy writes no tap";

    TapControl(2)->SetStep(60, kReasonUser, nullptr);
    EXPECT_EQ(Proxy()->GetCurrentStep(), 60);
    TapControl(3)->SetStep(80, kReasonUser, nullptr);
    EXPECT_EQ(Proxy()->GetCurrentStep(), 60) << "another tap's change is not shown";

    Display(5.0f);
    EXPECT_EQ(Proxy()->GetCurrentStep(), 15);
    EXPECT_EQ(TapControl(2)->GetCurrentStep(), 60);
}

TEST_F(TapVoiceSelectTest, TouchAndDefaultFollowTheDisplayedTap) {
    Display(1.0f);
    Proxy()->SetTouched(true, nullptr);
    EXPECT_TRUE(TapControl(1)->IsTouched());
    Display(4.0f);
    EXPECT_FALSE(TapControl(1)->IsTouched()) << "changing the displayed tap releases the touched one";

    TapControl(4)->SetDefault(33.0f, nullptr);
    EXPECT_FLOAT_EQ(Proxy()->GetDefault(), 33.0f);
    TapControl(5)->SetDefault(44.0f, nullptr);
    EXPECT_FLOAT_EQ(Proxy()->GetDefault(), 33.0f);
}

TEST_F(TapVoiceSelectTest, NoDisplayedTapLocksAndReturnsTheProxyToItsDefault) {
    Proxy()->SetDefault(7.0f, nullptr);
    Display(3.0f);
    Proxy()->SetTouched(true, nullptr);
    Display(-1.0f);
    EXPECT_TRUE(select->IsLocked());
    EXPECT_FALSE(TapControl(3)->IsTouched());
    EXPECT_FLOAT_EQ(Proxy()->GetValue(), 7.0f);
    EXPECT_EQ(TapControl(3)->GetCurrentStep(), 13) << "the default goes to the proxy only";
    Proxy()->SetStep(90, kReasonUser, nullptr);
    EXPECT_EQ(TapControl(3)->GetCurrentStep(), 13);
}

}  // namespace
