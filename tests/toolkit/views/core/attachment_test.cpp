// Attachments: each handles only the code of its filter (or every code with
// -2) and answers its pass-through flag for what it handled; a view offers
// its messages to them before its own hooks, and one that goes leaves its
// host's list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/drawing/drag_drop_attachments.h"

namespace {

namespace appkit = platform::appkit;
using Strings = std::vector<std::string>;

// Records the codes that reach HandleMessage, with their data.
class CMessageSpy : public GAttachment {
public:
    using GAttachment::GAttachment;
    std::vector<long> handled;
    std::vector<void*> data;
    std::function<void(CMessageSpy&)> onMessage;

protected:
    void HandleMessage(long code, void* with) override {
        handled.push_back(code);
        data.push_back(with);
        if (onMessage) onMessage(*this);
    }
};

appkit::MouseEvent Mouse(double x, double y) {
    appkit::MouseEvent event;
    event.location = {x, y};
    event.button = appkit::MouseButton::left;
    return event;
}

TEST(Attachment, TheFilterChoosesTheCodesAndThePassThroughFlagAnswersForThem) {
    struct Case {
        long filter;
        bool passThrough;
        long code;
        bool handled;
        bool answer;
    };
    const Case cases[] = {
        {5, false, 6, false, true},     // another code passes untouched
        {5, false, 5, true, false},     // its own code is handled and stopped
        {5, true, 5, true, true},       // ... or handled and let through
        {-2, false, 6, true, false},    // -2 handles every code
        {-2, false, -1024, true, false},
        {-2, true, 0, true, true},
        {-1, false, -2, false, true},   // -2 as a code is just a code
        {0, false, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.filter) + " / " + std::to_string(c.code));
        CMessageSpy spy(c.filter, c.passThrough);
        int payload = 0;
        EXPECT_EQ(spy.HandleNotify(c.code, &payload), c.answer);
        EXPECT_EQ(spy.handled, c.handled ? std::vector<long>{c.code} : std::vector<long>{});
        if (c.handled) EXPECT_EQ(spy.data.front(), &payload);
    }
}

TEST(Attachment, StartsDetachedAllowingEverythingAndItsSettersChangeTheAnswer) {
    CMessageSpy spy;
    EXPECT_EQ(spy.GetHost(), nullptr);
    EXPECT_EQ(spy.GetMessageFilter(), GAttachment::kAllMessages);
    EXPECT_TRUE(spy.GetPassThrough());
    EXPECT_FALSE(spy.Query());
    spy.SetMessageFilter(7);
    spy.SetPassThrough(false);
    EXPECT_TRUE(spy.HandleNotify(8, nullptr));
    EXPECT_FALSE(spy.HandleNotify(7, nullptr));
    // The handler itself may decide the answer: the flag is read after it.
    spy.onMessage = [](CMessageSpy& self) { self.SetPassThrough(true); };
    EXPECT_TRUE(spy.HandleNotify(7, nullptr));
    EXPECT_EQ(spy.handled, (std::vector<long>{7, 7}));
}

TEST(Attachment, AViewOffersItsEventsFirstAndAStoppedOneNeverReachesTheHook) {
    Strings log;
    CRecordingRoot root;
    auto* view = new CLoggingView(&root, 1, {10, 10, 60, 60}, &log, "v");
    auto* downs = new CMessageSpy(kViewMouseDown, false);
    auto* all = new CMessageSpy;
    view->Attach(downs, nullptr, true);
    view->Attach(all, nullptr, true);
    root.Open(true, true, true);
    all->handled.clear();
    log.clear();

    EXPECT_TRUE(view->ProcessMouseDown(GMouseDownEvent(Mouse(20, 20)))) << "stopped counts as handled";
    view->ProcessMouseUp(GMouseUpEvent(Mouse(20, 20)));
    EXPECT_EQ(downs->handled, std::vector<long>{kViewMouseDown});
    EXPECT_EQ(all->handled, (std::vector<long>{kViewMouseDown, kViewMouseUp, kViewMouseMoved}))
        << "every attachment is asked, also after one stopped the message";
    EXPECT_EQ(log, (Strings{"v:MouseUp", "v:MouseMoved"}));
    auto* offered = static_cast<GMouseDownEvent*>(downs->data.front());
    EXPECT_NE(offered, nullptr) << "the attachment gets a copy of the event";
}

TEST(Attachment, OneThatGoesLeavesItsHostAndOneThatLeavesWhileAskedSkipsNoOther) {
    Strings log;
    CRecordingRoot root;
    auto* view = new CLoggingView(&root, 1, {10, 10, 60, 60}, &log, "v");
    auto* first = new CMessageSpy;
    auto* second = new CMessageSpy;
    auto* third = new CMessageSpy;
    view->Attach(first, nullptr, true);
    view->Attach(second, nullptr, true);
    view->Attach(third, nullptr, true);

    delete second;
    EXPECT_FALSE(view->Contains(second));
    EXPECT_TRUE(view->Contains(first));
    EXPECT_TRUE(view->Contains(third));

    // An attachment that leaves in the middle of the round: the one after
    // it is still asked.
    first->onMessage = [view](CMessageSpy& self) { view->Detach(&self); };
    EXPECT_TRUE(view->NotifyAttachments(kViewNotice, nullptr));
    EXPECT_FALSE(view->Contains(first));
    EXPECT_EQ(third->handled, std::vector<long>{kViewNotice});
    EXPECT_TRUE(view->NotifyAttachments(kViewLayout, nullptr));
    EXPECT_EQ(first->handled, std::vector<long>{kViewNotice});
    EXPECT_EQ(third->handled, (std::vector<long>{kViewNotice, kViewLayout}));
    delete first;

    // A detached one does not go with the view; the view owns the rest.
    CMessageSpy kept;
    view->Attach(&kept, nullptr, true);
    view->Detach(&kept);
    EXPECT_EQ(kept.GetHost(), nullptr);
    root.DeleteChildren();
    EXPECT_TRUE(kept.HandleNotify(1, nullptr));
}

TEST(Attachment, ADropTargetLetsTheViewDrawAndTakeItsPresses) {
    Strings log;
    CRecordingRoot root;
    auto* view = new CLoggingView(&root, 1, {10, 10, 60, 60}, &log, "v");
    view->Attach(new GDropAttachment(1, "files"), nullptr, true);
    root.Open(true, true, true);
    log.clear();
    EXPECT_TRUE(view->RenderToImage(kPixelFormatARGB));
    view->ProcessMouseDown(GMouseDownEvent(Mouse(20, 20)));
    EXPECT_EQ(log, (Strings{"v:Draw", "v:MouseDown"}));
}

}  // namespace
