// The edit block's plain couplings: a section switched on by a user's edit of
// one of its settings, and a setting shown from both ends.

#include <gtest/gtest.h>

#include "plugin-framework/multi_tap_dependencies.h"
#include "tests/plugin-framework/multi_tap_test_shell.h"

namespace {

using multitap::BlockController;

// Tap A's "Pitch Enable" (offset 20) and "Pitch Transpose" (offset 19).
const long kSwitch = BlockController(0, 20);
const long kSetting = BlockController(0, 19);

class EnableOnEditTest : public ::testing::Test {
protected:
    CDEPEnableOnEdit* Make() { return m.Add(new CDEPEnableOnEdit(&m.shell, kSwitch, 0, 1, {kSetting})); }
    // A user's drag: touched, moved, released.
    void Drag(long index, long step) {
        m.At(index)->SetTouched(true, nullptr);
        m.At(index)->SetStep(step, kReasonUser, nullptr);
        m.At(index)->SetTouched(false, nullptr);
    }
    MultiTapShell m;
};

TEST_F(EnableOnEditTest, AUsersEditOfASettingSwitchesItsSectionOnOnce) {
    CDEPEnableOnEdit* dependency = Make();
    EXPECT_TRUE(dependency->IsArmed()) << "the switch starts off";
    // Automation without a gesture leaves the section as it is.
    m.At(kSetting)->SetStep(40, kReasonUser, nullptr);
    EXPECT_EQ(m.At(kSwitch)->GetStep(), 0);
    Drag(kSetting, 60);
    EXPECT_EQ(m.At(kSwitch)->GetStep(), 1);
    EXPECT_FALSE(dependency->IsArmed());
    // Switched off by the user, it stays off while the setting is edited.
    m.At(kSwitch)->SetStep(0, kReasonUser, nullptr);
    Drag(kSetting, 70);
    EXPECT_EQ(m.At(kSwitch)->GetStep(), 0);
}

TEST_F(EnableOnEditTest, ASettingLoadedOffArmsItAgainLoadedOnDoesNot) {
    CDEPEnableOnEdit* dependency = Make();
    Drag(kSetting, 10);
    ASSERT_FALSE(dependency->IsArmed());
    struct Case { long loaded; bool armed; long afterEdit; };
    for (const Case c : {Case{0, true, 1}, Case{1, false, 0}}) {
        m.At(kSwitch)->SetStep(c.loaded, kReasonRestore, nullptr);
        EXPECT_EQ(dependency->IsArmed(), c.armed) << c.loaded;
        // Off again without telling anyone, to see whether an edit switches.
        m.At(kSwitch)->SetStep(0, kReasonSilent, nullptr);
        Drag(kSetting, 20 + c.loaded);
        EXPECT_EQ(m.At(kSwitch)->GetStep(), c.afterEdit) << c.loaded;
    }
}

TEST(MirrorStepsTest, EachSideShowsTheOtherFromTheOppositeEnd) {
    MultiTapShell m;
    // The edit block's "Pan Radius (Diversity)" and "Diversity".
    const long radius = 684, diversity = 685;
    m.Add(new CDEPMirrorSteps(&m.shell, radius, diversity));
    m.At(radius)->SetStep(30, kReasonUser, nullptr);
    EXPECT_EQ(m.At(diversity)->GetStep(), 70);
    m.At(diversity)->SetStep(10, kReasonUser, nullptr);
    EXPECT_EQ(m.At(radius)->GetStep(), 90);
    // A setting being read brings both values itself.
    m.At(radius)->SetStep(50, kReasonRestore, nullptr);
    EXPECT_EQ(m.At(diversity)->GetStep(), 10);
    // A gesture on the mirror is one on the radius.
    m.At(diversity)->SetTouched(true, nullptr);
    EXPECT_TRUE(m.At(radius)->IsTouched());
    m.At(diversity)->SetTouched(false, nullptr);
    EXPECT_FALSE(m.At(radius)->IsTouched());
}

}  // namespace
