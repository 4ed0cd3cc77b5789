#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "plugin-framework/dependency.h"
#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/plugin_dependencies.h"
#include "plugin-framework/tempo_sync_controllers.h"
#include "tests/plugin-framework/test_shell.h"
#include "toolkit/foundation/exceptions.h"

namespace {

// A shell with controllers 1..n made by the test; dependencies are added to
// the shell, which owns them.
class DependencyTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(shell.Start(host), 0); }
    CCTRLController* AddLinear(long steps = 100) {
        auto* controller = new CCTRLLinear("P", nullptr, "", 0.0f, static_cast<float>(steps), steps, &shell, 0, "%f", 0);
        shell.AddController(controller);
        shell.IndexControllers();
        return controller;
    }
    template <typename T>
    T* AddOwned(T* controller) {
        shell.AddController(controller);
        shell.IndexControllers();
        return controller;
    }
    CTestHost host;
    CTestShell shell;
};

struct KeepOrderCase {
    long moved;  // 1 lower, 2 upper
    long step;
    long reason;
    long lower;
    long upper;
};

TEST_F(DependencyTest, KeepOrderMovesTheOtherEndAlong) {
    const KeepOrderCase cases[] = {
        {1, 50, kReasonUser, 50, 50},
        {2, 20, kReasonUser, 20, 20},
        {1, 35, kReasonUser, 35, 40},
        {1, 50, kReasonRestore, 50, 40},
    };
    for (const KeepOrderCase& c : cases) {
        CTestShell local;
        CTestHost localHost;
        ASSERT_EQ(local.Start(localHost), 0);
        for (int i = 0; i < 2; ++i) {
            local.AddController(new CCTRLLinear("P", nullptr, "", 0.0f, 100.0f, 100, &local, 0, "%f", 0));
        }
        local.IndexControllers();
        local.AddDependency(new CDEPKeepOrder(&local, 1, 2));
        local.SetParameterStep(1, 30, kReasonUser);
        local.SetParameterStep(2, 40, kReasonUser);
        local.SetParameterStep(c.moved, c.step, c.reason);
        EXPECT_EQ(local.GetParameterStep(1), c.lower) << c.moved << " to " << c.step;
        EXPECT_EQ(local.GetParameterStep(2), c.upper) << c.moved << " to " << c.step;
        EXPECT_EQ(local.GetParameterFlags(1) & 0x180000u, 0x180000u);
    }
}

TEST_F(DependencyTest, LinkValuesOneWayAndTwoWay) {
    CCTRLController* a = AddLinear();
    CCTRLController* b = AddLinear();
    CCTRLController* c = AddLinear();
    CCTRLController* d = AddLinear();
    shell.AddDependency(new CDEPLinkValues(&shell, 1, 2, true));
    shell.AddDependency(new CDEPLinkValues(&shell, 3, 4, false));

    a->SetStep(10, kReasonUser, nullptr);
    EXPECT_EQ(b->GetCurrentStep(), 10);
    b->SetStep(20, kReasonUser, nullptr);
    EXPECT_EQ(a->GetCurrentStep(), 10) << "one-way: the target does not move the source";

    c->SetStep(30, kReasonUser, nullptr);
    EXPECT_EQ(d->GetCurrentStep(), 30);
    d->SetStep(40, kReasonUser, nullptr);
    EXPECT_EQ(c->GetCurrentStep(), 40);
    d->SetStep(50, kReasonRestore, nullptr);
    EXPECT_EQ(c->GetCurrentStep(), 40) << "a restored target is not copied back";
    c->SetStep(60, kReasonRestore, nullptr);
    EXPECT_EQ(d->GetCurrentStep(), 60) << "a restored source is";
}

TEST_F(DependencyTest, MomentarySpringsBackAtOnceOrOnRelease) {
    auto* instant = AddOwned(new CCTRLMenuOnOff("Tap", nullptr, &shell, 0));
    auto* held = AddOwned(new CCTRLMenuOnOff("Hold", nullptr, &shell, 0));
    auto* restless = AddOwned(new CCTRLMenuOnOff("Odd", nullptr, &shell, 0));
    shell.AddDependency(new CDEPMomentary(&shell, 1, 0.0f, false));
    shell.AddDependency(new CDEPMomentary(&shell, 2, 0.0f, true));
    auto* noRest = new CDEPMomentary(&shell, 3, 5.0f, false);
    shell.AddDependency(noRest);

    instant->SetStep(1, kReasonUser, nullptr);
    EXPECT_EQ(instant->GetCurrentStep(), 0);

    held->SetTouched(true, nullptr);
    held->SetStep(1, kReasonUser, nullptr);
    EXPECT_EQ(held->GetCurrentStep(), 1) << "held down";
    held->SetTouched(false, nullptr);
    EXPECT_EQ(held->GetCurrentStep(), 0);
    held->SetTouched(true, nullptr);
    held->SetTouched(false, nullptr);
    EXPECT_EQ(held->GetCurrentStep(), 0);

    EXPECT_EQ(noRest->GetRestStep(), -1);
    restless->SetStep(1, kReasonUser, nullptr);
    EXPECT_EQ(restless->GetCurrentStep(), 0) << "a rest value without a step clamps to step 0";
}

TEST_F(DependencyTest, MenuToRadioButtonsMirrorEachOther) {
    auto* menu = AddOwned(new CCTRLMenu("Mode", nullptr, "", 4, &shell, 0, false));
    for (long i = 0; i < 4; ++i) menu->SetEntry(i, i == 0 ? "none" : "mode", static_cast<float>(i));
    CCTRLController* buttons[3];
    for (auto& button : buttons) button = AddOwned(new CCTRLMenuOnOff("B", nullptr, &shell, 0));
    auto* radio = new CDEPMenuToRadioButton(&shell, 1, 0.0f);
    for (long i = 0; i < 3; ++i) radio->AddButton(2 + i, static_cast<float>(i + 1));
    radio->AddButton(99, 1.0f);  // ignored: no such controller
    shell.AddDependency(radio);

    menu->SetStep(2, kReasonUser, nullptr);
    EXPECT_EQ(buttons[0]->GetCurrentStep(), 0);
    EXPECT_EQ(buttons[1]->GetCurrentStep(), 1);
    EXPECT_EQ(buttons[2]->GetCurrentStep(), 0);

    buttons[2]->SetStep(1, kReasonUser, nullptr);
    EXPECT_EQ(menu->GetCurrentStep(), 3);
    EXPECT_EQ(buttons[1]->GetCurrentStep(), 0);
    buttons[2]->SetStep(0, kReasonUser, nullptr);
    EXPECT_EQ(menu->GetCurrentStep(), 0) << "nothing on: the none step";

    menu->SetStep(1, kReasonUser, nullptr);
    buttons[1]->SetStep(1, kReasonSilent, nullptr);  // two on at once, silently
    buttons[1]->SetStep(0, kReasonUser, nullptr);
    EXPECT_EQ(menu->GetCurrentStep(), 1) << "another button is still on";
    EXPECT_EQ(menu->GetStateFlags() & 0x180218u, 0x180218u);
}

TEST_F(DependencyTest, RandomizeOnStepRerollsTargetsAndResetsTheTriggerSilently) {
    auto* trigger = AddOwned(new CCTRLMenu("Phase", nullptr, "", 3, &shell, 0, false));
    for (long i = 0; i < 3; ++i) trigger->SetEntry(i, "entry", static_cast<float>(i));
    CCTRLController* seed = AddLinear(1000);
    seed->SetStep(500, kReasonUser, nullptr);
    auto* randomize = new CDEPRandomizeOnStep(&shell, 1, 2, 1, -1);
    randomize->AddController(seed);
    randomize->AddController(nullptr);
    shell.AddDependency(randomize);
    std::srand(7);
    host.notifications.clear();

    trigger->SetStep(2, kReasonUser, nullptr);
    EXPECT_EQ(trigger->GetCurrentStep(), 1);
    EXPECT_NE(seed->GetCurrentStep(), 500) << "re-rolled by up to half of the whole range";
    const long triggerIndex = trigger->GetIndex();
    long triggerNotices = 0;
    for (const auto& n : host.notifications) triggerNotices += n.index == triggerIndex;
    EXPECT_EQ(triggerNotices, 1) << "only the user's change is reported, not the reset";
}

TEST_F(DependencyTest, SwitchGroupMovesMembersBetweenFreeAndSync) {
    auto* sync = AddOwned(new CCTRLMenuSync("Sync", nullptr, &shell, 0));
    auto* time = AddOwned(new CCTRLPolySync("Delay Time", nullptr, "ms", 0.0f, 2000.0f, 2, 300, &shell, 0, "#4.2f",
                                            3, 0.0f, 21, nullptr, 0.0f, false, false));
    auto* group = new CDEPSwitchGroup(&shell, 1);
    group->AddController(time);
    shell.AddDependency(group);
    time->SetValue(500.0f, kReasonUser, nullptr);

    sync->SetStep(1, kReasonUser, nullptr);
    EXPECT_TRUE(time->IsSynced());
    EXPECT_FLOAT_EQ(time->GetValue(), 0.25f) << "converted: reason above 2";
    sync->SetStep(0, kReasonSpringBack, nullptr);
    EXPECT_FALSE(time->IsSynced());
    EXPECT_NE(time->GetValue(), 500.0f) << "not converted: the step keeps its meaning in the free mode";
}

TEST_F(DependencyTest, DependenciesRefuseUnknownControllersAndUnregisterOnDestruction) {
    EXPECT_THROW(CDEPKeepOrder(&shell, 1, 2), GSysMemoryException);
    EXPECT_THROW(CDEPKeepOrder(nullptr, 1, 2), GSysMemoryException);
    CCTRLController* a = AddLinear();
    CCTRLController* b = AddLinear();
    {
        CDEPLinkValues link(&shell, 1, 2, true);
        a->SetStep(5, kReasonUser, nullptr);
        EXPECT_EQ(b->GetCurrentStep(), 5);
    }
    a->SetStep(9, kReasonUser, nullptr);
    EXPECT_EQ(b->GetCurrentStep(), 5) << "a destroyed dependency is no longer told";
}

struct PhaseCase {
    long menuBefore;
    bool buttonA;  // which button the user switches
    long buttonStep;
    long menuAfter;
};

TEST_F(DependencyTest, PhaseMenuFollowsItsTwoButtons) {
    auto* menu = AddOwned(new CCTRLMenu("Phase", nullptr, "", 4, &shell, 0, false));
    for (long i = 0; i < 4; ++i) menu->SetEntry(i, "entry", static_cast<float>(i));
    auto* a = AddOwned(new CCTRLMenuOnOff("A", nullptr, &shell, 0));
    auto* b = AddOwned(new CCTRLMenuOnOff("B", nullptr, &shell, 0));
    shell.AddDependency(new CDEPPhaseReworked(&shell, 1, 2, 3, true));

    // Entries: 0 none, 1 both, 2 A only, 3 B only.
    const PhaseCase cases[] = {
        {0, true, 1, 2}, {3, true, 1, 1}, {2, true, 0, 0}, {1, true, 0, 3},
        {0, false, 1, 3}, {2, false, 1, 1}, {3, false, 0, 0}, {1, false, 0, 2},
    };
    for (const PhaseCase& c : cases) {
        menu->SetStep(c.menuBefore, kReasonUser, nullptr);
        EXPECT_EQ(a->GetCurrentStep(), c.menuBefore == 1 || c.menuBefore == 2 ? 1 : 0);
        EXPECT_EQ(b->GetCurrentStep(), c.menuBefore == 1 || c.menuBefore == 3 ? 1 : 0);
        (c.buttonA ? a : b)->SetStep(c.buttonStep, kReasonUser, nullptr);
        EXPECT_EQ(menu->GetCurrentStep(), c.menuAfter) << c.menuBefore << (c.buttonA ? " A " : " B ") << c.buttonStep;
    }
}

TEST_F(DependencyTest, DerivedValuesFollowTheirSources) {
    CCTRLController* source = AddOwned(new CCTRLLinear("Decay", nullptr, "", -10, 10, 20, &shell, 0, "%f", 0));
    CCTRLController* decay = AddOwned(new CCTRLLinear("Feedback", nullptr, "", -2, 2, 4000, &shell, 0, "%f", 0));
    shell.AddDependency(new CDEPDelayDecayReworked(&shell, 1, 2));
    source->SetValue(-5.0f, kReasonUser, nullptr);
    EXPECT_NEAR(decay->GetValue(), -(10.0f * 10.0f * 10.0f * 10.0f) * 0.00001f, 0.001f);

    CCTRLController* a = AddLinear();
    CCTRLController* b = AddLinear();
    CCTRLController* sum = AddLinear(300);
    shell.AddDependency(new CDEPDelayMappping(&shell, sum, a, b));
    a->SetValue(40.0f, kReasonUser, nullptr);
    b->SetValue(25.0f, kReasonUser, nullptr);
    EXPECT_FLOAT_EQ(sum->GetValue(), 65.0f);
}

}  // namespace
