#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <string>
#include <vector>

#include "tests/toolkit/golden_png.h"
#include "tests/toolkit/views/core/recording_host.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/foundation/clock.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/images/image_opacity.h"
#include "tests/toolkit/views/core/view_spy.h"

namespace {

namespace appkit = platform::appkit;
using Strings = std::vector<std::string>;
using Rect = GGeoRect<float>;

constexpr GRGB kRed(255, 255, 0, 0);
constexpr GRGB kGreen(255, 0, 255, 0);
constexpr GRGB kGrey(255, 128, 128, 128);

appkit::MouseEvent Mouse(double x, double y, int clicks = 1) {
    appkit::MouseEvent event;
    event.location = {x, y};
    event.clickCount = clicks;
    return event;
}

GMouseDownEvent Press(double x, double y, int clicks = 1) { return GMouseDownEvent(Mouse(x, y, clicks)); }
GMouseDragEvent Drag(double x, double y) { return GMouseDragEvent(Mouse(x, y), {0, 0}); }
GMouseUpEvent Release(double x, double y) { return GMouseUpEvent(Mouse(x, y)); }
GMouseEvent Move(double x, double y) { return GMouseEvent({x, y}, {}); }

// A 200 x 100 root on a recording host with views a (10, 10, 60, 60) and
// b (100, 10, 150, 60) over a grey background.
struct RootFixture {
    Strings log;
    CRecordingHost host;
    CRecordingRoot root{200, 100};
    CLoggingView* background = new CLoggingView(&root, 9, {0, 0, 200, 100}, nullptr, "bg", kGrey);
    CLoggingView* a = new CLoggingView(&root, 1, {10, 10, 60, 60}, &log, "a", kRed);
    CLoggingView* b = new CLoggingView(&root, 2, {100, 10, 150, 60}, &log, "b", kGreen);
    CSpyAttachment* rootSpy = new CSpyAttachment;
    RootFixture() {
        root.Attach(rootSpy, nullptr, true);
        root.AttachToHost(&host);
        root.Open(true, true, true);
        root.SetWindowActive(true);
        root.RedrawAll();
        log.clear();
        rootSpy->codes.clear();
    }
};

GRGB At(const GRP<GImage>& image, long x, long y) {
    GRGB c;
    EXPECT_TRUE(image->GetPixel(x, y, c)) << x << "," << y;
    return c;
}

// Redrawn only while attached and shown; hidden counts as done.
TEST(RootRedraw, OnlyAnAttachedShownRootRedraws) {
    Strings log;
    CRecordingRoot root{200, 100};
    new CLoggingView(&root, 1, {10, 10, 60, 60}, &log, "a", kRed);
    root.Open(true, true, true);
    EXPECT_FALSE(root.RedrawIfAttached()) << "no host";
    CRecordingHost host;
    root.AttachToHost(&host);
    root.SetVisibility(0, false);
    log.clear();
    EXPECT_TRUE(root.RedrawIfAttached());
    EXPECT_TRUE(log.empty()) << "hidden: nothing drawn";
    root.SetVisibility(2, false);
    log.clear();
    EXPECT_TRUE(root.RedrawIfAttached());
    EXPECT_NE(std::find(log.begin(), log.end(), "a:Draw"), log.end());
    root.AttachToHost(static_cast<platform::appkit::ToolkitHost*>(nullptr));
}

TEST(RootPress, ThePressedViewTakesTheDragsAndTheRelease) {
    RootFixture f;
    EXPECT_TRUE(f.root.OnHostMouseDown(Press(20, 20)));
    EXPECT_EQ(f.root.GetCaptureView(), f.a);
    EXPECT_EQ(f.root.GetFocusView(), f.a);
    // Drags reach the pressed view wherever the pointer goes.
    f.root.OnHostMouseDrag(Drag(120, 30));
    f.root.OnHostMouseDrag(Drag(300, 300));
    f.root.OnHostMouseUp(Release(120, 30));
    // Focus tells the view the pointer entered; the press then finds it inside.
    EXPECT_EQ(f.log, (Strings{"a:MouseOver0", "a:MouseOver1", "a:MouseDown", "a:MouseDrag", "a:MouseDrag",
                              "a:MouseUp", "a:MouseMoved"}));
    EXPECT_EQ(f.a->movedKinds, std::vector<long>{kMouseLeft});
    EXPECT_EQ(f.root.GetCaptureView(), nullptr);
    EXPECT_EQ(f.root.GetLastMouseDownPoint(), GGeoPoint<float>(20, 20));
}

TEST(RootPress, TheRightAndBottomEdgesAreOutside) {
    struct Case {
        double x, y;
        bool consumed;
    };
    const Case cases[] = {{0, 0, true}, {199, 99, true}, {199.9, 99.9, true}, {200, 50, false},
                          {50, 100, false}, {-1, 50, false}, {50, -0.5, true}};
    for (const Case& c : cases) {
        RootFixture f;
        EXPECT_EQ(f.root.OnHostMouseDown(Press(c.x, c.y)), c.consumed) << c.x << "," << c.y;
    }
}

TEST(RootPress, AtScaleTwoHostPointsAreHalved) {
    struct Case {
        double x, y;
        bool consumed;
        GGeoPoint<long> reached;  // where view a is pressed; (-1, -1): not a
    };
    const Case cases[] = {{100, 50, true, {50, 25}},
                          {41, 21, true, {20, 10}},
                          {399, 199, true, {-1, -1}},
                          {400, 100, false, {-1, -1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        RootFixture f;
        f.root.SetRootScale(2.0f, false);
        EXPECT_EQ(f.root.OnHostMouseDown(Press(c.x, c.y)), c.consumed);
        EXPECT_EQ(f.a->lastPosition, c.reached);
    }
    RootFixture f;
    f.root.SetRootScale(2.0f, false);
    f.root.OnHostMouseDown(Press(399, 199));
    EXPECT_EQ(f.root.GetLastMouseDownPoint(), GGeoPoint<float>(199, 99));
}

TEST(RootPress, ADoubleClickIsOfferedFirstThenPressed) {
    RootFixture f;
    EXPECT_TRUE(f.root.OnHostMouseDown(Press(20, 20, 2)));
    EXPECT_EQ(f.log, (Strings{"a:MouseOver0", "a:MouseOver1", "a:DoubleClick", "a:MouseOver1", "a:MouseDown"}));
}

TEST(RootPress, APressOnTheBackgroundIsTheRootsOwn) {
    CRecordingRoot root(200, 100);
    auto* spy = new CSpyAttachment;
    root.Attach(spy, nullptr, true);
    root.Open(true, true, true);
    spy->codes.clear();
    EXPECT_FALSE(root.DispatchMouseDown(Press(50, 50))) << "no view took it";
    EXPECT_EQ(root.GetCaptureView(), &root);
    root.OnHostMouseDrag(Drag(60, 60));
    EXPECT_EQ(spy->codes, std::vector<long>{kViewMouseDragOrWheel});
    root.OnHostMouseUp(Release(60, 60));
    EXPECT_EQ(root.GetCaptureView(), nullptr);
}

TEST(RootPress, ADisabledViewShowsTheTagAndTheReleaseRestoresItExactly) {
    // The tag's text is drawn in the toolkit's default font.
    GFont::ShutdownFonts();
    GRegisterBuiltInFonts();
    GStartupFonts fonts;
    ASSERT_TRUE(GRegisterStartupFonts(fonts));
    RootFixture f;
    f.a->Disable(false);
    f.log.clear();
    const GRP<GImage>& screen = f.root.GetScreenImage();
    ASSERT_TRUE(screen);
    std::vector<GRGB> before;
    for (long y = 10; y < 22; ++y)
        for (long x = 10; x < 58; ++x) before.push_back(At(screen, x, y));
    EXPECT_EQ(before.front(), kRed);

    EXPECT_TRUE(f.root.OnHostMouseDown(Press(30, 30)));
    EXPECT_NE(At(screen, 30, 15), kRed) << "the tag covers the view's corner";
    EXPECT_EQ(At(screen, 58, 15), kRed) << "the tag is 48 wide";
    EXPECT_EQ(At(screen, 30, 22), kRed) << "and 12 high";
    golden_png::WritePng(std::string(SENVOLA_BINARY_DIR) + "/root_disabled_tag.png", golden_png::ToRGBA(*screen),
                         screen->GetWidth(), screen->GetHeight());
    long darkText = 0;
    for (long y = 11; y < 21; ++y)
        for (long x = 11; x < 57; ++x) darkText += At(screen, x, y).r < 150;
    EXPECT_GT(darkText, 20) << "the word is written on the tag";

    EXPECT_TRUE(f.root.OnHostMouseUp(Release(30, 30)));
    std::vector<GRGB> after;
    for (long y = 10; y < 22; ++y)
        for (long x = 10; x < 58; ++x) after.push_back(At(screen, x, y));
    EXPECT_EQ(after, before);
    EXPECT_EQ(f.log, (Strings{"a:Draw", "a:Draw"})) << "drawn under the tag and back, never pressed or released";
    EXPECT_EQ(f.root.GetCaptureView(), nullptr);
    GFont::ShutdownFonts();
}

TEST(RootPress, AfterAHandledLongClickDragsPressTheViewUnderThePointer) {
    RootFixture f;
    f.a->handles = true;
    GMouseDownEvent longPress = Press(20, 20);
    longPress.SetLongClick(true);
    EXPECT_TRUE(f.root.OnHostMouseDown(longPress));
    f.root.OnHostMouseDrag(Drag(120, 30));
    EXPECT_EQ(f.root.GetCaptureView(), f.b);
    f.root.OnHostMouseUp(Release(130, 40));
    EXPECT_EQ(f.log, (Strings{"a:MouseOver0", "a:MouseOver1", "a:LongClick", "a:MouseOver2", "b:MouseOver0",
                              "b:MouseOver1", "b:MouseDown", "b:MouseUp", "b:MouseMoved"}));
    EXPECT_EQ(f.b->lastPosition, GGeoPoint<long>(120, 30)) << "the release is reported at the last press";
}

TEST(RootPress, AViewThatKeepsTrackingKeepsItsDragsAfterALongClick) {
    RootFixture f;
    f.a->handles = true;
    f.a->SetKeepsTracking(true);
    GMouseDownEvent longPress = Press(20, 20);
    longPress.SetLongClick(true);
    f.root.OnHostMouseDown(longPress);
    f.root.OnHostMouseDrag(Drag(120, 30));
    f.root.OnHostMouseUp(Release(125, 35));
    EXPECT_EQ(f.log,
              (Strings{"a:MouseOver0", "a:MouseOver1", "a:LongClick", "a:MouseDrag", "a:MouseUp", "a:MouseMoved"}));
    EXPECT_EQ(f.a->lastPosition, GGeoPoint<long>(125, 35));
}

TEST(RootHover, ThePointerEntersMovesWithinAndLeaves) {
    RootFixture f;
    f.background->Disable(false);
    f.root.OnHostMouseMoved(Move(20, 20));
    f.root.OnHostMouseMoved(Move(25, 25));
    f.root.OnHostMouseMoved(Move(120, 20));
    f.root.OnHostMouseMoved(Move(90, 90));
    EXPECT_EQ(f.a->movedKinds, (std::vector<long>{kMouseEntered, kMouseInside, kMouseLeft}));
    EXPECT_EQ(f.b->movedKinds, (std::vector<long>{kMouseEntered, kMouseLeft}));
    EXPECT_EQ(f.root.GetHoverView(), f.background) << "disabled views are found once hovering";
}

TEST(RootFocus, KeysWheelAndModifiersGoToTheFocusView) {
    RootFixture f;
    appkit::KeyEvent key;
    key.characters = "+";
    EXPECT_FALSE(f.root.OnHostKeyDown(GKeyDownEvent(key))) << "no focus view yet";
    f.root.OnHostMouseDown(Press(120, 20));
    f.root.OnHostMouseUp(Release(120, 20));
    f.log.clear();
    f.b->handles = true;
    EXPECT_TRUE(f.root.OnHostKeyDown(GKeyDownEvent(key)));
    EXPECT_TRUE(f.root.OnHostKeyUp(GKeyUpEvent(key)));
    EXPECT_TRUE(f.root.ForwardKeyUp(GKeyUpEvent(key)));
    EXPECT_TRUE(f.root.OnHostMouseWheel(GMouseWheelEvent(appkit::WheelEvent{})));
    appkit::Modifiers keys;
    keys.shift = true;
    keys.command = true;
    EXPECT_TRUE(f.root.OnHostModifiersChanged(GModifier(keys)));
    EXPECT_EQ(f.root.GetModifiers().GetBits(), 9);
    EXPECT_EQ(f.log, (Strings{"b:KeyDown", "b:KeyUp", "b:MouseWheel", "b:Modifiers9"}));
}

TEST(RootFocus, TheHostsKeysAreReadAsToolkitBits) {
    RootFixture f;
    f.host.modifierFlags = appkit::kHostShift | appkit::kHostControl | appkit::kHostAlt;
    EXPECT_EQ(f.root.GetCurrentModifiers().GetBits(), GModifier::kShift | GModifier::kCommand | GModifier::kOption);
    f.host.modifierFlags = appkit::kHostMeta;
    EXPECT_EQ(f.root.GetCurrentModifiers().GetBits(), GModifier::kControl);
}

TEST(RootLifetime, ViewsDeletedMidDragLeaveNothingDangling) {
    RootFixture f;
    auto* panel = new CLoggingView(&f.root, 3, {0, 60, 200, 100}, &f.log, "panel");
    auto* inner = new CLoggingView(panel, 4, {10, 10, 50, 30}, &f.log, "inner");
    f.root.Open(true, true, true);
    f.root.OnHostMouseMoved(Move(20, 75));
    ASSERT_EQ(f.root.GetHoverView(), inner);
    f.root.OnHostMouseDown(Press(20, 75));
    ASSERT_EQ(f.root.GetCaptureView(), inner);
    // The drag hook deletes a view the root names elsewhere.
    f.b->SetFocus();
    inner->onDrag = [&] { delete f.b; };
    f.root.OnHostMouseDrag(Drag(25, 80));
    EXPECT_EQ(f.root.GetFocusView(), nullptr);
    EXPECT_EQ(f.root.GetMouseOverView(), nullptr);

    delete panel;  // the pressed view and its parent go between two drags
    EXPECT_EQ(f.root.GetCaptureView(), nullptr);
    EXPECT_EQ(f.root.GetHoverView(), nullptr);
    f.root.OnHostMouseDrag(Drag(30, 85));
    f.root.OnHostMouseUp(Release(30, 85));
    f.root.OnHostMouseMoved(Move(30, 85));
    EXPECT_EQ(f.root.GetCaptureView(), nullptr);
    f.root.RunUpdate();
    for (GView* view : f.root.GetRegistry()) EXPECT_TRUE(view == f.a || view == f.background);
}

TEST(RootOpen, EveryRegisteredViewHearsTheOpeningAndMayRefuseIt) {
    CRecordingRoot root;
    auto* view = new GView(&root, 1, {0, 0, 10, 10});
    auto* spy = new CSpyAttachment;
    view->Attach(spy, nullptr, true);
    EXPECT_TRUE(root.Open(true, true, true));
    EXPECT_EQ(spy->codes.back(), kViewOpened);
    spy->refused = {kViewOpened};
    EXPECT_FALSE(root.Open(true, true, true));
}

TEST(RootHost, AttachingTellsTheViewsAndResetsTheCursor) {
    CRecordingHost host;
    GView::TInfo info;
    info.Set(0, 0, 0, 100, 100, true, true, true, true, false, false);
    GBaseView root(info);
    auto* spy = new CSpyAttachment;
    root.Attach(spy, nullptr, true);
    root.AttachToHost(&host);
    EXPECT_EQ(host.cursors, std::vector<appkit::HostCursor>{appkit::HostCursor::arrow});
    root.AttachToHost(static_cast<appkit::ToolkitHost*>(nullptr));
    EXPECT_EQ(spy->codes, (std::vector<long>{kViewHostAttachChanged, kViewHostAttachChanged}));
    GView::Point p{5, 5};
    root.RootToWindow(p);
    EXPECT_EQ(p, GView::Point(5, 5)) << "detached: points stay";
    root.AttachToHost(&host);
    root.RootToWindow(p);
    EXPECT_EQ(p, GView::Point(15, 25));
    root.WindowToScreen(p);
    EXPECT_EQ(p, GView::Point(115, 75));
}

TEST(RootUpdate, SmallAreasFarApartMergeUnlessOtherViewsMeetTheirUnion) {
    struct Case {
        bool background;
        std::vector<Rect> expected;
    };
    const Case cases[] = {
        {false, {Rect(10, 10, 150, 60)}},
        // The background meets the union over 140 x 50 = 7000 against a dirty
        // area of 2 x 50 x 50 = 5000: below three times, still merged.
        {true, {Rect(10, 10, 150, 60)}},
    };
    for (const Case& c : cases) {
        RootFixture f;
        if (!c.background) f.background->Hide(false);
        f.root.RunUpdate();
        f.a->Invalidate();
        f.b->Invalidate();
        f.root.RunUpdate();
        EXPECT_EQ(f.root.GetLastUpdateRects(), c.expected);
    }
}

TEST(RootUpdate, ManyViewsUnderTheUnionKeepTheAreasApart) {
    RootFixture f;
    // Two 2 x 2 dirty areas (8 px) under a background meeting their union
    // (2, 2, 198, 98) over far more than 24 px.
    auto* left = new CLoggingView(&f.root, 5, {2, 2, 4, 4}, &f.log, "left", kRed);
    auto* right = new CLoggingView(&f.root, 6, {196, 96, 198, 98}, &f.log, "right", kGreen);
    f.root.Open(true, true, true);
    f.root.RunUpdate();
    f.log.clear();
    left->Invalidate();
    right->Invalidate();
    f.root.RunUpdate();
    EXPECT_EQ(f.root.GetLastUpdateRects(), (std::vector<Rect>{Rect(2, 2, 4, 4), Rect(196, 96, 198, 98)}));
    EXPECT_EQ(f.log, (Strings{"left:Draw", "right:Draw"})) << "a and b lie outside both areas";
}

// Whatever the update pass leaves out (views that miss an area, nested
// views whose parent misses it, the gap outside the areas), the screen
// must show what drawing the whole tree afresh shows.
TEST(RootUpdate, AfterEveryPassTheScreenIsTheWholeTreeDrawnAfresh) {
    RootFixture f;
    // Nothing opaque under the child, so that a stale pixel would show.
    f.background->Hide(false);
    auto* parent = new CLoggingView(&f.root, 7, {120, 60, 190, 95}, nullptr, "p", GRGB(128, 0, 255, 0));
    // A child's frame is given from its parent's corner: (125, 65, 150, 90) on the root.
    auto* child = new CLoggingView(parent, 8, {5, 5, 30, 30}, nullptr, "q", GRGB(128, 0, 0, 255));
    f.root.Open(true, true, true);
    f.root.RedrawAll();
    f.root.RunUpdate();
    // Two small areas with other views about, drawn apart, twice: the second
    // time in the images of the first, which must start clear again.
    const auto smallAreas = [&] {
        f.a->InvalidateRect(Rect(2, 2, 6, 6));
        child->InvalidateRect(Rect(20, 20, 25, 25));
    };
    const std::vector<std::function<void()>> passes = {
        smallAreas,
        smallAreas,
        [&] {  // two larger ones: drawn as their union
            f.b->SetColour(GRGB(200, 0, 0, 255));
            f.b->Invalidate();
            parent->SetColour(kRed);
            parent->Invalidate();
        },
        [&] { f.root.Invalidate(); },
    };
    const size_t areasDrawn[] = {2, 2, 1, 1};
    for (size_t i = 0; i < passes.size(); ++i) {
        SCOPED_TRACE("pass " + std::to_string(i));
        passes[i]();
        f.root.RunUpdate();
        EXPECT_EQ(f.root.GetLastUpdateRects().size(), areasDrawn[i]);
        GRP<GImage> expected = f.root.RenderToImage(kPixelFormatARGB);
        ASSERT_TRUE(expected);
        EXPECT_EQ(golden_png::ToRGBA(*f.root.GetScreenImage()), golden_png::ToRGBA(*expected));
    }
}

TEST(RootUpdate, OnlyTheDirtyAreaChangesOnTheScreenAtItsOwnPlace) {
    RootFixture f;
    const GRP<GImage>& screen = f.root.GetScreenImage();
    ASSERT_TRUE(screen);
    EXPECT_EQ(At(screen, 20, 20), kRed);
    f.a->SetColour(kGreen);
    f.b->SetColour(kRed);
    f.a->InvalidateRect(Rect(5, 5, 10, 10));
    f.root.RunUpdate();
    EXPECT_EQ(f.root.GetLastUpdateRects(), std::vector<Rect>{Rect(15, 15, 20, 20)});
    EXPECT_EQ(At(screen, 15, 15), kGreen);
    EXPECT_EQ(At(screen, 19, 19), kGreen);
    EXPECT_EQ(At(screen, 20, 20), kRed) << "outside the dirty area the old picture stays";
    EXPECT_EQ(At(screen, 14, 15), kRed);
    EXPECT_EQ(At(screen, 120, 20), kGreen) << "b was not invalidated";

    f.root.RunUpdate();
    EXPECT_TRUE(f.root.GetLastUpdateRects().empty()) << "nothing pending, nothing drawn";
}

// A whole-root update draws into the screen image itself: the picture must
// start from transparent, or half-transparent views would blend over the
// old picture and darken with every pass.
TEST(RootUpdate, AWholeRootUpdateRedrawsTheScreenImageFromClear) {
    RootFixture f;
    f.background->Hide(false);
    const GImage* before = f.root.GetScreenImage().Get();
    const GRGB halfBlue(128, 0, 0, 255);
    for (int pass = 0; pass < 3; ++pass) {
        f.a->SetColour(halfBlue);
        f.root.Invalidate();
        f.root.RunUpdate();
    }
    EXPECT_EQ(f.root.GetLastUpdateRects(), std::vector<Rect>{Rect(0, 0, 200, 100)});
    EXPECT_EQ(f.root.GetScreenImage().Get(), before) << "the host's picture stays the same image";
    GRP<GImage> expected = f.root.RenderToImage(kPixelFormatARGB);
    ASSERT_TRUE(expected);
    EXPECT_EQ(golden_png::ToRGBA(*f.root.GetScreenImage()), golden_png::ToRGBA(*expected));
    EXPECT_EQ(At(f.root.GetScreenImage(), 5, 5), GRGB(0, 0, 0, 0)) << "nothing drew there";
}

// A picture drawn at the view's corner in the Normal mode; it answers that
// it covers its frame opaquely as it is told, truly or not.
class CPictureView : public GView {
public:
    CPictureView(GView* parent, long id, const Rect& frame, GRP<GImage> picture, bool claimsCover)
        : GView(parent, id, frame), picture_(std::move(picture)), claimsCover_(claimsCover) {}
    void Draw(GPort* port) override {
        if (picture_) port->DrawImage(picture_.Get(), 0, 0, 0, 0, picture_->GetWidth(), picture_->GetHeight());
    }
    bool CoversFrameOpaquely() const override { return claimsCover_; }

private:
    GRP<GImage> picture_;
    bool claimsCover_;
};

// Every pixel different, so that a picture drawn one pixel off shows.
GRP<GImage> Picture(long width, long height, uint8_t alpha) {
    GRP<GImage> image = GImage::CreateBlank(width, height, kPixelFormatARGB);
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x)
            image->SetPixel(x, y, GRGB(alpha, uint8_t(x * 3 + y), uint8_t(y * 5 + x), uint8_t(x ^ y)),
                            GMode(kModeSrc, 255));
    return image;
}

// A root whose screen first shows an opaque red view over everything; the
// red view is then hidden and the whole root drawn again, so that any pixel
// the second pass leaves alone stays red.
struct StaleScreenFixture {
    CRecordingHost host;
    CRecordingRoot root{200, 100};
    CLoggingView* stale = nullptr;
    void Open() {
        stale = new CLoggingView(&root, 99, {0, 0, 200, 100}, nullptr, "stale", kRed);
        root.AttachToHost(&host);
        root.Open(true, true, true);
        root.RedrawAll();
        root.RunUpdate();
    }
    void RedrawWithoutTheStaleView() {
        stale->Hide(false);
        root.Invalidate();
        root.RunUpdate();
        ASSERT_EQ(root.GetLastUpdateRects(), std::vector<Rect>{Rect(0, 0, 200, 100)});
    }
};

// A view the root may draw alone straight into its screen image; its
// drawing takes a known least time.
class CStraightSlowView : public GView {
public:
    CStraightSlowView(GView* parent, long id, const Rect& frame, uint32_t waitMs)
        : GView(parent, id, frame), waitMs_(waitMs) {}
    bool DrawAloneIntoImage(const GRP<GImage>&, const Point&, const Rect&) override {
        if (waitMs_ > 0) GTimer::Get()->Wait(waitMs_);
        ++drawnAlone;
        return true;
    }
    int drawnAlone = 0;

private:
    uint32_t waitMs_;
};

// One pass draws both views alone, one right after the other: each keeps
// the time of its own drawing, the quick one not the slow one's as well.
TEST(RootUpdate, ViewsDrawnAloneInOnePassKeepTheirOwnDrawingTimes) {
    CRecordingHost host;
    CRecordingRoot root{200, 100};
    auto* slow = new CStraightSlowView(&root, 1, {0, 0, 50, 50}, 20);
    auto* quick = new CStraightSlowView(&root, 2, {100, 0, 150, 50}, 0);
    root.AttachToHost(&host);
    root.Open(true, true, true);
    root.RedrawAll();
    root.RunUpdate();
    slow->Invalidate();
    quick->Invalidate();
    root.RunUpdate();
    ASSERT_EQ(slow->drawnAlone, 1);
    ASSERT_EQ(quick->drawnAlone, 1);
    EXPECT_GE(slow->GetDrawTime(), 20000);
    EXPECT_LT(slow->GetDrawTime(), 1000000) << "a reading in the wrong unit";
    EXPECT_LT(quick->GetDrawTime(), 20000);
}

// Translucent controls over a background picture: whether the whole redraw
// clears the screen first or not, it must give the bytes of the tree drawn
// afresh from clear.
TEST(RootUpdate, AWholeRedrawOverABackgroundPictureGivesTheTreeDrawnAfresh) {
    struct Case {
        const char* name;
        Rect frame;
        uint8_t cornerAlpha;  // the picture's top-left pixel; the rest opaque
    };
    const Case cases[] = {
        {"opaque, covering the page", {0, 0, 200, 100}, 255},
        {"one translucent pixel", {0, 0, 200, 100}, 100},
        {"one transparent pixel", {0, 0, 200, 100}, 0},
        {"opaque, short of the bottom edge", {0, 0, 200, 90}, 255},
        {"opaque, off the left edge", {-10, 0, 190, 100}, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StaleScreenFixture f;
        GRP<GImage> picture = Picture(static_cast<long>(c.frame.Width()), static_cast<long>(c.frame.Height()), 255);
        picture->SetPixel(0, 0, GRGB(c.cornerAlpha, 40, 50, 60), GMode(kModeSrc, 255));
        new CPictureView(&f.root, 1, c.frame, picture, GImageIsOpaque(*picture));
        new CLoggingView(&f.root, 2, {10, 10, 60, 60}, nullptr, "half blue", GRGB(128, 0, 0, 255));
        new CLoggingView(&f.root, 3, {150, 80, 200, 100}, nullptr, "faint green", GRGB(30, 0, 255, 0));
        f.Open();
        f.RedrawWithoutTheStaleView();
        GRP<GImage> expected = f.root.RenderToImage(kPixelFormatARGB);
        ASSERT_TRUE(expected);
        EXPECT_EQ(golden_png::ToRGBA(*f.root.GetScreenImage()), golden_png::ToRGBA(*expected));
    }
}

// A child that claims to cover its frame but draws nothing shows whether the
// root cleared: the claim spares the clear only where the child is surely
// drawn over the whole screen, in place.
TEST(RootUpdate, OnlyAChildDrawnOverTheWholeScreenSparesTheClear) {
    struct Case {
        const char* name;
        Rect frame;
        std::function<void(GView&)> change;
        bool cleared;
    };
    const auto nothing = [](GView&) {};
    const Case cases[] = {
        {"covering", {0, 0, 200, 100}, nothing, false},
        {"larger than the screen", {-5, -5, 210, 110}, nothing, false},
        {"hidden", {0, 0, 200, 100}, [](GView& v) { v.Hide(false); }, true},
        {"short of the right edge", {0, 0, 199, 100}, nothing, true},
        {"clipped", {0, 0, 200, 100}, [](GView& v) { v.SetClipRect({0, 0, 100, 100}); }, true},
        {"at a corner between pixels", {0, 0, 200, 100}, [](GView& v) { v.SetFrame({-0.5f, 0, 200, 100}, false); },
         true},
        {"with an attachment", {0, 0, 200, 100}, [](GView& v) { v.Attach(new CSpyAttachment, nullptr, true); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StaleScreenFixture f;
        auto* claimant = new CPictureView(&f.root, 1, c.frame, GRP<GImage>(), true);
        f.Open();
        c.change(*claimant);
        f.RedrawWithoutTheStaleView();
        EXPECT_EQ(At(f.root.GetScreenImage(), 199, 99), c.cleared ? GRGB(0, 0, 0, 0) : kRed);
    }
}

TEST(RootUpdate, APendingReleaseGoesToTheHostOnceTheWindowIsActive) {
    RootFixture f;
    f.root.OnHostMouseDown(Press(20, 30));
    f.root.OnHostMouseUp(Release(20, 30));
    f.root.SetWindowActive(false);
    EXPECT_TRUE(f.root.SetPendingRelease(2));
    EXPECT_FALSE(f.root.SetPendingRelease(2));
    f.root.RunUpdate();
    EXPECT_TRUE(f.host.mouseUps.empty());
    f.root.SetWindowActive(true);
    f.root.RunUpdate();
    ASSERT_EQ(f.host.mouseUps.size(), 1u);
    EXPECT_EQ(f.host.mouseUps[0].first, appkit::HostButton::right);
    EXPECT_EQ(f.host.mouseUps[0].second.x, 20);
    EXPECT_EQ(f.host.mouseUps[0].second.y, 30);
    f.root.RunUpdate();
    EXPECT_EQ(f.host.mouseUps.size(), 1u) << "sent once";
}

TEST(RootLifetime, ResetForgetsEverything) {
    RootFixture f;
    f.root.OnHostMouseDown(Press(20, 20));
    f.root.Reset();
    EXPECT_EQ(f.root.GetCaptureView(), nullptr);
    EXPECT_EQ(f.root.GetFocusView(), nullptr);
    EXPECT_EQ(f.root.GetMouseOverView(), nullptr);
    EXPECT_TRUE(f.root.GetRegistry().empty());
    EXPECT_TRUE(f.root.GetChildren().empty());
    EXPECT_FALSE(f.root.IsUpdatePending());
    f.root.OnHostMouseUp(Release(20, 20));
}

TEST(RootPulse, ThePulseRunsTheTargetThenTheShellsCallback) {
    CRecordingRoot root;
    int calls = 0;
    root.SetPulseCallback([](void* count) { ++*static_cast<int*>(count); }, &calls);
    GPulseEventTarget(&root);
    GPulseEventTarget(nullptr);
    EXPECT_EQ(calls, 1);
}

}  // namespace

namespace {

// Content that differs in every 10 x 10 cell, so that any misplaced pixel shows.
class CCheckerView : public GView {
public:
    using GView::GView;
    void Draw(GPort* port) override {
        for (int cy = 0; cy < GetFrame().Height() / 10; ++cy)
            for (int cx = 0; cx < GetFrame().Width() / 10; ++cx) {
                port->GIFill::SetColor(GRGB(255, static_cast<uint8_t>(cx * 8), static_cast<uint8_t>(cy * 16), 99));
                port->FillRect({cx * 10.0f, cy * 10.0f, cx * 10.0f + 9, cy * 10.0f + 9});
            }
    }
};

TEST(RootScroll, TheScreenAfterAScrollIsWhatAFullRedrawDraws) {
    struct Case {
        long flags;
        GGeoPoint<long> position;
    };
    const Case steps[] = {
        {kScrollToX | kScrollToY, {13, 7}},  // diagonal: both strips
        {kScrollLineRight, {}},
        {kScrollLineUp, {}},
        {kScrollToX, {190, 0}},
        {kScrollHome | kScrollTop, {}},
        {kScrollPageRight | kScrollPageDown, {}},  // past the clip: all of it
    };
    CRecordingHost host;
    CRecordingRoot root(200, 100);
    GView::TInfo info;
    info.Set(1, 20, 20, 100, 50, 300, 150, true, true, false, false, false, false);
    auto* scroller = new GView(&root, info);
    new CCheckerView(scroller, 2, {0, 0, 300, 150});
    new CCheckerView(&root, 3, {130, 20, 190, 90});
    scroller->SetScrollStep({3, 2});
    root.AttachToHost(&host);
    root.Open(true, true, true);
    root.RedrawAll();
    for (const Case& step : steps) {
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << step.flags);
        scroller->Scroll(step.flags, step.position, true);
        GRP<GImage> expected = root.RenderToImage(kPixelFormatARGB);
        ASSERT_TRUE(expected);
        EXPECT_EQ(golden_png::ToRGBA(*root.GetScreenImage()), golden_png::ToRGBA(*expected));
    }
    EXPECT_EQ(scroller->GetScrollOffset(), GGeoPoint<float>(-100, -50));
}

}  // namespace

namespace {

TEST(RootHost, ViewsReachTheHostWindowThroughTheirRoot) {
    CRecordingHost host;
    CRecordingRoot root(100, 100);
    auto* view = new GView(&root, 1, {10, 10, 20, 20});
    GView loose(nullptr, 2, {0, 0, 5, 5});
    EXPECT_EQ(view->GetHostFrame(), Rect()) << "no host yet";
    root.AttachToHost(&host);
    EXPECT_EQ(view->GetHostFrame(), Rect(100, 50, 500, 350));
    EXPECT_EQ(view->GetHostOrigin(), GGeoPoint<float>(100, 50));
    EXPECT_EQ(loose.GetHostFrame(), Rect()) << "a view outside any tree has no host";

    GRP<GImage> picture = GImage::CreateBlank(8, 8, kPixelFormatARGB);
    EXPECT_TRUE(view->SetImageCursor(picture, {2, 2}));
    EXPECT_FALSE(view->SetImageCursor(GRP<GImage>(), {2, 2}));
    EXPECT_FALSE(loose.SetImageCursor(picture, {2, 2}));
    EXPECT_FALSE(view->IsTextEditing());
    EXPECT_EQ(loose.GetEditText(), "");
}

}  // namespace

namespace {

TEST(RootToolTip, TheShellNamesTheTextAndADeletedViewTakesItsTipAlong) {
    CRecordingRoot root;
    auto* view = new GView(&root, 1, {0, 0, 10, 10});
    view->SetToolTip(true, false, 42);
    struct Shell {
        GView* askedFor = nullptr;
        std::string text = "Gain";
    } shell;
    root.SetTagStringCallback(
        [](void* data, GView* asked, long tag) -> const std::string* {
            auto* s = static_cast<Shell*>(data);
            s->askedFor = asked;
            return tag == 42 ? &s->text : nullptr;
        },
        &shell);
    view->ShowToolTip();
    ASSERT_EQ(root.GetCurrentToolTip(), view->GetToolTip());
    EXPECT_EQ(root.hostToolTipText(42), "Gain");
    EXPECT_EQ(shell.askedFor, view);
    EXPECT_EQ(root.hostToolTipText(7), "") << "only the current tip's tag";

    delete view;
    EXPECT_EQ(root.GetCurrentToolTip(), nullptr);
    EXPECT_EQ(root.hostToolTipText(42), "");
}

}  // namespace

namespace {

TEST(RootClient, TheHostViewsCallsReachTheRootsEntryPoints) {
    RootFixture f;
    f.b->handles = true;
    appkit::MouseEvent at = Mouse(120, 20);
    f.root.hostLongClick(at);
    EXPECT_EQ(f.root.GetCaptureView(), f.b);
    f.root.hostMouseUp(at);
    appkit::KeyEvent plus;
    plus.characters = "+";
    EXPECT_TRUE(f.root.hostKeyDown(plus));
    EXPECT_TRUE(f.root.hostKeyUp(plus)) << "taken, not passed on";
    appkit::Modifiers keys;
    keys.option = true;
    f.root.hostModifiersChanged(keys);
    EXPECT_EQ(f.root.GetModifiers().GetBits(), GModifier::kOption);
    appkit::HostWheelEvent wheel;
    wheel.location = {120, 20};
    wheel.deltaY = -2;
    EXPECT_TRUE(f.root.hostScrollWheel(wheel));
    EXPECT_EQ(f.log, (Strings{"b:MouseOver0", "b:MouseOver1", "b:LongClick", "b:MouseUp", "b:MouseMoved",
                              "b:KeyDown", "b:Modifiers4", "b:MouseWheel"}));

    f.root.hostActivate(false);
    EXPECT_FALSE(f.root.IsWindowActive());
    f.root.hostActivate(true);
    EXPECT_TRUE(f.root.IsWindowActive());

    int pulses = 0;
    f.root.SetPulseCallback([](void* count) { ++*static_cast<int*>(count); }, &pulses);
    f.a->Invalidate();
    f.root.hostRunUpdate();
    EXPECT_EQ(f.root.GetLastUpdateRects(), std::vector<Rect>{Rect(10, 10, 60, 60)});
    f.root.hostPulse();
    EXPECT_EQ(pulses, 1);
}

}  // namespace

namespace {

TEST(RootClient, TheViewUnderThePressNamesTheLongClickDelay) {
    class CSlowView : public GView {
    public:
        using GView::GView;

    protected:
        float GetValueAtLocal(const Point& p) override { return p.x < 10 ? 0.5f : 0.0f; }
    };
    CRecordingRoot root(200, 100);
    auto* outer = new GView(&root, 1, {100, 0, 200, 100});
    new CSlowView(outer, 2, {10, 10, 50, 50});
    root.Open(true, true, true);
    EXPECT_DOUBLE_EQ(root.hostLongClickDelay({115, 20}), 0.5) << "the deepest view answers";
    EXPECT_DOUBLE_EQ(root.hostLongClickDelay({130, 20}), 0.0);
    EXPECT_DOUBLE_EQ(root.hostLongClickDelay({20, 20}), 0.0) << "plain views want no long click";
    root.SetRootScale(2.0f, false);
    EXPECT_DOUBLE_EQ(root.hostLongClickDelay({230, 40}), 0.5) << "host points at scale 2";
}

}  // namespace
