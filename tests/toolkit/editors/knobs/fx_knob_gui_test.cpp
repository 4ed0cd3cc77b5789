// Two effect knobs in a real host view on an off-screen window, dragged
// with Qt's test events as a user drags them: Shift slows the vertical drag
// of the knob with its own drag, Alt turns the other knob's thumb in
// 15-degree steps and Ctrl makes its ring take the pointer's angle. The
// values are checked, the last one also as the message the knob sent, and
// the editor is compared with its kept picture, drawn twice alike.

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/toolkit/golden_png.h"
#include "tests/toolkit/views/controls/slider_fixture.h"
#include "toolkit/editors/knobs/fx_knob.h"
#include "toolkit/editors/knobs/fx_knob2.h"
#include "toolkit/views/core/root_view.h"

namespace {

namespace appkit = platform::appkit;
using striptest::MessageSpy;
using Point = GGeoPoint<float>;

constexpr int kWidth = 240, kHeight = 130;
constexpr GRGB kBack(255, 28, 36, 60);
constexpr GRGB kArc(255, 0, 200, 220);
constexpr GRGB kThumbs[] = {GRGB(255, 240, 140, 40), GRGB(255, 240, 220, 60), GRGB(255, 200, 90, 220),
                            GRGB(255, 120, 160, 255)};
constexpr GRGB kDot(255, 250, 250, 250);

class CFace : public GView {
public:
    using GView::GView;
    void Draw(GPort* port) override {
        port->GIFill::SetColor(kBack);
        port->FillRect({0, 0, GetFrame().Width(), GetFrame().Height()});
    }
};

GView::TInfo Frame(long id, long left, long top, long width, long height) {
    GView::TInfo info;
    info.Set(id, left, top, width, height, true, true, false, false, false, false);
    return info;
}

// The thumb as a film strip of four 16 x 16 tiles, as the artwork lays
// them out: a disc in the tile's colour with a light dot in its middle,
// clear outside the disc.
GRP<GImage> ThumbStrip() {
    constexpr long kTile = 16, kCount = 4;
    GRP<GImage> strip = GImage::CreateBlank(kCount * (kTile + 1) + 1, kTile + 2, kPixelFormatARGB);
    strip->Fill(kImageKeyColour);
    const GMode copy(kModeSrc, 255);
    for (long column = 0; column < kCount; ++column)
        for (long y = 0; y < kTile; ++y)
            for (long x = 0; x < kTile; ++x) {
                const float d = std::hypot(x + 0.5f - kTile / 2.0f, y + 0.5f - kTile / 2.0f);
                const GRGB colour = d <= 2 ? kDot : d <= 7.5f ? kThumbs[column] : GRGB(0, 0, 0, 0);
                strip->SetPixel(column * (kTile + 1) + 1 + x, 1 + y, colour, copy);
            }
    strip->SetTileGrid(kCount, 1, kTile, kTile);
    return strip;
}

// The value arc: a flat ring between 16 and 24 pixels round (50, 50).
GRP<GImage> ArcRing() {
    GRP<GImage> ring = GImage::CreateBlank(100, 100, kPixelFormatARGB);
    ring->Fill(GRGB(0, 0, 0, 0));
    for (long y = 0; y < 100; ++y)
        for (long x = 0; x < 100; ++x) {
            const float d = std::hypot(x + 0.5f - 50, y + 0.5f - 50);
            if (d >= 16 && d <= 24) ring->SetPixel(x, y, kArc, GMode(kModeSrc, 255));
        }
    return ring;
}

// Both knobs have the factories' geometry: radius 30 round local (50, 50)
// from 250 degrees clockwise to -70. The film-strip knob (view 1) at
// (10, 15) runs over 0..320, one step a degree, at 160 (90 degrees, thumb
// straight up); the knob with its own drag (view 2) at (130, 15) over
// 0..100 at 25.
struct Editor {
    std::unique_ptr<GBaseView> root;
    GFXKnob* knob;
    GFXKnob2* knob2;
    MessageSpy spy;

    Editor() {
        GView::TInfo info;
        info.Set(0, 0, 0, kWidth, kHeight, true, true, true, true, false, false);
        root = std::make_unique<GBaseView>(info);
        new CFace(root.get(), 9, GGeoRect<float>(0, 0, kWidth, kHeight));
        knob = Dress(new GFXKnob(root.get(), Frame(1, 10, 15, 100, 100), 11, {50, 50}, 30, 250, -70, 0), 320, 160);
        knob2 = Dress(new GFXKnob2(root.get(), Frame(2, 130, 15, 100, 100), 12, {50, 50}, 30, 250, -70, 0), 100, 25);
        knob->AddListener(&spy);
        knob2->AddListener(&spy);
        root->Open(true, true, true);
    }
    template <typename Knob>
    static Knob* Dress(Knob* k, long max, long value) {
        k->SetValueRange(value, 0, max, 0);
        k->SetImage(GFXKnob::kThumbImage, ThumbStrip(), 0);
        k->SetThumbOffset({8, 8}, 0);
        k->SetImage(GFXKnob::kArcImage, ArcRing(), 0);
        return k;
    }
    ~Editor() { root->AttachToHost(static_cast<appkit::ToolkitHostView*>(nullptr)); }
};

class FXKnobHostViewTest : public guitest::GuiTest {
protected:
    void SetUp() override {
        guitest::GuiTest::SetUp();
        window_ = std::make_unique<appkit::Window>(appkit::Size{kWidth, kHeight}, appkit::WindowStyle::titled);
        view_ = window_->contentView().addSubview(
            std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {kWidth, kHeight}}));
        editor_.root->AttachToHost(view_);
        window_->orderFront();
        widget_ = appkit::widgetOf(*view_);
        GControl::SetCurrentHotSpot({0, 0});
        // Both knobs light their arcs at 180 degrees (between 250 and the
        // values' 90 and 170 degrees) once the window shows them.
        const QPoint lit = FromCentre(editor_.knob, -20, 0), lit2 = FromCentre(editor_.knob2, -20, 0);
        ASSERT_TRUE(ShowsAt(lit.x(), lit.y(), kArc));
        ASSERT_TRUE(ShowsAt(lit2.x(), lit2.y(), kArc));
    }

    QImage Grab() const { return widget_->grab().toImage().convertToFormat(QImage::Format_RGBA8888); }
    bool ShowsAt(int x, int y, const GRGB& colour) const {
        return QTest::qWaitFor([&] { return Grab().pixelColor(x, y) == QColor(colour.r, colour.g, colour.b); }, 3000);
    }
    // A press, moves through the points in turn and a release at the last,
    // with the keys held. Alt is taken only after the press: an Alt-click
    // is the request to reset the value.
    void Drag(QPoint from, const std::vector<QPoint>& through, Qt::KeyboardModifiers keys = {}) {
        QTest::mousePress(widget_, Qt::LeftButton, keys & ~Qt::AltModifier, from);
        for (const QPoint& at : through) {
            QMouseEvent move(QEvent::MouseMove, QPointF(at), widget_->mapToGlobal(QPointF(at)), Qt::NoButton,
                             Qt::LeftButton, keys);
            QApplication::sendEvent(widget_, &move);
        }
        QTest::mouseRelease(widget_, Qt::LeftButton, keys, through.back());
    }
    // The window point at a whole-pixel offset from a knob's centre (up positive).
    static QPoint FromCentre(const GView* knob, int dx, int dy) {
        return QPoint(int(knob->GetFrame().left) + 50 + dx, int(knob->GetFrame().top) + 50 - dy);
    }
    // The newest value message ("sender:value id:value"; the other
    // messages start with their negative code).
    long LastValueSent() const {
        for (auto entry = editor_.spy.log.rbegin(); entry != editor_.spy.log.rend(); ++entry)
            if (!entry->empty() && entry->front() != '-') return std::stol(entry->substr(entry->rfind(':') + 1));
        return -1;
    }

    Editor editor_;
    std::unique_ptr<appkit::Window> window_;
    appkit::ToolkitHostView* view_ = nullptr;
    QWidget* widget_ = nullptr;
};

// Pressed inside, 37.5 pixels down sweep 25 of 0..100 to 0: 30 pixels
// take 80 percent of the way (25 - 20 = 5). With Shift the same 30 pixels
// count as 15, 40 percent (25 - 10 = 15).
TEST_F(FXKnobHostViewTest, ShiftHalvesTheVerticalDrag) {
    GFXKnob2* knob = editor_.knob2;
    const QPoint centre = FromCentre(knob, 0, 0);
    Drag(centre, {centre + QPoint(0, 10), centre + QPoint(0, 30)}, Qt::ShiftModifier);
    EXPECT_EQ(knob->GetValue(0), 15);
    EXPECT_EQ(LastValueSent(), 15);

    knob->SetValue(25, true, false, false, 0, GControl::kMouseEdit);
    Drag(centre, {centre + QPoint(0, 10), centre + QPoint(0, 30)});
    EXPECT_EQ(knob->GetValue(0), 5);
    EXPECT_EQ(LastValueSent(), 5);
}

// The thumb sits straight up at 160. Dragged with Alt to a point at 52.3
// degrees (atan2(22, 17), worked out here) it goes to 45 degrees: value
// 250 - 45; a point at 53.1 degrees (atan2(24, 18)) goes to 60.
TEST_F(FXKnobHostViewTest, AltTurnsTheThumbInFifteenDegreeSteps) {
    GFXKnob* knob = editor_.knob;
    struct Case {
        int dx, dy;
        long expected;
    };
    for (const Case& c : {Case{17, 22, 250 - 45}, {18, 24, 250 - 60}}) {
        ASSERT_EQ(int(std::atan2(double(c.dy), double(c.dx)) * 180 / M_PI), c.dx == 17 ? 52 : 53);
        knob->SetValue(160, true, false, false, 0, GControl::kMouseEdit);
        const QPoint thumb = FromCentre(knob, 0, 30);
        const QPoint to = FromCentre(knob, c.dx, c.dy);
        Drag(thumb, {thumb, to}, Qt::AltModifier);
        EXPECT_EQ(knob->GetValue(0), c.expected) << c.dx << ", " << c.dy;
        EXPECT_EQ(LastValueSent(), c.expected);
    }
}

// Grabbed on the ring at 270 degrees while the value sits at 90: a plain
// drag to 180 degrees turns the knob by the 90 degrees the pointer went
// round (to 0 degrees, value 250); with Ctrl the ring takes the pointer's
// own angle (180 degrees, value 70).
TEST_F(FXKnobHostViewTest, CtrlMakesTheRingTakeThePointersAngle) {
    GFXKnob* knob = editor_.knob;
    struct Case {
        Qt::KeyboardModifiers keys;
        long expected;
    };
    for (const Case& c : {Case{{}, 250 - 0}, {Qt::ControlModifier, 250 - 180}}) {
        knob->SetValue(160, true, false, false, 0, GControl::kMouseEdit);
        const QPoint grab = FromCentre(knob, 0, -30);
        Drag(grab, {grab, FromCentre(knob, -30, 0)}, c.keys);
        EXPECT_EQ(knob->GetValue(0), c.expected);
        EXPECT_EQ(LastValueSent(), c.expected);
    }
}

// After the drags of a session (the film-strip knob at 205, 45 degrees; the
// other at 15), the editor is drawn twice alike and matches its picture.
TEST_F(FXKnobHostViewTest, TheEditorMatchesItsPictureAndDrawsTheSameTwice) {
    GFXKnob* knob = editor_.knob;
    const QPoint thumb = FromCentre(knob, 0, 30);
    Drag(thumb, {thumb, FromCentre(knob, 17, 22)}, Qt::AltModifier);
    const QPoint centre = FromCentre(editor_.knob2, 0, 0);
    Drag(centre, {centre + QPoint(0, 10), centre + QPoint(0, 30)}, Qt::ShiftModifier);
    ASSERT_EQ(knob->GetValue(0), 205);
    ASSERT_EQ(editor_.knob2->GetValue(0), 15);
    QTest::mouseMove(widget_, QPoint(2, 2));

    // The thumb of the film-strip knob at 45 degrees: 45 / 360 of four
    // tiles is the first; its arc lit from 250 down to 45.
    const QPoint at45 = FromCentre(knob, 25, 21);  // beside the dot in its middle
    ASSERT_TRUE(ShowsAt(at45.x(), at45.y(), kThumbs[0]));
    const QPoint arc = FromCentre(knob, -20, 0);  // 180 degrees, lit
    EXPECT_TRUE(ShowsAt(arc.x(), arc.y(), kArc));
    const QPoint dark = FromCentre(knob, 20, 0);  // 0 degrees, beyond the value
    EXPECT_TRUE(ShowsAt(dark.x(), dark.y(), kBack));

    const QImage first = Grab();
    editor_.root->RedrawAll();
    QTest::qWait(50);
    const QImage second = Grab();
    guitest::saveScreenshot(appkit::widgetOf(*window_), "toolkit_fx_knobs_gui_tests", "fx-knobs");
    ASSERT_EQ(first.size(), second.size());
    EXPECT_TRUE(first == second) << "the second drawing differs from the first";

    std::vector<uint8_t> expected;
    long width = 0, height = 0;
    const std::string golden = std::string(SENVOLA_SOURCE_DIR) + "/tests/toolkit/editors/knobs/data/fx_knobs.png";
    ASSERT_TRUE(golden_png::ReadPng(golden, expected, width, height)) << golden;
    ASSERT_EQ(width, second.width());
    ASSERT_EQ(height, second.height());
    long differing = 0;
    for (int row = 0; row < second.height(); ++row)
        for (int col = 0; col < second.width(); ++col) {
            const uint8_t* got = second.constScanLine(row) + col * 4;
            const uint8_t* want = expected.data() + (size_t(row) * size_t(width) + size_t(col)) * 4;
            if (!std::equal(got, got + 3, want)) ++differing;
        }
    EXPECT_EQ(differing, 0);
}

}  // namespace
