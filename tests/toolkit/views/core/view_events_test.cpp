#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/toolkit/views/core/view_spy.h"

namespace {

namespace appkit = platform::appkit;
using Strings = std::vector<std::string>;

appkit::MouseEvent Mouse(double x, double y, appkit::MouseButton button = appkit::MouseButton::left) {
    appkit::MouseEvent event;
    event.location = {x, y};
    event.button = button;
    return event;
}

// A root with one logging view at (10, 10, 60, 60) and a spy on it.
struct EventFixture {
    Strings log;
    CRecordingRoot root;
    CLoggingView* view = new CLoggingView(&root, 1, {10, 10, 60, 60}, &log, "v");
    CSpyAttachment* spy = new CSpyAttachment;
    EventFixture() {
        view->Attach(spy, nullptr, true);
        root.Open(true, true, true);
        spy->codes.clear();
        log.clear();
    }
};

TEST(ViewEvents, EachEntryPointOffersItsCodeThenCallsItsHook) {
    struct Case {
        const char* what;
        long code;
        const char* hook;
        bool (*deliver)(GView&);
    };
    const Case cases[] = {
        {"down", kViewMouseDown, "v:MouseDown",
         [](GView& v) { return v.ProcessMouseDown(GMouseDownEvent(Mouse(20, 20))); }},
        {"long click", kViewLongClick, "v:LongClick",
         [](GView& v) { return v.ProcessLongClick(GMouseDownEvent(Mouse(20, 20))); }},
        {"drag", kViewMouseDragOrWheel, "v:MouseDrag",
         [](GView& v) { return v.ProcessMouseDrag(GMouseDragEvent(Mouse(20, 20), {1, 1})); }},
        {"wheel", kViewMouseDragOrWheel, "v:MouseWheel",
         [](GView& v) { return v.ProcessMouseWheel(GMouseWheelEvent(appkit::WheelEvent{})); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool handles : {false, true}) {
            EventFixture f;
            f.view->handles = handles;
            EXPECT_EQ(c.deliver(*f.view), handles);
            EXPECT_EQ(f.spy->codes, (std::vector<long>{c.code}));
            EXPECT_EQ(f.log, Strings{c.hook});
        }
        // Refused by an attachment: consumed, the hook never runs.
        EventFixture f;
        f.spy->refused = {c.code};
        EXPECT_TRUE(c.deliver(*f.view));
        EXPECT_TRUE(f.log.empty());
    }
}

TEST(ViewEvents, APressRecordsThePointerAndTheKeys) {
    EventFixture f;
    appkit::MouseEvent raw = Mouse(20.9, 30.2);
    raw.modifiers.option = true;
    f.view->ProcessMouseDown(GMouseDownEvent(raw));
    EXPECT_EQ(GGetEventState().lastMousePosition, GGeoPoint<float>(20, 30));
    EXPECT_EQ(GGetEventState().modifiers.GetBits(), GModifier::kOption);
    EXPECT_TRUE(GGetEventState().mouseButtonDown);
    f.view->ProcessMouseUp(GMouseUpEvent(Mouse(25, 35)));
    EXPECT_FALSE(GGetEventState().mouseButtonDown);
    EXPECT_EQ(GGetEventState().lastMousePosition, GGeoPoint<float>(25, 35));
    EXPECT_EQ(GGetEventState().lastLocalMousePoint, GGeoPoint<float>(15, 25));
}

TEST(ViewEvents, ALongClickWithAnotherButtonReachesNoHook) {
    for (auto button : {appkit::MouseButton::right, appkit::MouseButton::other}) {
        EventFixture f;
        EXPECT_TRUE(f.view->ProcessLongClick(GMouseDownEvent(Mouse(20, 20, button))));
        EXPECT_TRUE(f.spy->codes.empty());
        EXPECT_TRUE(f.log.empty());
    }
}

TEST(ViewEvents, AReleaseTellsTheViewWhetherThePointerIsStillOverIt) {
    struct Case {
        double x, y;
        long kind;
        bool arrowCursor;
    };
    const Case cases[] = {{20, 20, kMouseInside, false}, {59.5, 20, kMouseInside, false},
                          {60, 20, kMouseLeft, true},    {5, 5, kMouseLeft, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EventFixture f;
        EXPECT_TRUE(f.view->ProcessMouseUp(GMouseUpEvent(Mouse(c.x, c.y))));
        EXPECT_EQ(f.spy->codes, (std::vector<long>{kViewMouseUp, kViewMouseMoved}));
        EXPECT_EQ(f.log, (Strings{"v:MouseUp", "v:MouseMoved"}));
        EXPECT_EQ(f.view->movedKinds, std::vector<long>{c.kind});
        EXPECT_EQ(f.root.cursors, c.arrowCursor ? std::vector<long>{0} : std::vector<long>{});
    }
}

TEST(ViewEvents, AHiddenOrDisabledViewStillHearsTheRelease) {
    for (bool hide : {true, false}) {
        EventFixture f;
        if (hide) f.view->Hide(false);
        else f.view->Disable(false);
        f.log.clear();
        EXPECT_FALSE(f.view->ProcessMouseUp(GMouseUpEvent(Mouse(70, 70))));
        EXPECT_EQ(f.log, Strings{"v:MouseUp"});
        EXPECT_TRUE(f.root.cursors.empty());
    }
}

TEST(ViewEvents, ADoubleClickAnswersFalseSoThePressFollows) {
    EventFixture f;
    f.view->handles = true;
    appkit::MouseEvent raw = Mouse(20, 20);
    raw.clickCount = 2;
    EXPECT_FALSE(f.view->ProcessDoubleClick(GMouseDownEvent(raw)));
    EXPECT_EQ(f.log, Strings{"v:DoubleClick"});
    f.spy->refused = {kViewDoubleClick};
    EXPECT_FALSE(f.view->ProcessDoubleClick(GMouseDownEvent(raw)));
    EXPECT_EQ(f.log, Strings{"v:DoubleClick"});
}

TEST(ViewEvents, HoverNoticesSetTheStatesEvenWhenRefused) {
    EventFixture f;
    EXPECT_TRUE(f.view->ProcessMouseOver(kMouseEntered));
    EXPECT_EQ(f.view->GetMouseOverState(), 2);
    EXPECT_TRUE(f.view->ProcessMouseOver(kMouseInside));
    EXPECT_EQ(f.view->GetMouseOverState(), 1);
    f.spy->refused = {kViewMouseOver};
    EXPECT_TRUE(f.view->ProcessMouseOver(kMouseLeft));
    EXPECT_EQ(f.view->GetMouseOverState(), 0);
    EXPECT_EQ(f.log, (Strings{"v:MouseOver0", "v:MouseOver1"}));

    EXPECT_TRUE(f.view->ProcessMouseMoved({20, 20}, kMouseEntered));
    EXPECT_EQ(f.view->GetTrackState(), 2);
    f.spy->refused = {kViewMouseMoved};
    EXPECT_TRUE(f.view->ProcessMouseMoved({20, 20}, kMouseLeft));
    EXPECT_EQ(f.view->GetTrackState(), 0);
    EXPECT_TRUE(f.root.cursors.empty()) << "a refused move is consumed before the cursor";
}

TEST(ViewEvents, KeysGoStraightToTheHooks) {
    EventFixture f;
    f.view->handles = true;
    appkit::KeyEvent raw;
    raw.characters = "+";
    EXPECT_TRUE(f.view->ProcessKeyDown(GKeyDownEvent(raw)));
    EXPECT_TRUE(f.view->ProcessKeyUp(GKeyUpEvent(raw)));
    EXPECT_TRUE(f.spy->codes.empty());
    EXPECT_EQ(f.log, (Strings{"v:KeyDown", "v:KeyUp"}));
    GView plain(nullptr, 2, {0, 0, 10, 10});
    EXPECT_FALSE(plain.ProcessKeyUp(GKeyUpEvent(raw))) << "the base hook answers false";
}

}  // namespace
