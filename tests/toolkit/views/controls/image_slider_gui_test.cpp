// An image knob and a range slider in a real host view on an off-screen
// window, dragged with Qt's test events as a user drags them: the knob's
// inside pulled up lights more of its ring, the range slider's lower thumb
// pulled above the upper one pushes it along. Each is checked by value and
// by the pixels on the screen, and kept as a screenshot.

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <cmath>
#include <memory>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/toolkit/views/controls/strip_controls.h"
#include "toolkit/views/controls/image_slider_radial.h"
#include "toolkit/views/controls/range_slider.h"
#include "toolkit/views/core/root_view.h"

namespace {

using namespace striptest;
namespace appkit = platform::appkit;

constexpr GRGB kBack(255, 30, 40, 90);
constexpr GRGB kKnobFace(255, 60, 60, 60), kKnobDisabled(255, 90, 90, 90);
constexpr GRGB kRing(255, 0, 230, 230);
constexpr GRGB kCaps[] = {GRGB(255, 230, 120, 0), GRGB(255, 230, 230, 0), GRGB(255, 230, 0, 230),
                          GRGB(255, 120, 120, 255)};
constexpr GRGB kUpper(255, 230, 40, 40), kLower(255, 40, 230, 40), kBar(255, 110, 110, 160);

QColor Q(const GRGB& c) { return QColor(c.r, c.g, c.b); }

class CFace : public GView {
public:
    using GView::GView;
    void Draw(GPort* port) override {
        port->GIFill::SetColor(kBack);
        port->FillRect({0, 0, GetFrame().Width(), GetFrame().Height()});
    }
};

GRP<GImage> Plain(long width, long height, const GRGB& colour) {
    GRP<GImage> image = GImage::CreateBlank(width, height, kPixelFormatARGB);
    image->Fill(colour);
    return image;
}

GView::TInfo Frame(long id, long left, long top, long width, long height) {
    GView::TInfo info;
    info.Set(id, left, top, width, height, true, true, false, false, false, false);
    return info;
}

// A 280 x 160 editor: the knob (view 1) at (20, 20), 100 x 100 round
// local (50, 50), radius 30, from 225 clockwise to 315 over 0..128 at 32;
// the range slider (view 2) at (180, 10), 40 x 140, its tracks on x 14 and
// 26 from y 4 (127) to y 131 (0), at 100 and 40.
struct Editor {
    std::unique_ptr<GBaseView> root;
    GImageSliderRadial* knob;
    GSliderRange* range;

    Editor() {
        GView::TInfo info;
        info.Set(0, 0, 0, 280, 160, true, true, true, true, false, false);
        root = std::make_unique<GBaseView>(info);
        new CFace(root.get(), 9, GGeoRect<float>(0, 0, 280, 160));
        knob = new GImageSliderRadial(root.get(), Frame(1, 20, 20, 100, 100), 11, {50, 50}, 30, 225, 315,
                                      GSliderRadial::kClockwise);
        knob->SetValueRange(32, 0, 128, 0);
        knob->SetInnerRadius(12, 0);
        knob->SetOuterRadius(45, 0);
        knob->SetImage(GImageSliderRadial::kBackgroundImage, MakeStrip(100, 100, {kKnobFace, kKnobDisabled}), 0);
        knob->SetImage(GImageSliderRadial::kRingImage, Plain(100, 100, kRing), 0);
        knob->SetImage(GImageSliderRadial::kCapImage, MakeStrip(12, 12, {kCaps[0], kCaps[1], kCaps[2], kCaps[3]}),
                       0);
        knob->SetThumbOffset({6, 6}, 0);
        range = new GSliderRange(root.get(), Frame(2, 180, 10, 40, 140), 12, {14, 4}, {14, 131}, {26, 4},
                                 {26, 131});
        range->SetImage(0, Plain(10, 6, kUpper));
        range->SetImage(1, Plain(10, 6, kLower));
        range->SetImage(2, Plain(40, 140, kBar));
        range->SetThumbOffset({5, 6}, false);
        range->SetThumbOffset({5, 0}, true);
        range->SetValue(100, false, false, false, 0, GControl::kMouseEdit);
        range->SetValue(40, false, false, false, 1, GControl::kMouseEdit);
        root->Open(true, true, true);
    }
    ~Editor() { root->AttachToHost(static_cast<appkit::ToolkitHostView*>(nullptr)); }
};

class ImageSliderHostViewTest : public guitest::GuiTest {
protected:
    void SetUp() override {
        guitest::GuiTest::SetUp();
        window_ = std::make_unique<appkit::Window>(appkit::Size{280, 160}, appkit::WindowStyle::titled);
        view_ = window_->contentView().addSubview(
            std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {280, 160}}));
        editor_.root->AttachToHost(view_);
        window_->orderFront();
        widget_ = appkit::widgetOf(*view_);
        GControl::SetCurrentHotSpot({0, 0});
    }

    QColor PixelAt(int x, int y) const { return widget_->grab().toImage().pixelColor(x, y); }
    bool ShowsAt(int x, int y, const GRGB& colour) const {
        return QTest::qWaitFor([&] { return PixelAt(x, y) == Q(colour); }, 3000);
    }
    // The knob's pixel at a distance and an angle from its centre (70, 70).
    bool KnobShows(float radius, float degrees, const GRGB& colour) const {
        const float a = degrees * 3.14159265f / 180.0f;
        return ShowsAt(70 + static_cast<int>(std::lround(radius * std::cos(a))),
                       70 - static_cast<int>(std::lround(radius * std::sin(a))), colour);
    }
    void Press(int x, int y) { QTest::mousePress(widget_, Qt::LeftButton, {}, QPoint(x, y)); }
    void Move(int x, int y) {
        QMouseEvent drag(QEvent::MouseMove, QPointF(x, y), widget_->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(widget_, &drag);
    }
    void Release(int x, int y) { QTest::mouseRelease(widget_, Qt::LeftButton, {}, QPoint(x, y)); }
    void Screenshot(const std::string& name) {
        guitest::saveScreenshot(appkit::widgetOf(*window_), "toolkit_view_image_slider_gui_tests", name);
    }

    Editor editor_;
    std::unique_ptr<appkit::Window> window_;
    appkit::ToolkitHostView* view_ = nullptr;
    QWidget* widget_ = nullptr;
};

TEST_F(ImageSliderHostViewTest, TheKnobsInsidePulledUpLightsMoreOfItsRing) {
    // 32 of 128 sits at 157.5 degrees: lit from 225 down to there.
    ASSERT_TRUE(KnobShows(20, 200, kRing));
    EXPECT_TRUE(KnobShows(20, 90, kKnobFace));
    EXPECT_TRUE(KnobShows(30, 157.5f, kCaps[1]));

    // 150 pixels sweep the whole range: 75 up add 64 steps, to 96 at 22.5 degrees.
    Press(70, 70);
    Move(70, 40);
    Move(70, -5);
    EXPECT_EQ(editor_.knob->GetValue(0), 96);
    ASSERT_TRUE(KnobShows(20, 90, kRing)) << "drawn during the drag";
    EXPECT_TRUE(KnobShows(20, 0, kKnobFace));
    EXPECT_TRUE(KnobShows(30, 22.5f, kCaps[0]));
    Screenshot("image-knob-during-drag");
    Release(70, -5);
    EXPECT_EQ(editor_.knob->GetValue(0), 96);
}

TEST_F(ImageSliderHostViewTest, TheLowerThumbPulledAboveTheUpperPushesIt) {
    // The upper thumb over (189..199, 35..41), the lower over (201..211, 101..107).
    ASSERT_TRUE(ShowsAt(194, 38, kUpper));
    EXPECT_TRUE(ShowsAt(206, 104, kLower));
    EXPECT_TRUE(ShowsAt(186, 70, kBar));

    Press(206, 103);
    Move(206, 80);
    EXPECT_EQ(editor_.range->GetValue(1), 63);
    Move(206, 33);
    EXPECT_EQ(editor_.range->GetValue(1), 110);
    EXPECT_EQ(editor_.range->GetValue(0), 110) << "pushed along";
    ASSERT_TRUE(ShowsAt(206, 34, kLower)) << "drawn during the drag";
    EXPECT_TRUE(ShowsAt(194, 28, kUpper));
    EXPECT_TRUE(ShowsAt(186, 70, kBack)) << "no band between thumbs at one place";
    Screenshot("range-slider-pushed");
    Release(206, 33);
}

}  // namespace
