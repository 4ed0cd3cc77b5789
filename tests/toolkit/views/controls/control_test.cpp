// The control base in a root on a recording host: the exact messages of a
// press, drag and release, option-click, step keys, the wheel's edit that
// ends half a second after the last turn (on a run loop moved by hand),
// fine drags with shift, clamping and the step grid, linked controls, and
// controls that go away in the middle of a press.

#include "toolkit/views/controls/control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "platform/foundation/run_loop.h"
#include "tests/toolkit/views/core/recording_host.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/foundation/clock.h"
#include "toolkit/views/controls/sync_control_value.h"

namespace {

namespace appkit = platform::appkit;
using Strings = std::vector<std::string>;
using Rect = GGeoRect<float>;

// Records every message as "id:sub:value" and, for value messages, the
// force flag and whether the float word carries the same number.
struct MessageSpy : GListener {
    Strings log;
    void Message(GChangeMessage& m) override {
        std::string line = std::to_string(m.GetId()) + ":" + std::to_string(m.GetValueId()) + ":" +
                           std::to_string(m.GetValue());
        if (m.GetId() > 0) {
            line += m.IsFinal() ? " force" : "";
            if (m.GetSecondValueAsFloat() != static_cast<float>(m.GetValue())) line += " float-mismatch";
        }
        log.push_back(line);
    }
};

// A slider 100 points wide: the whole face is part 1 editing value 0, and
// the value is the tracked x less the drag offset. Shift drags move it a
// tenth as fast.
class TestSlider : public GControl {
public:
    TestSlider(GView* parent, long id, const Rect& frame, long senderId)
        : GControl(parent, id, frame, senderId, 0, 0, 100, 1) {}
    GHotSpot HitTestHotSpot(const Point&) override { return {1, 0}; }
    float GetMouseScale(long, long mode) override { return mode == 2 ? 0.1f : 1.0f; }

protected:
    void TrackMouse(const GHotSpot& hotSpot, bool, bool) override {
        const float x = GetCurrentMousePoint().x - GetDragOffset().x;
        SetValue(static_cast<long>(x), false, true, false, hotSpot.subPart, kMouseEdit);
    }
};

appkit::MouseEvent Mouse(double x, double y, appkit::Modifiers keys = {}) {
    appkit::MouseEvent event;
    event.location = {x, y};
    event.modifiers = keys;
    return event;
}

constexpr appkit::Modifiers kShift{false, false, false, true};
constexpr appkit::Modifiers kOption{false, true, false, false};
constexpr appkit::Modifiers kOptionShift{false, true, false, true};

// A 200 x 100 root with a slider (view id 5, sender 7) at (10, 10) - (110, 40).
struct ControlFixture {
    CRecordingHost host;
    CRecordingRoot root{200, 100};
    TestSlider* slider = new TestSlider(&root, 5, {10, 10, 110, 40}, 7);
    MessageSpy spy;
    ControlFixture() {
        root.AttachToHost(&host);
        root.Open(true, true, true);
        root.SetWindowActive(true);
        slider->AddListener(&spy);
        GControl::SetCurrentHotSpot({0, 0});
    }
    // A press at local x, released at once where it was; the log is cleared.
    void Click(double x, appkit::Modifiers keys = {}) {
        root.OnHostMouseDown(GMouseDownEvent(Mouse(10 + x, 20, keys)));
        root.OnHostMouseUp(GMouseUpEvent(Mouse(10 + x, 20, keys)));
        spy.log.clear();
    }
    void Press(double x, appkit::Modifiers keys = {}) {
        root.OnHostMouseDown(GMouseDownEvent(Mouse(10 + x, 20, keys)));
    }
    void Drag(double x, appkit::Modifiers keys = {}) {
        root.OnHostMouseDrag(GMouseDragEvent(Mouse(10 + x, 20, keys), {0, 0}));
    }
    void Release(double x, appkit::Modifiers keys = {}) {
        root.OnHostMouseUp(GMouseUpEvent(Mouse(10 + x, 20, keys)));
    }
};

TEST(ControlPress, PressDragAndReleaseSendOneEditWithItsValues) {
    ControlFixture f;
    f.Press(20);
    f.Drag(50);
    f.Drag(50);  // no change, no message
    f.Release(50);
    EXPECT_EQ(f.spy.log, (Strings{"-12:5:0", "7:0:20", "7:0:50", "7:0:50 force", "-13:5:0"}));
    EXPECT_EQ(f.slider->GetValue(0), 50);
    EXPECT_FALSE(f.slider->IsTracking());
    EXPECT_EQ(f.slider->GetClickHotSpot(), (GControl::GHotSpot{0, -1}));
    EXPECT_EQ(f.root.GetCaptureView(), nullptr);
}

TEST(ControlPress, OtherButtonsAndDisabledValuesAreIgnored) {
    ControlFixture f;
    appkit::MouseEvent right = Mouse(30, 20);
    right.button = appkit::MouseButton::right;
    f.root.OnHostMouseDown(GMouseDownEvent(right));
    f.root.OnHostMouseUp(GMouseUpEvent(right));
    f.slider->SetValueEnabled(false, 0);
    f.Press(40);
    f.Drag(60);
    f.Release(60);
    EXPECT_EQ(f.slider->GetValue(0), 0);
    for (const std::string& line : f.spy.log) EXPECT_EQ(line.rfind("-1", 0), 0u) << line;  // hover only
    EXPECT_FALSE(f.slider->IsTracking());
}

TEST(ControlPress, ValuesAreClampedAndQuantisedFromTheMinimum) {
    struct Case {
        long minimum, steps;
        double dragX;
        long expected;
    };
    // Over 0..100 in 5 steps the grid is 0, 25, 50, 75, 100; over 10..100 in
    // 4 steps it counts from 10: 10, 40, 70, 100.
    const Case cases[] = {
        {0, 0, 63, 63},  {0, 5, 60, 50},  {0, 5, 63, 75},  {0, 0, 150, 100},
        {0, 0, -20, 0},  {10, 4, 52, 40}, {10, 4, 56, 70}, {10, 4, 0, 10},
    };
    for (const Case& c : cases) {
        ControlFixture f;
        f.slider->SetMinValue(c.minimum, 0);
        f.slider->SetStepCount(c.steps, 0);
        f.Press(90);
        f.Drag(c.dragX);
        f.Release(c.dragX);
        EXPECT_EQ(f.slider->GetValue(0), c.expected) << c.minimum << "/" << c.steps << " at " << c.dragX;
        EXPECT_NE(std::find(f.spy.log.begin(), f.spy.log.end(), "-13:5:0"), f.spy.log.end());
    }
}

TEST(ControlPress, ShiftDragsMoveATenthAsFastWithoutAJumpWhenShiftIsLetGo) {
    ControlFixture f;
    f.Press(20, kShift);
    f.Drag(70, kShift);    // 20 + 50 / 10
    EXPECT_EQ(f.slider->GetValue(0), 25);
    f.Drag(80);            // shift let go: the value stays where it was
    EXPECT_EQ(f.slider->GetValue(0), 25);
    f.Drag(90);            // then follows the mouse one to one
    EXPECT_EQ(f.slider->GetValue(0), 35);
    f.Drag(90, kShift);    // shift again: scaled from here
    f.Drag(100, kShift);
    EXPECT_EQ(f.slider->GetValue(0), 36);
    f.Release(100, kShift);  // on the right edge, which is outside: the pointer left
    EXPECT_EQ(f.spy.log, (Strings{"-12:5:0", "7:0:20", "7:0:25", "7:0:35", "7:0:36", "7:0:36 force", "-13:5:0",
                                  "-11:5:7"}));
    EXPECT_EQ(f.slider->GetState() & GControl::kFineAdjust, 0u);
}

TEST(ControlOptionClick, RestoresTheResetValueOrAsksForIt) {
    struct Case {
        const char* name;
        long start;
        bool request;
        appkit::Modifiers keys;
        Strings expected;
        long value;
    };
    const Case cases[] = {
        {"reset", 80, false, kOption, {"-14:5:0", "7:0:30 force", "7:0:30 force", "-15:5:0"}, 30},
        {"already there", 30, false, kOption, {}, 30},
        {"request", 80, true, kOption, {"-17:5:0"}, 80},
        {"option and shift drag", 80, false, kOptionShift,
         {"-12:5:0", "7:0:40", "7:0:40 force", "-13:5:0"}, 40},
    };
    for (const Case& c : cases) {
        ControlFixture f;
        f.slider->SetResetValue(30, 0);
        f.slider->SetValue(c.start, false, false, false, 0, 0);
        if (c.request) f.slider->SetResetRequestEnabled(true);
        f.Press(40, c.keys);
        f.Release(40, c.keys);
        EXPECT_EQ(f.spy.log, c.expected) << c.name;
        EXPECT_EQ(f.slider->GetValue(0), c.value) << c.name;
    }
}

TEST(ControlOptionClick, TheTwoResetBehavioursExcludeEachOther) {
    ControlFixture f;
    EXPECT_TRUE(f.slider->IsResetToDefaultEnabled());
    f.slider->SetResetRequestEnabled(true);
    EXPECT_FALSE(f.slider->IsResetToDefaultEnabled());
    f.slider->SetResetToDefaultEnabled(true);
    EXPECT_FALSE(f.slider->IsResetRequestEnabled());
}

TEST(ControlKeys, StepKeysActOnTheValueOfTheLastPress) {
    ControlFixture f;
    appkit::KeyEvent plus;
    plus.characters = "+";
    appkit::KeyEvent minus;
    minus.characters = "-";
    appkit::KeyEvent other;
    other.characters = "a";
    f.root.SetFocusView(f.slider);
    EXPECT_FALSE(f.root.OnHostKeyDown(GKeyDownEvent(plus)));  // no press yet
    f.Click(40);
    EXPECT_TRUE(f.root.OnHostKeyDown(GKeyDownEvent(plus)));
    EXPECT_TRUE(f.root.OnHostKeyDown(GKeyDownEvent(minus)));
    EXPECT_TRUE(f.root.OnHostKeyDown(GKeyDownEvent(minus)));
    EXPECT_FALSE(f.root.OnHostKeyDown(GKeyDownEvent(other)));
    EXPECT_EQ(f.spy.log, (Strings{"-14:5:0", "7:0:41 force", "7:0:41 force", "-15:5:0",  //
                                  "-14:5:0", "7:0:40 force", "7:0:40 force", "-15:5:0",  //
                                  "-14:5:0", "7:0:39 force", "7:0:39 force", "-15:5:0"}));
}

// The toolkit's timers follow the loop, so the half second is exact.
struct LoopClock {
    platform::foundation::ManualRunLoop loop;
    LoopClock() {
        loop.advance(std::chrono::milliseconds(10000));
        GTimer::FollowRunLoop(&loop);
    }
    ~LoopClock() { GTimer::FollowRunLoop(nullptr); }
    void Advance(long ms) {
        loop.advance(std::chrono::milliseconds(ms));
        GTimerMixin::FireAll();
    }
};

TEST(ControlWheel, TheEditEndsHalfASecondAfterTheLastTurn) {
    LoopClock clock;
    ControlFixture f;
    f.Click(40);
    auto wheel = [&](long dx, long dy) {
        return f.root.OnHostMouseWheel(GMouseWheelEvent({50, 20}, {}, {dx, dy}));
    };
    EXPECT_TRUE(wheel(0, 3));
    clock.Advance(300);
    EXPECT_TRUE(wheel(-2, 5));  // the horizontal turn wins
    clock.Advance(499);
    EXPECT_EQ(f.spy.log, (Strings{"-14:5:0", "7:0:43 force", "7:0:41 force"}));
    clock.Advance(1);
    EXPECT_EQ(f.spy.log, (Strings{"-14:5:0", "7:0:43 force", "7:0:41 force", "7:0:41 force", "-15:5:0"}));
    clock.Advance(2000);
    EXPECT_EQ(f.spy.log.size(), 5u);
}

TEST(ControlWheel, NothingHappensBeforeAnyPress) {
    ControlFixture f;
    f.root.SetFocusView(f.slider);
    EXPECT_FALSE(f.root.OnHostMouseWheel(GMouseWheelEvent({50, 20}, {}, {0, 3})));
    EXPECT_EQ(f.slider->GetValue(0), 0);
}

TEST(ControlValues, SetValueAnswersWhetherTheValueChanged) {
    ControlFixture f;
    f.slider->SetStepCount(5, 0);
    EXPECT_TRUE(f.slider->SetValue(50, false, true, false, 0, 2));
    EXPECT_FALSE(f.slider->SetValue(50, false, true, false, 0, 2));
    EXPECT_FALSE(f.slider->SetValue(55, false, true, true, 0, 2));  // quantises back to 50
    EXPECT_FALSE(f.slider->SetValue(1, false, true, true, 9, 2));   // no such value
    // A range without width is at norm 0.
    EXPECT_TRUE(f.slider->SetValueRange(0, 40, 40, 3));
    EXPECT_EQ(f.slider->GetValue(3), 40);
    EXPECT_EQ(f.slider->GetNormValue(3), 0.0f);
    // With no pointer over the root no edit is announced; the value still goes out.
    EXPECT_EQ(f.spy.log, (Strings{"7:0:50"}));
}

TEST(ControlHover, EnteringAndLeavingAreAnnounced) {
    ControlFixture f;
    f.root.OnHostMouseMoved(GMouseEvent({30, 20}, {}));
    f.root.OnHostMouseMoved(GMouseEvent({40, 20}, {}));
    f.root.OnHostMouseMoved(GMouseEvent({150, 80}, {}));
    EXPECT_EQ(f.spy.log, (Strings{"-10:5:7", "-11:5:7"}));
    EXPECT_EQ(f.slider->GetHoverHotSpot(), (GControl::GHotSpot{0, -1}));
}

TEST(ControlSync, ALeaderMovesItsFollowersSilently) {
    ControlFixture f;
    auto* follower = new TestSlider(&f.root, 8, {10, 50, 110, 80}, 8);
    follower->SetMaxValue(200, 0);
    MessageSpy followerSpy;
    follower->AddListener(&followerSpy);
    // The leader's value messages carry its sender id, which is its view id here.
    auto* leader = new TestSlider(&f.root, 9, {120, 10, 190, 40}, 9);
    GSyncControlValue sync;
    sync.AddControl(leader, 0, GSyncControlValue::kLeads);
    sync.AddControl(follower, 0, GSyncControlValue::kFollows);
    leader->SetValue(30, false, true, false, 0, 2);
    EXPECT_EQ(follower->GetValue(0), 60);
    EXPECT_TRUE(followerSpy.log.empty());
    sync.RemoveControl(leader, 0);
    sync.RemoveControl(follower, 0);
}

TEST(ControlSync, AControlThatGoesLeavesItsSynchronisation) {
    ControlFixture f;
    auto* leader = new TestSlider(&f.root, 9, {120, 10, 190, 40}, 9);
    auto* follower = new TestSlider(&f.root, 8, {10, 50, 110, 80}, 8);
    GSyncControlValue sync;
    sync.AddControl(leader, 0, GSyncControlValue::kLeads);
    sync.AddControl(follower, 0, GSyncControlValue::kFollows);
    delete follower;
    ASSERT_EQ(sync.GetEntries().size(), 1u);
    leader->SetValue(30, false, true, false, 0, 2);  // reaches no dead follower
    delete leader;
    EXPECT_TRUE(sync.GetEntries().empty());
    EXPECT_TRUE(sync.GetSenders().empty());
}

TEST(ControlSync, ASynchronisationThatGoesFirstIsForgotten) {
    ControlFixture f;
    {
        GSyncControlValue sync;
        sync.AddControl(f.slider, 0, GSyncControlValue::kLeads);
    }
    EXPECT_EQ(f.slider->GetValueSender().GetListenerCount(), 1);  // the spy alone
    EXPECT_TRUE(f.slider->SetValue(40, false, true, false, 0, 2));
}

TEST(ControlLifetime, AControlDeletedMidDragEndsItsEditAndLeavesNothingBehind) {
    ControlFixture f;
    f.Press(20);
    f.Drag(60);
    delete f.slider;
    EXPECT_EQ(f.spy.log, (Strings{"-12:5:0", "7:0:20", "7:0:60", "7:0:60 force", "-13:5:0"}));
    EXPECT_EQ(f.spy.GetSenders().size(), 0u);
    EXPECT_EQ(f.root.GetCaptureView(), nullptr);
    EXPECT_EQ(f.root.GetFocusView(), nullptr);
    // The rest of the press reaches no one, and other controls follow hover again.
    f.Drag(80);
    f.Release(80);
    auto* other = new TestSlider(&f.root, 6, {10, 50, 110, 80}, 6);
    MessageSpy otherSpy;
    other->AddListener(&otherSpy);
    other->Open(true, true, true);
    f.root.OnHostMouseMoved(GMouseEvent({30, 60}, {}));
    EXPECT_EQ(otherSpy.log, Strings{"-10:6:6"});
}

TEST(ControlLifetime, AWheelEditOpenWhenTheControlGoesIsEnded) {
    LoopClock clock;
    ControlFixture f;
    f.Click(40);
    f.root.OnHostMouseWheel(GMouseWheelEvent({50, 20}, {}, {0, 1}));
    delete f.slider;
    EXPECT_EQ(f.spy.log, (Strings{"-14:5:0", "7:0:41 force", "7:0:41 force", "-15:5:0"}));
    clock.Advance(600);  // the timer went with the control
    EXPECT_EQ(f.spy.log.size(), 4u);
}

TEST(ControlLifetime, AValueRemovedMidDragEndsItsEdit) {
    ControlFixture f;
    f.Press(20);
    EXPECT_TRUE(f.slider->RemoveValue(0));
    f.Drag(60);
    f.Release(60);
    EXPECT_EQ(f.spy.log, (Strings{"-12:5:0", "7:0:20", "7:0:20 force", "-13:5:0"}));
    EXPECT_FALSE(f.slider->RemoveValue(0));
}

TEST(ControlLifetime, LosingTheHostMidDragEndsThePress) {
    ControlFixture f;
    f.Press(20);
    f.root.AttachToHost(static_cast<appkit::ToolkitHost*>(nullptr));
    EXPECT_FALSE(f.slider->IsTracking());
    EXPECT_EQ(f.spy.log, (Strings{"-12:5:0", "7:0:20", "7:0:20 force", "-13:5:0"}));
}

TEST(RootLookup, FindsControlsByIdAndPoint) {
    ControlFixture f;
    new GView(&f.root, 3, Rect{120, 50, 190, 90});
    EXPECT_TRUE(f.root.HasControlWithId(5));
    EXPECT_FALSE(f.root.HasControlWithId(3));
    EXPECT_FALSE(f.root.HasControlWithId(42));
    EXPECT_TRUE(f.root.HasControlAt({30, 20}, false, false));
    EXPECT_FALSE(f.root.HasControlAt({130, 60}, false, false));
    EXPECT_EQ(f.slider->AsControl(), f.slider);
}

}  // namespace
