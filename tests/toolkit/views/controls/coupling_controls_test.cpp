// Controls that couple other controls: value changers, view switches and
// x/y pads. The changers and switches are driven through their sources'
// messages; the pad is pressed and dragged through a root on a recording
// host, and the targets' values are worked out from the pad's definition.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/toolkit/views/core/recording_host.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/views/controls/value_changer.h"
#include "toolkit/views/controls/view_switch.h"
#include "toolkit/views/controls/xy_pad.h"

namespace {

namespace appkit = platform::appkit;
using Strings = std::vector<std::string>;

struct MessageSpy : GListener {
    Strings log;
    void Message(GChangeMessage& m) override {
        log.push_back(std::to_string(m.GetId()) + ":" + std::to_string(m.GetValueId()) + ":" +
                      std::to_string(m.GetValue()));
    }
    long Count(const std::string& entry) const { return std::count(log.begin(), log.end(), entry); }
};

GControl* MakeControl(GView* parent, long id, long senderId, long min, long max, long value) {
    auto* control = new GControl(parent, id, GView::Rect(0, 0, 10, 10), senderId, value, min, max, 1);
    control->SetValue(value, false, false, false, 0, 0);
    return control;
}

// Controls outside any root: their edits are announced wherever the
// pointer is.
struct Panel {
    GView parent;
    ~Panel() { parent.DeleteChildren(); }
};

// ---- Value changers ----

TEST(ValueChanger, AValueOfTheSourceSetsEveryRecord) {
    Panel panel;
    GControl* button = MakeControl(&panel.parent, 1, 101, 0, 1, 0);
    GControl* cutoff = MakeControl(&panel.parent, 2, 102, 0, 100, 10);
    GControl* mode = MakeControl(&panel.parent, 3, 103, 0, 10, 0);
    auto* changer = new GValueChanger(button, cutoff, 70, 0);
    changer->AddParam(mode, 3, 0);
    changer->AddParam(nullptr, 5, 0);
    EXPECT_EQ(changer->GetParams().size(), 2u);
    EXPECT_EQ(changer->GetParent(), button);
    MessageSpy shell;
    cutoff->AddListener(&shell);

    button->SetValue(1, true, true, false, 0, GControl::kMouseEdit);
    EXPECT_EQ(cutoff->GetValue(0), 70);
    EXPECT_EQ(mode->GetValue(0), 3);
    // The shell hears the new value and the edit's end.
    EXPECT_EQ(shell.log, (Strings{"-12:2:0", "102:0:70", "102:0:70", "-13:2:0"}));
}

TEST(ValueChanger, AResetRequestIsPassedOnAndChangesNothing) {
    Panel panel;
    GControl* button = MakeControl(&panel.parent, 1, 101, 0, 1, 0);
    GControl* target = MakeControl(&panel.parent, 2, 102, 0, 100, 10);
    auto* changer = new GValueChanger(button, target, 70, 0);
    MessageSpy listener;
    changer->GSender::AddListener(&listener);
    changer->GSender::AddListener(changer);  // hearing itself does not repeat it

    GChangeMessage reset(GControl::kResetRequestMessage, 1, 0, 0, true);
    button->GetValueSender().Notify(reset);
    EXPECT_EQ(target->GetValue(0), 10);
    EXPECT_EQ(listener.log, Strings{"-17:1:0"});
}

TEST(ValueChanger, TwoChangersThatSetEachOthersSourceDoNotLoop) {
    Panel panel;
    GControl* first = MakeControl(&panel.parent, 1, 101, 0, 10, 0);
    GControl* second = MakeControl(&panel.parent, 2, 102, 0, 10, 0);
    auto* forward = new GValueChanger(first, second, 5, 0);
    auto* back = new GValueChanger(second, first, 7, 0);
    MessageSpy onFirst;
    first->AddListener(&onFirst);

    first->SetValue(1, true, true, false, 0, GControl::kMouseEdit);
    EXPECT_EQ(second->GetValue(0), 5);
    EXPECT_EQ(first->GetValue(0), 7);
    // The back changer set the first control once.
    EXPECT_EQ(onFirst.Count("101:0:7"), 2);  // the change and the edit's end
    EXPECT_FALSE(forward->GetParams()[0].busy);
    EXPECT_FALSE(back->GetParams()[0].busy);
}

// ---- View switches ----

TEST(ViewSwitch, TheValuePicksTheOneViewShown) {
    CRecordingRoot root;
    auto* pages = new GViewSwitch(&root, 1, 101);
    pages->SetMaxValue(3, 0);
    std::vector<GView*> views;
    for (long i = 0; i < 3; ++i) {
        views.push_back(new GView(&root, 10 + i, GView::Rect(0, 0, 50, 50)));
        pages->AddView(i, views.back());
    }
    root.Open(true, true, true);
    auto shown = [&] {
        std::vector<int> states;
        for (GView* view : views) states.push_back(view->GetVisibility() == 2 ? 1 : 0);
        return states;
    };

    struct Step {
        long value;
        std::vector<int> shown;
    };
    for (const Step& step : {Step{1, {0, 1, 0}}, Step{0, {1, 0, 0}}, Step{3, {0, 0, 0}}, Step{2, {0, 0, 1}}}) {
        SCOPED_TRACE(step.value);
        pages->SetValue(step.value, true, false, false, 0, 0);
        EXPECT_EQ(shown(), step.shown);
    }

    EXPECT_TRUE(pages->RemoveView(2));
    EXPECT_FALSE(pages->RemoveView(2));
    pages->SetValue(0, true, false, false, 0, 0);
    pages->SetValue(2, true, false, false, 0, 0);  // no view for 2 any more: it stays as it was
    EXPECT_EQ(shown(), (std::vector<int>{0, 0, 1}));
    EXPECT_TRUE(pages->RemoveAllViews());
    EXPECT_FALSE(pages->RemoveAllViews());
}

// ---- X/Y pads ----

appkit::MouseEvent Mouse(double x, double y) {
    appkit::MouseEvent event;
    event.location = {x, y};
    return event;
}

// The target's value by the pad's definition: the swing is 0.01041 of the
// way per pixel, up to the whole way, towards the end it points to.
long Swung(long start, long min, long max, double pixels) {
    const double swing = pixels * 0.01041;
    const long end = swing >= 0 ? max : min;
    return static_cast<long>(std::floor(start + std::min(std::fabs(swing), 1.0) * (end - start) + 0.5));
}

struct PadFixture {
    CRecordingHost host;
    CRecordingRoot root{400, 300};
    GXYPad* pad;
    GControl* vertical;
    GControl* horizontal;
    MessageSpy shell;
    PadFixture(long verticalStart, long horizontalStart, bool withHorizontal = true) {
        GView::TInfo info;
        info.Set(5, 100, 100, 100, 100, true, true, false, false, false, false);
        pad = new GXYPad(&root, info, 105);
        vertical = MakeControl(&root, 6, 106, 0, 127, verticalStart);
        horizontal = withHorizontal ? MakeControl(&root, 7, 107, 0, 127, horizontalStart) : nullptr;
        pad->SetTargets(vertical, horizontal);
        root.AttachToHost(&host);
        root.Open(true, true, true);
        root.SetWindowActive(true);
        vertical->AddListener(&shell);
        if (horizontal) horizontal->AddListener(&shell);
    }
    // Root coordinates.
    void Drag(double fromX, double fromY, double toX, double toY) {
        root.OnHostMouseMoved(GMouseEvent({fromX, fromY}, {}));
        root.OnHostMouseDown(GMouseDownEvent(Mouse(fromX, fromY)));
        root.OnHostMouseDrag(GMouseDragEvent(Mouse((fromX + toX) / 2, (fromY + toY) / 2), {0, 0}));
        root.OnHostMouseDrag(GMouseDragEvent(Mouse(toX, toY), {0, 0}));
        root.OnHostMouseUp(GMouseUpEvent(Mouse(toX, toY)));
    }
};

TEST(XYPad, UpAndRightDriveTheTwoTargetsFromTheirValuesAtThePress) {
    struct Case {
        double fromX, fromY;  // local to the pad
        double dx, dy;        // pixels right and down
        long verticalStart, horizontalStart;
    };
    const Case cases[] = {
        {50, 50, 0, -48, 40, 64},   // 48 up: about halfway to the top, 83
        {30, 70, 200, 0, 40, 64},   // 200 right: the whole way
        {50, 50, -30, 20, 100, 90}, // left and down: towards both minima
        {90, 10, 5, -5, 126, 1},    // a few pixels near the ends
        {50, 50, 0, 0, 40, 64},     // no motion, no change
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.fromX << "," << c.fromY << " by " << c.dx << "," << c.dy);
        PadFixture f(c.verticalStart, c.horizontalStart);
        f.Drag(100 + c.fromX, 100 + c.fromY, 100 + c.fromX + c.dx, 100 + c.fromY + c.dy);
        const long vertical = Swung(c.verticalStart, 0, 127, -c.dy);
        const long horizontal = Swung(c.horizontalStart, 0, 127, c.dx);
        EXPECT_EQ(f.vertical->GetValue(0), vertical);
        EXPECT_EQ(f.horizontal->GetValue(0), horizontal);
        EXPECT_EQ(f.pad->GetValue(0), vertical);
        EXPECT_EQ(f.pad->GetValue(1), horizontal);
        // Each target's edit begins with the press and ends with the release.
        EXPECT_EQ(f.shell.Count("-12:6:0"), 1);
        EXPECT_EQ(f.shell.Count("-13:6:0"), 1);
        EXPECT_EQ(f.shell.Count("-12:7:0"), 1);
        EXPECT_EQ(f.shell.Count("-13:7:0"), 1);
        EXPECT_FALSE(f.vertical->IsTracking());
        EXPECT_FALSE(f.horizontal->IsTracking());
    }
    EXPECT_EQ(Swung(40, 0, 127, 48), 83);
    EXPECT_EQ(Swung(64, 0, 127, 200), 127);
}

TEST(XYPad, APadWithOneTargetLeavesTheOtherAxisAlone) {
    PadFixture f(40, 0, false);
    f.Drag(150, 150, 250, 102);
    EXPECT_EQ(f.vertical->GetValue(0), 83);
    EXPECT_EQ(f.pad->GetValue(0), 83);
}

TEST(XYPad, APressOutsideThePadMissesIt) {
    PadFixture f(40, 64);
    EXPECT_EQ(f.pad->HitTestHotSpot({100, 50}), (GControl::GHotSpot{0, -1}));
    EXPECT_EQ(f.pad->HitTestHotSpot({-1, 50}), (GControl::GHotSpot{0, -1}));
    EXPECT_EQ(f.pad->HitTestHotSpot({99, 0}), (GControl::GHotSpot{1, 0}));
}

}  // namespace
