// Buttons without images: what a press, drag and release of each kind sends
// and leaves behind, values set from outside, and slide groups that spread
// one toggle's value over the buttons a drag covers.

#include "toolkit/views/controls/button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "tests/toolkit/views/controls/button_fixture.h"

namespace {

using namespace button_test;

// One button (view 5, sender 7) at (10, 10) - (50, 40) of the root.
struct OneButton : RootFixture {
    GButton* button;
    explicit OneButton(long kind) : button(new GButton(&root, Frame(5, 10, 10, 40, 30), 7, kind)) {
        Open();
        Listen(button);
    }
    // "P20 D100 R100": press, drag, release at that x on the row y = 25;
    // "A20": an option-press.
    void Run(const std::string& script) {
        std::istringstream words(script);
        std::string word;
        while (words >> word) {
            const double x = std::stod(word.substr(1));
            if (word[0] == 'P') Press(x, 25);
            if (word[0] == 'A') Press(x, 25, kOption);
            if (word[0] == 'D') Drag(x, 25);
            if (word[0] == 'R') Release(x, 25);
        }
    }
};

TEST(ButtonPress, EachKindSendsItsEditAndLeavesItsValue) {
    struct Case {
        const char* name;
        long kind;
        long start;
        const char* script;
        Strings expected;
        long value;
        long state;
    };
    const long M = GButton::kMomentary, T = GButton::kToggle;
    const Case cases[] = {
        // On while held, wherever the pointer goes; the release sends no
        // value of its own, the end of the edit sends the final 0.
        {"momentary click", M, 0, "P20 R20", {"-12:5:0", "7:0:1 force", "7:0:0 force", "-13:5:0"}, 0, 0},
        {"momentary held outside", M, 0, "P20 D100 D20 D100 R100",
         {"-12:5:0", "7:0:1 force", "7:0:0 force", "-13:5:0"}, 0, 0},
        // A toggle flips at the press; the release outside keeps the flip.
        {"toggle on", T, 0, "P20 R20", {"-12:5:0", "7:0:1", "7:0:1 force", "-13:5:0"}, 1, 2},
        {"toggle off released outside", T, 1, "P20 D100 R100", {"-12:5:0", "7:0:0", "7:0:0 force", "-13:5:0"}, 0,
         0},
        // Option-click resets other controls; a button takes it as a press.
        {"toggle option-click", T, 0, "A20 R20", {"-12:5:0", "7:0:1", "7:0:1 force", "-13:5:0"}, 1, 2},
        // The right edge of the hit rectangle is outside.
        {"press on the right edge", T, 0, "P50 R50", {}, 0, 0},
        {"press left of the edge", T, 0, "P49 R49", {"-12:5:0", "7:0:1", "7:0:1 force", "-13:5:0"}, 1, 2},
    };
    for (const Case& c : cases) {
        OneButton f(c.kind);
        f.button->SetValue(c.start, false, false, false, 0, 0);
        f.Run(c.script);
        EXPECT_EQ(f.spy.log, c.expected) << c.name;
        EXPECT_EQ(f.button->GetValue(0), c.value) << c.name;
        EXPECT_EQ(f.button->GetButtonState(), c.state) << c.name;
        EXPECT_FALSE(f.button->IsTracking()) << c.name;
    }
}

TEST(ButtonPress, AMomentaryButtonStaysOnOutsideUntilTheRelease) {
    OneButton f(GButton::kMomentary);
    f.Press(20, 25);
    f.Drag(150, 90);
    EXPECT_EQ(f.button->GetValue(0), 1);
    EXPECT_EQ(f.button->GetButtonState(), GButton::kStateOn);
    f.Release(150, 90);
    EXPECT_EQ(f.button->GetValue(0), 0);
    EXPECT_EQ(f.button->GetButtonState(), GButton::kStateOff);
}

// A plug-in may put a momentary button's parameter back at once (a tap
// button counts presses): the drags and the release of the same press are
// no new presses.
TEST(ButtonPress, AMomentaryPressIsToldOnceWhenItsValueIsPutBack) {
    OneButton f(GButton::kMomentary);
    f.Press(20, 25);
    f.button->SetValue(0, true, false, false, 0, 0);
    f.Drag(30, 25);
    f.Drag(150, 90);
    f.Release(20, 25);
    EXPECT_EQ(std::count(f.spy.log.begin(), f.spy.log.end(), "7:0:1 force"), 1);
    f.Press(20, 25);
    f.Release(20, 25);
    EXPECT_EQ(std::count(f.spy.log.begin(), f.spy.log.end(), "7:0:1 force"), 2) << "the next press is told again";
}

TEST(ButtonState, AControlTellsWhetherItIsAButton) {
    OneButton f(GButton::kToggle);
    GControl* control = f.button;
    EXPECT_EQ(control->GetButton(), f.button);
    auto* plain = new GControl(&f.root, 9, {0, 0, 5, 5}, 0, 0, 0, 1, 1);
    EXPECT_EQ(plain->GetButton(), nullptr);
}

TEST(ButtonState, FollowsValuesSetFromOutsideExceptDuringAPress) {
    OneButton f(GButton::kToggle);
    f.button->SetValue(1, true, false, false, 0, 0);
    EXPECT_EQ(f.button->GetButtonState(), GButton::kStateOn);
    f.button->SetValue(0, true, false, false, 0, 0);
    EXPECT_EQ(f.button->GetButtonState(), GButton::kStateOff);
    f.Press(20, 25);
    EXPECT_EQ(f.button->GetButtonState(), GButton::kStatePressed);
    f.button->SetValue(0, true, false, false, 0, 0);  // automation during the press
    EXPECT_EQ(f.button->GetButtonState(), GButton::kStatePressed);
    f.Release(20, 25);
    EXPECT_EQ(f.button->GetButtonState(), GButton::kStateOff) << "the release shows the value as it is";
    EXPECT_EQ(f.spy.log, (Strings{"-12:5:0", "7:0:1", "7:0:0 force", "-13:5:0"}));
}

// Three toggle buttons in a row, all in one slide group: A (view 1, sender
// 11) at x 10-50, B (2, 12) at 60-100, C (3, 13) at 110-150, y 10-40.
struct SlideRow : RootFixture {
    GButton* buttons[3];
    MessageSpy spies[3];
    GRP<GSlideActivation> group{new GSlideActivation};
    SlideRow() {
        for (long i = 0; i < 3; ++i) {
            buttons[i] = new GButton(&root, Frame(i + 1, 10 + 50 * i, 10, 40, 30), 11 + i, GButton::kToggle);
            buttons[i]->AddListener(&spies[i]);
            EXPECT_TRUE(buttons[i]->AddSlideActivation(group));
        }
        Open();
    }
    std::vector<long> Values() const {
        return {buttons[0]->GetValue(0), buttons[1]->GetValue(0), buttons[2]->GetValue(0)};
    }
};

TEST(ButtonSlide, ADragSpreadsTheFirstValueAndRestoresWhatItLeaves) {
    SlideRow f;
    f.Press(30, 25);
    EXPECT_EQ(f.Values(), (std::vector<long>{1, 0, 0}));
    EXPECT_EQ(f.group->GetSlideValue(), 1);
    f.Drag(130, 30);
    EXPECT_EQ(f.Values(), (std::vector<long>{1, 1, 1}));
    EXPECT_EQ(f.group->GetRect(), GGeoRect<float>(30, 25, 130, 30)) << "from the centre of A to the pointer";
    f.Drag(80, 20);  // back onto B: C gets its own value back
    EXPECT_EQ(f.Values(), (std::vector<long>{1, 1, 0}));
    f.Release(80, 20);
    EXPECT_EQ(f.group->GetSlideValue(), GSlideActivation::kNoSlide);
    EXPECT_TRUE(f.group->GetRect().IsEmpty());
    // Every button's edit that began also ended.
    EXPECT_EQ(f.spies[0].log, (Strings{"-12:1:0", "11:0:1", "11:0:1 force", "-13:1:0"}));
    EXPECT_EQ(f.spies[1].log, (Strings{"-12:2:0", "12:0:1 force", "12:0:1 force", "-13:2:0"}));
    EXPECT_EQ(f.spies[2].log, (Strings{"-12:3:0", "13:0:1 force", "13:0:0 force", "13:0:0 force", "-13:3:0"}));
    for (GButton* button : f.buttons) EXPECT_EQ(button->GetButtonState(), button->GetValue(0) == 1 ? 2 : 0);
}

TEST(ButtonSlide, AButtonIsCoveredOnlyPastItsLeftEdgeAndAMomentaryButtonDoesNotSlide) {
    SlideRow f;
    f.buttons[2]->SetValue(1, false, false, false, 0, 0);
    f.Press(30, 25);
    f.Drag(60, 25);  // the left edge of B: touched, not entered
    EXPECT_EQ(f.Values(), (std::vector<long>{1, 0, 1}));
    f.Drag(61, 25);
    EXPECT_EQ(f.Values(), (std::vector<long>{1, 1, 1}));
    f.Release(61, 25);

    OneButton momentary(GButton::kMomentary);
    GRP<GSlideActivation> group(new GSlideActivation);
    momentary.button->AddSlideActivation(group);
    momentary.Press(20, 25);
    EXPECT_EQ(group->GetSlideValue(), GSlideActivation::kNoSlide);
    momentary.Release(20, 25);
}

TEST(ButtonSlide, MembershipIsKeptOnBothSidesAndLeftByAButtonThatGoes) {
    SlideRow f;
    EXPECT_FALSE(f.buttons[0]->AddSlideActivation(f.group)) << "already a member";
    EXPECT_FALSE(f.buttons[0]->AddSlideActivation(GRP<GSlideActivation>()));
    EXPECT_FALSE(f.group->AddButton(nullptr));
    EXPECT_EQ(f.group->GetButtons().size(), 3u);
    EXPECT_TRUE(f.buttons[0]->RemoveSlideActivation(f.group));
    EXPECT_FALSE(f.buttons[0]->RemoveSlideActivation(f.group));
    EXPECT_EQ(f.group->GetButtons().size(), 2u);

    // A button that goes leaves the group: the next slide meets only the
    // buttons that are left (under AddressSanitizer a dangling member fails).
    delete f.buttons[1];
    EXPECT_EQ(f.group->GetButtons().size(), 1u);
    EXPECT_EQ(f.group->GetButtons().count(f.buttons[2]), 1u);
    f.buttons[2]->AddSlideActivation(GRP<GSlideActivation>(new GSlideActivation));
    EXPECT_TRUE(f.buttons[2]->RemoveAllSlideActivations());
    EXPECT_FALSE(f.buttons[2]->RemoveAllSlideActivations());
    EXPECT_TRUE(f.group->GetButtons().empty());
}

// A listener may take a member away in the middle of a slide (an editor
// that rebuilds a page); the slide goes on with the members that are left.
TEST(ButtonSlide, AListenerMayDeleteAMemberDuringTheSlide) {
    SlideRow f;
    struct Remover : GListener {
        GButton* doomed = nullptr;
        void Message(GChangeMessage& m) override {
            if (m.GetId() > 0 && doomed) {
                delete doomed;
                doomed = nullptr;
            }
        }
    } remover;
    remover.doomed = f.buttons[2];
    f.buttons[1]->AddListener(&remover);
    f.Press(30, 25);
    f.Drag(130, 25);  // B changes, its listener deletes C
    EXPECT_EQ(f.group->GetButtons().size(), 2u);
    f.Drag(20, 25);
    f.Release(20, 25);
    EXPECT_EQ(f.buttons[0]->GetValue(0), 1);
    EXPECT_EQ(f.buttons[1]->GetValue(0), 0);
    f.buttons[1]->RemoveListener(&remover);
}

TEST(ButtonSlide, SettersAnswerWhetherSomethingChanged) {
    GRP<GSlideActivation> group(new GSlideActivation);
    EXPECT_TRUE(group->SetSlideValue(1));
    EXPECT_FALSE(group->SetSlideValue(1));
    EXPECT_TRUE(group->SetRect({1, 2, 3, 4}));
    EXPECT_FALSE(group->SetRect({1, 2, 3, 4}));
    EXPECT_TRUE(group->EndSlide());
    EXPECT_FALSE(group->EndSlide());
    EXPECT_FALSE(group->RemoveAllButtons());
    EXPECT_FALSE(group->BeginSlide(nullptr));
}

}  // namespace
