// The envelope editor, the triangle pad, the track pair, the mirror knob
// and the disc in a real host view on an off-screen window, dragged with
// Qt's test events as a user drags them: a segment box pulled up, the pad's
// point pulled out of its triangle, the knob's lower image pulled up; the
// disc turned on the host's own pulse.
// Each is checked by value, by the messages the editor hears and by the
// pixels on the screen; a screenshot of each drag is kept.

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <cmath>
#include <memory>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/toolkit_pulse.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/toolkit/views/special/special_fixture.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/host/host_pulse.h"
#include "toolkit/views/special/disc_view.h"
#include "toolkit/views/special/mirror_knob.h"
#include "toolkit/views/special/track_pair_control.h"
#include "toolkit/views/special/triangle_pad.h"
#include "toolkit/views/special/vector_envelope.h"

namespace {

using namespace specialtest;
namespace appkit = platform::appkit;
using Envelope = GKV7VEnvelope;

constexpr GRGB kNormal(255, 200, 30, 30);
constexpr GRGB kUnused(255, 90, 90, 90);
constexpr GRGB kSelected(255, 30, 200, 30);
constexpr GRGB kFirstMarker(255, 240, 240, 0);
constexpr GRGB kSecondMarker(255, 0, 240, 240);
constexpr GRGB kBand(255, 60, 60, 220);
constexpr GRGB kPad(255, 70, 20, 90);
constexpr GRGB kInk(255, 230, 230, 230);
constexpr GRGB kKnobUpper(255, 90, 90, 110), kKnobUpperPressed(255, 130, 130, 160);
constexpr GRGB kKnobLower(255, 110, 90, 90), kKnobLowerPressed(255, 160, 130, 130);
constexpr GRGB kDiscFace(255, 70, 70, 130), kDiscMark(255, 250, 220, 0);
constexpr GRGB kFrontPair(255, 40, 190, 60), kBackPair(255, 230, 140, 30), kDiscChild(255, 230, 40, 40);

// A 60 x 60 disc face with a mark in its top-left corner.
GRP<GImage> MakeDiscFace() {
    GRP<GImage> face = MakeFlat(60, 60, kDiscFace);
    for (long y = 0; y < 12; ++y)
        for (long x = 0; x < 12; ++x) face->SetPixel(x, y, kDiscMark, GMode(kModeSrc, 255));
    return face;
}

QColor Q(const GRGB& c) { return QColor(c.r, c.g, c.b); }

GView::TInfo InfoAt(long id, long left, long top, long width, long height) {
    GView::TInfo info;
    info.Set(id, left, top, width, height, true, true, false, false, false, false);
    return info;
}

// A 340 x 140 editor: the envelope (view 1, sender 11) at (10, 20), 215 x
// 100, with three points 100 pixels apart, markers on points 0 and 2 in
// mode 1; the triangle pad (view 2, sender 12) at (250, 20), 80 x 80, with
// its top at local (40, 10) and its base from (10, 70) to (70, 70); below
// them the track pair (view 3, sender 13) at (10, 140) and the mirror knob
// (view 4, sender 14) at (170, 160), 60 x 60, its lower image at (177, 187);
// the disc (view 6) at (250, 160), 60 x 60, its front pair green and its
// back pair orange in the lower half, a red child in its face's mark.
struct Editor {
    std::unique_ptr<GBaseView> root;
    Envelope* envelope;
    GTrianglePad* pad;
    GTrackPairControl* pair;
    GMirrorKnob* knob;
    GKV7Disc* disc;
    MessageLog log;

    explicit Editor(long font) {
        root = std::make_unique<GBaseView>(InfoAt(0, 0, 0, 340, 260));
        new CFace(root.get(), {0, 0, 340, 260}, kFaceColour);
        envelope = new Envelope(root.get(), InfoAt(1, 10, 20, 215, 100), 11);
        envelope->SetImage(Envelope::kPointImage, MakeStrip(15, 12, {kNormal, kUnused, kSelected}), 0);
        envelope->SetImage(Envelope::kFirstMarkerImage, MakeFlat(9, 5, kFirstMarker), 0);
        envelope->SetImage(Envelope::kSecondMarkerImage, MakeFlat(9, 3, kSecondMarker), 0);
        envelope->SetImage(Envelope::kBandImage, MakeFlat(215, 20, kBand), 0);
        envelope->TextInfo().SetFont(font);
        envelope->TextInfo().SetSize(9);
        envelope->TextInfo().SetColor(kInk);
        for (long i = 0; i < 3; ++i) envelope->AddPoint(std::make_unique<Envelope::VEPoint>());
        envelope->SetValueRange(1, 0, 1, Envelope::kMarkerMode);
        envelope->SetValueRange(0, -1, 2, Envelope::kFirstMarker);
        envelope->SetValueRange(2, -1, 2, Envelope::kSecondMarker);
        envelope->SetValueRange(20, 0, 100, Envelope::kDragA);

        pad = new GTrianglePad(root.get(), InfoAt(2, 250, 20, 80, 80), 12, {40, 10}, {10, 70}, {70, 70});
        pad->SetImage(0, MakeFlat(80, 80, kPad), 0);
        pad->SetValueRange(30, 0, 60, 0);
        pad->SetValueRange(30, 0, 60, 1);
        pair = new GTrackPairControl(root.get(), InfoAt(3, 10, 140, 140, 105), 13);
        const long pairValues[] = {20, 40, 60, 90};
        for (long id = 0; id < 4; ++id) {
            pair->SetValueRange(0, 0, 100, id);
            pair->SetValue(pairValues[id], false, false, false, id, GControl::kMouseEdit);
        }
        knob = new GMirrorKnob(root.get(), InfoAt(4, 170, 160, 60, 60), 14);
        knob->SetImage(GMirrorKnob::kUpperImage, MakeStrip(44, 20, {kKnobUpper, kKnobUpperPressed}), 0);
        knob->SetImage(GMirrorKnob::kLowerImage, MakeStrip(44, 20, {kKnobLower, kKnobLowerPressed}), 0);
        for (long id = 0; id < 4; ++id) knob->SetValueRange(0, 0, 100, id);
        knob->SetValue(25, false, false, false, 0, GControl::kMouseEdit);
        knob->SetValue(30, false, false, false, 1, GControl::kMouseEdit);
        disc = new GKV7Disc(root.get(), InfoAt(6, 250, 160, 60, 60));
        disc->SetImage(0, MakeDiscFace(), 0);
        auto* front1 = new striptest::CStripKnob(disc, 61, {10, 34, 30, 54}, 0, {10, 10}, 7, 225, 315,
                                                 GSliderRadial::kClockwise, 0, 100,
                                                 MakeStrip(12, 12, {kFrontPair, kFrontPair}), 12,
                                                 MakeStrip(6, 6, {kInk}), kFrontPair);
        auto* back1 = new CFace(disc, {10, 34, 30, 54}, kBackPair);
        auto* front2 = new CFace(disc, {34, 38, 50, 50}, kFrontPair);
        auto* back2 = new CFace(disc, {34, 38, 50, 50}, kBackPair);
        new CFace(disc, {4, 4, 8, 8}, kDiscChild);
        disc->SetFaceViews(front1, back1, front2, back2);
        envelope->AddListener(&log);
        pad->AddListener(&log);
        knob->AddListener(&log);
        root->Open(true, true, true);
    }
    ~Editor() { root->AttachToHost(static_cast<appkit::ToolkitHostView*>(nullptr)); }
};

// An open editor, as far as the shared pulse is concerned.
struct PulsedEditor : appkit::ToolkitPulseTarget {
    void pulse() override {}
};

class SpecialHostViewTest : public guitest::GuiTest {
protected:
    void SetUp() override {
        guitest::GuiTest::SetUp();
        // The toolkit's timers and idlers (the disc's turn) run on the
        // pulse of the application's run loop, as in the program.
        GInstallHostPulse();
        appkit::ToolkitPulse::shared().add(&pulsed_);
        GFont::ShutdownFonts();
        GRegisterBuiltInFonts();
        ASSERT_TRUE(GRegisterStartupFonts(fonts_));
        editor_ = std::make_unique<Editor>(fonts_.bitmap);
        window_ = std::make_unique<appkit::Window>(appkit::Size{340, 260}, appkit::WindowStyle::titled);
        view_ = window_->contentView().addSubview(
            std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {340, 260}}));
        editor_->root->AttachToHost(view_);
        window_->orderFront();
        widget_ = appkit::widgetOf(*view_);
        GControl::SetCurrentHotSpot({0, 0});
    }
    void TearDown() override {
        editor_.reset();
        appkit::ToolkitPulse::shared().remove(&pulsed_);
        GRemoveHostPulse();
        GFont::ShutdownFonts();
    }

    QColor PixelAt(int x, int y) const { return widget_->grab().toImage().pixelColor(x, y); }
    bool ShowsAt(int x, int y, const GRGB& colour) const {
        return QTest::qWaitFor([&] { return PixelAt(x, y) == Q(colour); }, 3000);
    }
    void Press(int x, int y) { QTest::mousePress(widget_, Qt::LeftButton, {}, QPoint(x, y)); }
    void Move(int x, int y) {
        QMouseEvent drag(QEvent::MouseMove, QPointF(x, y), widget_->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(widget_, &drag);
    }
    void Release(int x, int y) { QTest::mouseRelease(widget_, Qt::LeftButton, {}, QPoint(x, y)); }
    void Screenshot(const std::string& name) {
        guitest::saveScreenshot(appkit::widgetOf(*window_), "toolkit_view_special_gui_tests", name);
    }

    GStartupFonts fonts_;
    PulsedEditor pulsed_;
    std::unique_ptr<Editor> editor_;
    std::unique_ptr<appkit::Window> window_;
    appkit::ToolkitHostView* view_ = nullptr;
    QWidget* widget_ = nullptr;
};

TEST_F(SpecialHostViewTest, ASegmentBoxPulledUpSelectsItsPointAndRaisesItsParameter) {
    // Point 0 is selected; its image sits at (10, 49) on the screen, point
    // 1's at (110, 49). The band runs from 15 to 206 at y 69 and below.
    ASSERT_TRUE(ShowsAt(17, 55, kSelected));
    EXPECT_EQ(PixelAt(117, 55), Q(kNormal));
    EXPECT_EQ(PixelAt(100, 75), Q(kBand));
    EXPECT_EQ(PixelAt(14, 75), Q(kFaceColour));

    // Box 1's centre is (67.5, 54.5) on the screen: 32 pixels up take
    // value 3 half-way from 20 to 100.
    Press(67, 54);
    ASSERT_TRUE(ShowsAt(117, 55, kSelected)) << "the box's point is selected at the press";
    EXPECT_EQ(PixelAt(17, 55), Q(kNormal));
    Move(67, 38);
    EXPECT_EQ(editor_->envelope->GetValue(Envelope::kDragA), 40);
    Move(67, 22);
    EXPECT_EQ(editor_->envelope->GetValue(Envelope::kDragA), 60);
    Screenshot("envelope-box-pulled-up");
    Release(67, 22);
    EXPECT_EQ(editor_->envelope->GetValue(Envelope::kSelectedPoint), 1);
    std::vector<long> dragValues;
    for (const MessageLog::Entry& e : editor_->log.Of(Envelope::kDragA))
        if (e.id == 11) dragValues.push_back(e.value);
    ASSERT_FALSE(dragValues.empty());
    EXPECT_EQ(dragValues.front(), 40);
    EXPECT_EQ(dragValues.back(), 60);
    EXPECT_TRUE(editor_->log.Of(Envelope::kInsertRequest).empty());
}

TEST_F(SpecialHostViewTest, ThePadsPointPulledOutOfItsTriangleStopsOnTheEdge) {
    // The pad's point rests at (30, 30): local (40, 40), (290, 60) on the
    // screen, framed by its open square.
    ASSERT_TRUE(ShowsAt(289, 59, GTrianglePad::kMarkerColour));
    EXPECT_EQ(PixelAt(290, 60), Q(kPad));

    // Pressed at the centroid and pulled far below the base: the point
    // stops on the base straight under the box's centre.
    Press(290, 70);
    EXPECT_EQ(editor_->pad->GetValue(0), 30);
    EXPECT_EQ(editor_->pad->GetValue(1), 20);
    Move(290, 130);
    EXPECT_EQ(editor_->pad->GetValue(0), 30);
    EXPECT_EQ(editor_->pad->GetValue(1), 0);
    ASSERT_TRUE(ShowsAt(289, 89, GTrianglePad::kMarkerColour)) << "the marker on the base at (290, 90)";
    EXPECT_EQ(PixelAt(289, 59), Q(kPad)) << "and gone from where it was";
    Screenshot("pad-point-on-the-base");
    Release(290, 130);
    EXPECT_TRUE(editor_->pad->GetShareText(0).empty());
    EXPECT_FALSE(editor_->log.Of(1).empty());
}

TEST_F(SpecialHostViewTest, TheMirrorKnobsLowerImagePulledUpTurnsBothPointers) {
    // Value 0 at 25 of 0..100: pointer 0 a quarter of the way from the top
    // to 315 degrees (56.25), pointer 2 to 123.75; 23 to 28 from (199, 188).
    ASSERT_TRUE(ShowsAt(190, 195, kKnobLower));
    Press(200, 197);
    ASSERT_TRUE(ShowsAt(190, 195, kKnobLowerPressed));
    // 112.5 pixels above the press reach the maximum; 45 go 40 % of the way.
    Move(200, 152);
    EXPECT_EQ(editor_->knob->GetValue(0), 55);
    EXPECT_EQ(editor_->knob->GetValue(2), 55);
    Move(200, 80);
    EXPECT_EQ(editor_->knob->GetValue(0), 100);
    // At the maximum pointer 0 points to the lower right, pointer 2 to the
    // lower left.
    const int d = static_cast<int>(25.5 / std::sqrt(2.0));
    ASSERT_TRUE(ShowsAt(199 + d, 188 + d, GMirrorKnob::kPointerColour));
    EXPECT_EQ(PixelAt(198 - d, 188 + d), Q(GMirrorKnob::kPointerColour));
    Screenshot("mirror-knob-at-its-maximum");
    Release(200, 80);
    ASSERT_TRUE(ShowsAt(190, 195, kKnobLower));
    std::vector<long> sent;
    for (const MessageLog::Entry& e : editor_->log.Of(0))
        if (e.id == 14) sent.push_back(e.value);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), 100);
}

TEST_F(SpecialHostViewTest, TheDiscTurnsAQuarterToItsBackPairOnTheHostsPulse) {
    // At rest the front pair shows in the lower half, the mark at the top left.
    ASSERT_TRUE(ShowsAt(291, 204, kFrontPair));
    EXPECT_EQ(PixelAt(252, 170), Q(kDiscMark));
    editor_->disc->SetSide(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor_->disc->GetAngle() > 30; }, 5000));
    EXPECT_TRUE(editor_->disc->IsTurning());
    Screenshot("disc-turning");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor_->disc->IsTurning(); }, 5000));
    EXPECT_FLOAT_EQ(editor_->disc->GetAngle(), 90);
    // The back pair shows; the face and its child turned to the top right.
    ASSERT_TRUE(ShowsAt(291, 204, kBackPair));
    EXPECT_EQ(PixelAt(307, 170), Q(kDiscMark));
    EXPECT_EQ(PixelAt(252, 170), Q(kDiscFace));
    EXPECT_EQ(PixelAt(304, 166), Q(kDiscChild));
    Screenshot("disc-turned");
}

}  // namespace
