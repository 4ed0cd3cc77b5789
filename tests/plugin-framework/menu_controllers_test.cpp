#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "plugin-framework/menu_controllers.h"
#include "tests/plugin-framework/test_shell.h"

namespace {

std::string StepText(CCTRLController& controller, long step) {
    char text[64];
    controller.StepToText(text, sizeof text, step);
    return text;
}

TEST(Menu, NewMenuShowsNonameTextsAndRefusesItsDefault) {
    CTestShell shell;
    CCTRLMenu menu("Mode", nullptr, "", 3, &shell, 0, false);
    EXPECT_EQ(menu.GetStepCount(), 2);
    for (long i = 0; i < 3; ++i) {
        EXPECT_EQ(StepText(menu, i), "(noname " + std::to_string(i) + ")");
        float value = 0.0f;
        menu.StepToValue(i, &value);
        EXPECT_EQ(value, -1.0f);
    }
    EXPECT_FALSE(menu.SetValue(0.0f, kReasonUser, nullptr));
    EXPECT_EQ(StepText(menu, 3), "");
    EXPECT_TRUE(menu.GetStateFlags() & kCtrlMenu);
}

TEST(Menu, OnOffFindsValuesExactlyThenRounded) {
    CTestShell shell;
    CCTRLMenuOnOff onOff("Bypass", nullptr, &shell, 0);
    struct Case {
        float value;
        long step;
    };
    for (const Case& c : {Case{0.6f, 1}, Case{0.4f, 0}, Case{1.0f, 1}, Case{1.0000001f, 1}}) {
        onOff.SetValue(c.value, kReasonUser, nullptr);
        EXPECT_EQ(onOff.GetCurrentStep(), c.step) << c.value;
    }
    EXPECT_FALSE(onOff.SetValue(7.0f, kReasonUser, nullptr));
}

TEST(Menu, TypedTextMatchesExactlyThenByContainment) {
    CTestShell shell;
    CCTRLMenuOnOff onOff("Bypass", nullptr, &shell, 0);
    long step = -1;
    EXPECT_TRUE(onOff.TextToStep("on", &step));
    EXPECT_EQ(step, 1);
    EXPECT_TRUE(onOff.TextToStep("f", &step));
    EXPECT_EQ(step, 0);
    EXPECT_FALSE(onOff.TextToStep("x", &step));
    EXPECT_FALSE(onOff.TextToStep(nullptr, &step));

    CCTRLMenu waves("Wave", nullptr, "", 2, &shell, 0, false);
    waves.SetEntry(0, "Triangle", "Tri", 0.0f);
    waves.SetEntry(1, "Sine", "Sin", 1.0f);
    EXPECT_TRUE(waves.TextToStep("sin", &step));
    EXPECT_EQ(step, 1) << "the short text matches exactly";
    EXPECT_STREQ(waves.GetStepShortText(0), "Tri");
    EXPECT_EQ(waves.GetStepShortText(5), nullptr);
}

TEST(Menu, ToggleWithoutTextCarriesMinusOne) {
    CTestShell shell;
    CCTRLMenuToggle toggle("Mode", nullptr, &shell, "Fast", nullptr, 0);
    EXPECT_EQ(StepText(toggle, 1), "(noname 1)");
    float value = 0.0f;
    toggle.StepToValue(1, &value);
    EXPECT_EQ(value, -1.0f);
    CCTRLMenuSync sync("Sync", nullptr, &shell, 0);
    EXPECT_EQ(StepText(sync, 1), "Sync");
}

TEST(Menu, DisabledEntryIsSkippedOnTheNextChange) {
    CTestShell shell;
    CCTRLMenu menu("Mode", nullptr, "", 4, &shell, 0, false);
    menu.SetStep(2, kReasonUser, nullptr);
    menu.EnableEntry(2, false);
    EXPECT_EQ(menu.GetCurrentStep(), 2) << "disabling does not move the step";
    menu.SetStep(1, kReasonUser, nullptr);
    menu.SetStep(2, kReasonUser, nullptr);
    EXPECT_EQ(menu.GetCurrentStep(), 3);
    EXPECT_FALSE(menu.EnableEntryByValue(42.0f, true));
    menu.SetEntryValue(0, 42.0f);
    EXPECT_TRUE(menu.EnableEntryByValue(42.0f, false));
    EXPECT_FALSE(menu.IsStepEnabled(0));
    EXPECT_FALSE(menu.IsStepEnabled(9));
}

TEST(Menu, OwnedTextsSurviveTheCallersBuffer) {
    CTestShell shell;
    CCTRLMenu owning("Taps", nullptr, "", 2, &shell, 0, true);
    CCTRLMenu borrowing("Taps", nullptr, "", 2, &shell, 0, false);
    char buffer[16];
    std::strcpy(buffer, "Tap A");
    owning.SetEntry(0, buffer, 0.0f);
    borrowing.SetEntry(0, buffer, 0.0f);
    std::strcpy(buffer, "Tap B");
    EXPECT_EQ(StepText(owning, 0), "Tap A");
    EXPECT_EQ(StepText(borrowing, 0), "Tap B");
    owning.SetEntry(0, owning.GetEntryText(0), 1.0f);  // its own text handed back
    EXPECT_EQ(StepText(owning, 0), "Tap A");
    owning.SetEntry(7, "ignored", 1.0f);
}

}  // namespace

namespace {

TEST(Menu, ValueFollowsANewValueOfTheCurrentEntry) {
    CTestShell shell;
    CCTRLMenu menu("Tap", nullptr, "", 3, &shell, 0, false);
    menu.SetEntry(1, "B", 1.0f);
    menu.SetStep(1, kReasonUser, nullptr);
    ASSERT_FLOAT_EQ(menu.GetValue(), 1.0f);
    menu.SetEntry(1, "C", 2.0f);
    EXPECT_FLOAT_EQ(menu.GetValue(), 2.0f);
    menu.SetEntryValue(1, 5.0f);
    EXPECT_FLOAT_EQ(menu.GetValue(), 5.0f);
}

}  // namespace
