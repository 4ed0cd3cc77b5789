// The native host of a hosted editor over a host that records what it is
// asked: drawing passes, cursors, window resizing, coordinates and the
// inline text editor's key handling and completion.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "toolkit/host/native_host.h"
#include "toolkit/foundation/system_queries.h"
#include "toolkit/images/platform_image.h"

namespace {

namespace appkit = platform::appkit;
GHostRootView* const kRoot = reinterpret_cast<GHostRootView*>(0x10);

struct FakeEditor : appkit::HostTextEditor {
    std::string value;
    int start = 0, end = 0;
    appkit::Size best{30, 18};
    appkit::Size control;
    bool shown = false;
    bool* destroyed = nullptr;
    ~FakeEditor() override {
        if (destroyed) *destroyed = true;
    }
    std::string text() const override { return value; }
    void selection(int& s, int& e) const override { s = start, e = end; }
    appkit::Size bestSize() const override { return best; }
    void setControlSize(const appkit::Size& size) override { control = size; }
    void showAndFocus() override { shown = true; }
    void hide() override { shown = false; }
    void* windowHandle() const override { return const_cast<FakeEditor*>(this); }
    void* controlHandle() const override { return const_cast<FakeEditor*>(this); }
};

struct FakeHost : appkit::ToolkitHost {
    bool painting = false;
    int focusLocks = 0, unlocks = 0, flushes = 0;
    std::vector<std::pair<appkit::Rect, appkit::PixelRows>> blits;
    std::vector<appkit::HostCursor> cursors;
    appkit::Rect frame{{100, 50}, {400, 300}};
    std::optional<appkit::Size> superview = appkit::Size{400, 280};
    std::vector<std::pair<appkit::HostButton, appkit::Point>> mouseUps;
    bool refuseEditor = false;
    FakeEditor* editor = nullptr;
    appkit::Rect editorRect;
    std::function<appkit::EditorKeyVerdict(const appkit::EditorKey&)> keys;
    std::function<void()> resigned;

    bool lockFocusIfCanDraw() override {
        if (!painting) return false;
        ++focusLocks;
        return true;
    }
    void unlockFocus() override { ++unlocks; }
    bool isFocusView() const override { return painting; }
    void flush() override { ++flushes; }
    void drawPixels(const appkit::Rect& area, const appkit::PixelRows& pixels, bool) override {
        blits.emplace_back(area, pixels);
    }
    // The view sits at (10, 20) in its window; the window's content at the
    // frame's origin on the screen.
    appkit::Point viewToWindow(const appkit::Point& p) const override { return {p.x + 10, p.y + 20}; }
    appkit::Point windowToView(const appkit::Point& p) const override { return {p.x - 10, p.y - 20}; }
    appkit::Point windowToScreen(const appkit::Point& p) const override {
        return {p.x + frame.origin.x, p.y + frame.origin.y};
    }
    appkit::Point screenToWindow(const appkit::Point& p) const override {
        return {p.x - frame.origin.x, p.y - frame.origin.y};
    }
    bool hasWindow() const override { return true; }
    appkit::Rect windowFrame() const override { return frame; }
    void setWindowFrame(const appkit::Rect& f) override { frame = f; }
    bool superviewSize(appkit::Size& size) const override {
        if (!superview) return false;
        size = *superview;
        return true;
    }
    appkit::Rect mainScreenFrame() const override { return {{0, 0}, {1280, 800}}; }
    uint32_t currentModifierFlags() const override { return appkit::kHostShift; }
    void setCursor(appkit::HostCursor cursor) override { cursors.push_back(cursor); }
    void setCursorImage(const appkit::PixelRows&, const appkit::Point&) override {}
    void sendMouseUp(appkit::HostButton button, const appkit::Point& p) override { mouseUps.emplace_back(button, p); }
    void installDragAndDrop() override {}
    void deinstallDragAndDrop() override {}
    std::unique_ptr<appkit::HostTextEditor> openTextEditor(
        const appkit::Rect& screenRect, const std::string& text,
        std::function<appkit::EditorKeyVerdict(const appkit::EditorKey&)> k, std::function<void()> r) override {
        if (refuseEditor) return nullptr;
        auto made = std::make_unique<FakeEditor>();
        made->value = text;
        editor = made.get();
        editorRect = screenRect;
        keys = std::move(k);
        resigned = std::move(r);
        return made;
    }
};

class NativeHost : public ::testing::Test {
protected:
    void SetUp() override { host.Attach(kRoot, &fake, {0, 0, 400.7f, 280.2f}); }
    FakeHost fake;
    GNativeHost host;
};

TEST_F(NativeHost, NestedLocksShareOnePortThatReachesTheHostOnlyWhilePainting) {
    EXPECT_EQ(host.GetHostRect(), GGeoRect<long>(0, 0, 400, 280));
    fake.painting = true;
    GRP<GPort> outer, inner;
    ASSERT_TRUE(host.LockPort(outer));
    ASSERT_TRUE(host.LockPort(inner));
    EXPECT_EQ(outer.Get(), inner.Get());
    EXPECT_EQ(fake.focusLocks, 1);

    GRP<GImage> image = GImage::CreateBlank(3, 2, kPixelFormatARGB);
    image->SetPosition({5, 7});
    inner->DrawDrawable(image.Get(), 1);
    ASSERT_EQ(fake.blits.size(), 1u);
    EXPECT_EQ(fake.blits[0].first.origin.x, 5);
    EXPECT_EQ(fake.blits[0].first.origin.y, 7);
    EXPECT_EQ(fake.blits[0].second.width, 3);
    EXPECT_EQ(fake.blits[0].second.format, appkit::PixelRows::Format::argb);
    EXPECT_EQ(fake.blits[0].second.data, image->GetCGImage()->GetLayout().data);

    host.UnlockPort(inner);
    EXPECT_EQ(fake.unlocks, 0);
    EXPECT_TRUE(outer);
    host.UnlockPort(outer);
    EXPECT_EQ(fake.unlocks, 1);
    EXPECT_FALSE(outer);

    // Outside the host's painting the port exists but draws nothing.
    fake.painting = false;
    GRP<GPort> idle;
    ASSERT_TRUE(host.LockPort(idle));
    idle->DrawDrawable(image.Get(), 1);
    host.UnlockPort(idle);
    EXPECT_EQ(fake.blits.size(), 1u);
    EXPECT_EQ(fake.unlocks, 1);

    GRP<GPort> carbon;
    EXPECT_FALSE(host.LockCarbonPort(carbon));
}

TEST_F(NativeHost, ThemeCursorsMapAndRepeatedCodesAreSkipped) {
    const std::pair<long, appkit::HostCursor> table[] = {
        {kCursorCross, appkit::HostCursor::crosshair},       {kCursorClosedHand, appkit::HostCursor::closedHand},
        {kCursorOpenHand, appkit::HostCursor::openHand},     {kCursorPointingHand, appkit::HostCursor::pointingHand},
        {kCursorArrow, appkit::HostCursor::arrow},           {kCursorIBeam, appkit::HostCursor::iBeam},
        {kCursorSpinning, appkit::HostCursor::busy},         {kCursorCopyArrow, appkit::HostCursor::dragCopy},
        {kCursorNotAllowed, appkit::HostCursor::notAllowed}, {7, appkit::HostCursor::arrow},
    };
    for (const auto& [code, cursor] : table) {
        fake.cursors.clear();
        EXPECT_TRUE(host.SetThemeCursor(code)) << code;
        ASSERT_EQ(fake.cursors.size(), 1u) << code;
        EXPECT_EQ(fake.cursors[0], cursor) << code;
        EXPECT_FALSE(host.SetThemeCursor(code)) << code;
        EXPECT_EQ(fake.cursors.size(), 1u) << code;
    }
    EXPECT_FALSE(host.SetCursorImage(GRP<GImage>(), {0, 0}));
}

TEST_F(NativeHost, ResizingKeepsTheTopRightCorner) {
    host.ResizeWindow(400, 280);  // the superview's size: nothing
    EXPECT_EQ(fake.frame.origin.x, 100);
    host.ResizeWindow(420, 290);
    EXPECT_EQ(fake.frame.origin.x, 80);
    EXPECT_EQ(fake.frame.origin.y, 50);
    EXPECT_EQ(fake.frame.size.width, 420);
    EXPECT_EQ(fake.frame.size.height, 310);
    const appkit::Rect before = fake.frame;
    host.ResizeWindow(0, 500);
    fake.superview.reset();
    host.ResizeWindow(600, 600);
    EXPECT_EQ(fake.frame.size.width, before.size.width);
    EXPECT_EQ(host.GetWindowFrame(), GGeoRect<float>(80, 50, 500, 360));
}

TEST_F(NativeHost, CoordinatesMouseUpAndModifiers) {
    GGeoPoint<float> p(1, 2);
    host.ViewToWindow(p);
    host.WindowToScreen(p);
    EXPECT_EQ(p, GGeoPoint<float>(111, 72));
    // A screen point, vertical first, back in the view.
    EXPECT_EQ(host.GlobalToView(72, 111), GGeoPoint<float>(1, 2));
    GGeoPoint<float> flipped(0, 100);
    host.FlipScreenY(flipped);
    EXPECT_EQ(flipped.y, 700);
    EXPECT_EQ(host.GetModifierFlags(), appkit::kHostShift);
    host.SendMouseUp(1, {3, 4});
    host.SendMouseUp(2, {3, 4});
    host.SendMouseUp(5, {3, 4});
    ASSERT_EQ(fake.mouseUps.size(), 3u);
    EXPECT_EQ(fake.mouseUps[0].first, appkit::HostButton::left);
    EXPECT_EQ(fake.mouseUps[1].first, appkit::HostButton::right);
    EXPECT_EQ(fake.mouseUps[2].first, appkit::HostButton::other);

    GNativeHost detached;
    EXPECT_EQ(detached.GetModifierFlags(), 0u);
    EXPECT_EQ(detached.GetWindowFrame(), GGeoRect<float>());
}

// ---- The inline text editor ----

struct Completion {
    int calls = 0;
    bool changed = false;
    bool allowKeys = true;
    long selStart = -1, selEnd = -1;
    GNativeHost* reenter = nullptr;
};

void Completed(void* context, bool changed) {
    auto* c = static_cast<Completion*>(context);
    ++c->calls;
    c->changed = changed;
    if (c->reenter) c->reenter->EndTextEdit();  // must not recurse
}

bool FilterKey(void* context, long end, long start) {
    auto* c = static_cast<Completion*>(context);
    c->selStart = start;
    c->selEnd = end;
    return c->allowKeys;
}

appkit::EditorKeyVerdict Type(FakeHost& fake, const std::string& text, bool control = false, bool ret = false) {
    appkit::EditorKey key;
    key.text = text;
    key.control = control;
    key.returnKey = ret;
    return fake.keys(key);
}

TEST_F(NativeHost, TextEditorPlacedOnScreenFiltersKeysAndReportsChanges) {
    Completion c;
    host.StartTextEdit({20, 30, 80, 46}, "12.5", &c, Completed, FilterKey);
    ASSERT_TRUE(GNativeHost::IsTextEditOpen());
    ASSERT_NE(fake.editor, nullptr);
    EXPECT_TRUE(fake.editor->shown);
    EXPECT_EQ(GNativeHost::GetEditWindow(), fake.editor);
    // View (20, 30) -> window (30, 50) -> screen (130, 100); the window is
    // grown by 4 and 6 on each side for the border where the system has
    // the menu layout that needs it.
    const bool grown = GSystemInfo::HasMenuAquaLayout();
    EXPECT_EQ(fake.editorRect.origin.x, grown ? 126 : 130);
    EXPECT_EQ(fake.editorRect.origin.y, grown ? 94 : 100);
    EXPECT_EQ(fake.editorRect.size.width, grown ? 68 : 60);
    // The control takes the larger of its best size and the rectangle.
    EXPECT_EQ(fake.editor->control.width, 60);
    EXPECT_EQ(fake.editor->control.height, 18);

    fake.editor->start = 1;
    fake.editor->end = 3;
    c.allowKeys = false;
    EXPECT_EQ(Type(fake, "7"), appkit::EditorKeyVerdict::swallow);
    EXPECT_EQ(c.selStart, 1);
    EXPECT_EQ(c.selEnd, 3);
    c.allowKeys = true;
    EXPECT_EQ(Type(fake, "7"), appkit::EditorKeyVerdict::pass);
    EXPECT_EQ(Type(fake, "", true), appkit::EditorKeyVerdict::pass);      // arrows, delete
    EXPECT_EQ(Type(fake, "\xc3\xa9"), appkit::EditorKeyVerdict::swallow);  // not one printable byte
    EXPECT_EQ(c.calls, 0);

    // Return closes with the text as it stands: not edited, so unchanged.
    c.reenter = &host;
    EXPECT_EQ(Type(fake, "", false, true), appkit::EditorKeyVerdict::swallow);
    EXPECT_EQ(c.calls, 1);
    EXPECT_FALSE(c.changed);
    EXPECT_FALSE(GNativeHost::IsTextEditOpen());
    EXPECT_EQ(fake.cursors.back(), appkit::HostCursor::arrow);

    // An edited text reports a change; deactivation closes the editor too.
    Completion second;
    host.StartTextEdit({20, 30, 80, 46}, "12.5", &second, Completed, FilterKey);
    fake.editor->value = "13";
    fake.resigned();
    EXPECT_EQ(second.calls, 1);
    EXPECT_TRUE(second.changed);
    EXPECT_EQ(GNativeHost::GetEditText(), "13");
    EXPECT_TRUE(GNativeHost::IsEditTextChanged());
}

TEST_F(NativeHost, NewEditorClosesTheOldAndFailuresStoreNothing) {
    Completion first, second;
    host.StartTextEdit({0, 0, 10, 10}, "a", &first, Completed, FilterKey);
    bool firstGone = false;
    fake.editor->destroyed = &firstGone;
    host.StartTextEdit({0, 0, 10, 10}, "b", &second, Completed, FilterKey);
    EXPECT_TRUE(firstGone);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 0);

    // Detaching closes it with its completion.
    host.Attach(nullptr, nullptr, {});
    EXPECT_EQ(second.calls, 1);
    EXPECT_FALSE(GNativeHost::IsTextEditOpen());

    // A window that cannot be made leaves the editor closed without callbacks.
    host.Attach(kRoot, &fake, {0, 0, 10, 10});
    fake.refuseEditor = true;
    Completion third;
    host.StartTextEdit({0, 0, 10, 10}, "c", &third, Completed, FilterKey);
    EXPECT_FALSE(GNativeHost::IsTextEditOpen());
    host.EndTextEdit();
    EXPECT_EQ(third.calls, 0);
}

}  // namespace
