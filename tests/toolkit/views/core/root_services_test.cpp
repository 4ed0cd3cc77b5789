// The root's services beside the event road: a port for drawing at once,
// resizing the host window, the view that answers a context click, and the
// picture a host of another scale is shown.
#include <gtest/gtest.h>

#include "tests/toolkit/views/core/recording_host.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/drawing/image_port.h"

namespace {

namespace appkit = platform::appkit;
using Rect = GGeoRect<float>;

constexpr GRGB kBlue(255, 0, 0, 255);
constexpr GRGB kGrey(255, 128, 128, 128);

GRGB At(const GImage& image, long x, long y) {
    GRGB c;
    EXPECT_TRUE(image.GetPixel(x, y, c)) << x << "," << y;
    return c;
}

appkit::MouseEvent Mouse(double x, double y, appkit::MouseButton button = appkit::MouseButton::left) {
    appkit::MouseEvent event;
    event.location = {x, y};
    event.button = button;
    return event;
}

struct Editor {
    CRecordingHost host;
    CRecordingRoot root{200, 100};
    CLoggingView* background = new CLoggingView(&root, 9, {0, 0, 200, 100}, nullptr, "bg", kGrey);
    CLoggingView* view = new CLoggingView(&root, 1, {10, 10, 60, 60}, nullptr, "v", GRGB(255, 255, 0, 0));
    Editor() {
        root.AttachToHost(&host);
        root.Open(true, true, true);
        root.RedrawAll();
    }
};

TEST(RootPort, AViewDrawsIntoThePictureAtOnceThroughASharedCountedPort) {
    Editor e;
    GRP<GPort> first, second;
    ASSERT_TRUE(e.view->AcquirePort(first));
    ASSERT_TRUE(e.view->AcquirePort(second));
    EXPECT_EQ(first.Get(), second.Get()) << "one port, counted";
    ASSERT_TRUE(e.view->SetupPort(first.Get()));
    first->GIFill::SetColor(kBlue);
    first->FillRect({0, 0, 5, 5});  // local to the view, which sits at (10, 10)
    EXPECT_EQ(At(*e.root.GetScreenImage(), 12, 12), kBlue);
    EXPECT_EQ(At(*e.root.GetScreenImage(), 16, 16), GRGB(255, 255, 0, 0)) << "outside the filled square";
    e.view->ReleasePort(first);
    EXPECT_FALSE(first);
    EXPECT_TRUE(e.root.IsPortAcquired()) << "the second user still holds it";
    e.view->ReleasePort(second);
    EXPECT_FALSE(e.root.IsPortAcquired());
    GRP<GPort> stray;
    e.root.ReleasePort(stray);  // releasing nothing changes nothing
    EXPECT_FALSE(e.root.IsPortAcquired());
}

TEST(RootPort, NoPortForAViewWithoutRootOrNotShown) {
    Editor e;
    GRP<GPort> port;
    e.view->Hide(false);
    EXPECT_FALSE(e.view->AcquirePort(port));
    EXPECT_FALSE(port);
    GView loose(nullptr, 3, {0, 0, 10, 10});
    loose.Show(false);
    EXPECT_FALSE(loose.AcquirePort(port));
    EXPECT_FALSE(e.root.IsPortAcquired());
}

// A host whose view sits in a 300 x 200 superview of a window at
// (100, 50, 400, 300) on the screen.
struct CResizableHost : CRecordingHost {
    std::vector<appkit::Rect> frames;
    bool superviewSize(appkit::Size& size) const override {
        size = {300, 200};
        return true;
    }
    void setWindowFrame(const appkit::Rect& frame) override { frames.push_back(frame); }
};

TEST(RootHostWindow, ResizingKeepsTheWindowsTopAndRightEdges) {
    struct Case {
        long width, height;
        std::vector<appkit::Rect> frames;
    };
    const Case cases[] = {
        {320, 230, {{{80, 50}, {420, 330}}}},  // 20 wider: the left edge moves out
        {250, 200, {{{150, 50}, {350, 300}}}},
        {300, 200, {}},  // already that size
        {0, 200, {}},    // sizes below 1 are refused
        {300, -4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        CResizableHost host;
        CRecordingRoot root(200, 100);
        root.AttachToHost(&host);
        root.ResizeHostWindow(c.width, c.height, true);
        ASSERT_EQ(host.frames.size(), c.frames.size());
        for (size_t i = 0; i < c.frames.size(); ++i) {
            EXPECT_EQ(host.frames[i].origin.x, c.frames[i].origin.x);
            EXPECT_EQ(host.frames[i].origin.y, c.frames[i].origin.y);
            EXPECT_EQ(host.frames[i].size.width, c.frames[i].size.width);
            EXPECT_EQ(host.frames[i].size.height, c.frames[i].size.height);
        }
    }
}

// What a context menu is to the view it is attached to: an attachment that
// answers the query.
class CMenuAttachment : public GAttachment {
public:
    bool Query() override { return true; }
};

// A view with a context menu attached.
CLoggingView* MenuPanel(GView* parent, long id, const GGeoRect<float>& rect, std::vector<std::string>* log,
                        const GRGB& colour = GRGB(255, 255, 0, 0)) {
    auto* panel = new CLoggingView(parent, id, rect, log, "panel", colour);
    panel->Attach(new CMenuAttachment, nullptr, true);
    return panel;
}

// A 200 x 100 root: a panel with a menu at (100, 0, 200, 100) holding a knob
// at (120, 20, 160, 60); a lone button at (10, 10, 50, 50) outside it.
struct MenuEditor {
    std::vector<std::string> log;
    CRecordingHost host;
    CRecordingRoot root{200, 100};
    CLoggingView* button = new CLoggingView(&root, 1, {10, 10, 50, 50}, &log, "button");
    CLoggingView* panel = MenuPanel(&root, 2, {100, 0, 200, 100}, &log);
    CLoggingView* knob = new CLoggingView(panel, 3, {20, 20, 60, 60}, &log, "knob");
    MenuEditor() {
        root.AttachToHost(&host);
        root.Open(true, true, true);
    }
};

TEST(RootContextClick, TheNearestViewWithAMenuAnswersAContextClick) {
    struct Case {
        const char* what;
        double x, y;
        appkit::MouseButton button;
        bool control;
        const char* pressed;  // the view that takes the press
    };
    const Case cases[] = {
        {"right click on the knob", 130, 30, appkit::MouseButton::right, false, "panel"},
        {"control-click on the knob", 130, 30, appkit::MouseButton::left, true, "panel"},
        {"plain click on the knob", 130, 30, appkit::MouseButton::left, false, "knob"},
        {"right click on the panel itself", 110, 90, appkit::MouseButton::right, false, "panel"},
        {"right click where no view has a menu", 20, 20, appkit::MouseButton::right, false, "button"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuEditor e;
        appkit::MouseEvent press = Mouse(c.x, c.y, c.button);
        press.modifiers.control = c.control;
        e.root.OnHostMouseDown(GMouseDownEvent(press));
        ASSERT_FALSE(e.log.empty());
        EXPECT_EQ(e.log.back(), std::string(c.pressed) + ":MouseDown");
        const size_t pressAt = e.log.size();
        e.root.OnHostMouseUp(GMouseUpEvent(press));
        ASSERT_GT(e.log.size(), pressAt);
        EXPECT_EQ(e.log[pressAt], std::string(c.pressed) + ":MouseUp") << "the release follows the press";
    }
}

TEST(RootContextClick, TheSearchWalksOutFromTheViewUnderThePoint) {
    MenuEditor e;
    EXPECT_EQ(e.root.FindContextMenuViewAt({130, 30}), e.panel);
    EXPECT_EQ(e.root.FindContextMenuViewAt({190, 90}), e.panel);
    EXPECT_EQ(e.root.FindContextMenuViewAt({20, 20}), nullptr);
    EXPECT_EQ(e.root.FindContextMenuViewAt({200, 50}), nullptr) << "the right edge is outside";
    e.panel->Hide(false);
    EXPECT_EQ(e.root.FindContextMenuViewAt({130, 30}), nullptr) << "a hidden menu answers nothing";
}

TEST(RootScale, AtScaleTwoTheHostIsShownThePictureEnlarged) {
    Editor e;
    e.root.SetRootScale(2.0f, false);
    GRP<GImage> shown = GImage::CreateBlank(400, 200, kPixelFormatARGB);
    ASSERT_TRUE(shown);
    GImagePort port(shown);
    e.root.Render(port, {0, 0, 400, 200});
    const GImage& screen = *e.root.GetScreenImage();
    struct Case {
        long hostX, hostY, rootX, rootY;
    };
    // Each host pixel shows the editor pixel at half its coordinates: the
    // view's edges at 10 and 60 land on 20 and 120.
    const Case cases[] = {{0, 0, 0, 0}, {19, 19, 9, 9}, {20, 20, 10, 10}, {21, 21, 10, 10},
                          {119, 119, 59, 59}, {120, 120, 60, 60}, {399, 199, 199, 99}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hostX << "," << c.hostY);
        EXPECT_EQ(At(*shown, c.hostX, c.hostY), At(screen, c.rootX, c.rootY));
    }
    EXPECT_EQ(At(*shown, 20, 20), GRGB(255, 255, 0, 0));
    EXPECT_EQ(At(*shown, 19, 20), kGrey);
    // A press where the host shows the view reaches the view.
    e.root.OnHostMouseDown(GMouseDownEvent(Mouse(21, 21)));
    EXPECT_EQ(e.root.GetCaptureView(), e.view);
}

// The host keeps its own image of the editor and has the root render into
// it again and again: the root's picture must replace what is there, or
// half-transparent pixels darken with every pass and pixels that became
// transparent keep the old picture.
TEST(RootScale, RenderingReplacesThePictureAtEveryScale) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        CRecordingHost host;
        CRecordingRoot root(20, 10);
        auto* glass = new CLoggingView(&root, 1, {0, 0, 10, 10}, nullptr, "glass", GRGB(128, 0, 0, 255));
        root.AttachToHost(&host);
        root.Open(true, true, true);
        root.SetRootScale(scale, false);
        root.RedrawAll();
        const long width = static_cast<long>(20 * scale), height = static_cast<long>(10 * scale);
        GRP<GImage> shown = GImage::CreateBlank(width, height, kPixelFormatARGB);
        ASSERT_TRUE(shown);
        shown->Fill(GRGB(255, 255, 255, 255));  // an old, opaque picture
        GImagePort port(shown);
        for (int pass = 0; pass < 3; ++pass) root.Render(port, {0, 0, float(width), float(height)});
        const GImage& screen = *root.GetScreenImage();
        EXPECT_EQ(At(*shown, 0, 0), At(screen, 0, 0)) << "half-transparent stays as it is";
        EXPECT_EQ(At(*shown, width - 1, 0), GRGB(0, 0, 0, 0)) << "nothing drew there";
        glass->Hide(true);
        root.RunUpdate();
        root.Render(port, {0, 0, float(width), float(height)});
        EXPECT_EQ(At(*shown, 0, 0), GRGB(0, 0, 0, 0)) << "the hidden view leaves nothing behind";
    }
}

}  // namespace
