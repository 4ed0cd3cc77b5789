// A slider and a knob in a real host view on an off-screen window, driven
// with Qt's test events as a user drives them: a fine drag with Shift and a
// jump with Ctrl on the slider, a fine vertical drag with Shift and a ring
// jump with Ctrl on the knob, and an Alt-click that puts the knob back to
// its default. Each is checked by value, by the change messages the editor
// hears and by the pixels on the screen.

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <memory>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/toolkit/views/controls/slider_fixture.h"
#include "tests/toolkit/views/controls/strip_controls.h"

namespace {

using namespace striptest;
namespace appkit = platform::appkit;

constexpr GRGB kBack(255, 30, 40, 90);
constexpr GRGB kFace(255, 50, 50, 50);
constexpr GRGB kResting(255, 230, 40, 40);
constexpr GRGB kPressed(255, 40, 230, 40);
constexpr GRGB kDisabled(255, 40, 40, 230);
constexpr GRGB kDot(255, 250, 250, 0);
constexpr GRGB kCaps[] = {GRGB(255, 200, 100, 0), GRGB(255, 0, 200, 200), GRGB(255, 200, 0, 200),
                          GRGB(255, 120, 120, 255)};

QColor Q(const GRGB& c) { return QColor(c.r, c.g, c.b); }

class CFace : public GView {
public:
    using GView::GView;
    void Draw(GPort* port) override {
        port->GIFill::SetColor(kBack);
        port->FillRect({0, 0, GetFrame().Width(), GetFrame().Height()});
    }
};

// A 320 x 160 editor: the slider (view 1, sender 11) at (20, 20) with its
// track from local (12, 12) to (131, 12) over 0..1000, the knob (view 2,
// sender 12) at (190, 10) round local (60, 70), radius 40, from 225
// clockwise to 315 over 0..100, at 20 with the default 0.
struct Editor {
    std::unique_ptr<GBaseView> root;
    CStripSlider* slider;
    CStripKnob* knob;
    MessageSpy spy;

    Editor() {
        GView::TInfo info;
        info.Set(0, 0, 0, 320, 160, true, true, true, true, false, false);
        root = std::make_unique<GBaseView>(info);
        new CFace(root.get(), 9, GGeoRect<float>(0, 0, 320, 160));
        slider = new CStripSlider(root.get(), 1, {20, 20, 170, 44}, 11, {12, 12}, {131, 12}, 0, 1000,
                                  MakeStrip(CStripSlider::kThumbSize, CStripSlider::kThumbSize,
                                            {kResting, kPressed, kDisabled}),
                                  kFace);
        knob = new CStripKnob(root.get(), 2, {190, 10, 310, 150}, 12, {60, 70}, 40, 225, 315,
                              GSliderRadial::kClockwise, 0, 100,
                              MakeStrip(20, 20, {kCaps[0], kCaps[1], kCaps[2], kCaps[3]}), 20,
                              MakeStrip(CStripKnob::kDotSize, CStripKnob::kDotSize, {kDot}), kFace);
        knob->SetValue(20, false, false, false, 0, GControl::kMouseEdit);
        knob->SetResetValue(0, 0);
        slider->AddListener(&spy);
        knob->AddListener(&spy);
        root->Open(true, true, true);
    }
    ~Editor() { root->AttachToHost(static_cast<appkit::ToolkitHostView*>(nullptr)); }
};

class SliderHostViewTest : public guitest::GuiTest {
protected:
    void SetUp() override {
        guitest::GuiTest::SetUp();
        window_ = std::make_unique<appkit::Window>(appkit::Size{320, 160}, appkit::WindowStyle::titled);
        view_ = window_->contentView().addSubview(
            std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {320, 160}}));
        editor_.root->AttachToHost(view_);
        window_->orderFront();
        widget_ = appkit::widgetOf(*view_);
        GControl::SetCurrentHotSpot({0, 0});
    }

    QColor PixelAt(int x, int y) const { return widget_->grab().toImage().pixelColor(x, y); }
    bool ShowsAt(int x, int y, const GRGB& colour) const {
        return QTest::qWaitFor([&] { return PixelAt(x, y) == Q(colour); }, 3000);
    }
    void Press(int x, int y, Qt::KeyboardModifiers keys = {}) {
        QTest::mousePress(widget_, Qt::LeftButton, keys, QPoint(x, y));
    }
    void Move(int x, int y, Qt::KeyboardModifiers keys = {}) {
        QMouseEvent drag(QEvent::MouseMove, QPointF(x, y), widget_->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                         Qt::LeftButton, keys);
        QApplication::sendEvent(widget_, &drag);
    }
    void Release(int x, int y, Qt::KeyboardModifiers keys = {}) {
        QTest::mouseRelease(widget_, Qt::LeftButton, keys, QPoint(x, y));
    }
    void Screenshot(const std::string& name) {
        guitest::saveScreenshot(appkit::widgetOf(*window_), "toolkit_view_slider_gui_tests", name);
    }

    Editor editor_;
    std::unique_ptr<appkit::Window> window_;
    appkit::ToolkitHostView* view_ = nullptr;
    QWidget* widget_ = nullptr;
};

TEST_F(SliderHostViewTest, SliderDragsWithShiftAndCtrl) {
    // The thumb rests at the track's start, (32, 32) on the screen.
    ASSERT_TRUE(ShowsAt(32, 32, kResting));
    EXPECT_EQ(PixelAt(60, 32), Q(kFace));
    EXPECT_EQ(PixelAt(5, 5), Q(kBack));

    // With Shift thirty pixels are worth ten steps of the thousand: the
    // scale is 119 / 1000 / 3.
    Press(32, 32, Qt::ShiftModifier);
    ASSERT_TRUE(ShowsAt(32, 32, kPressed));
    Move(62, 32, Qt::ShiftModifier);
    EXPECT_EQ(editor_.slider->GetValue(0), 10);
    Release(62, 32, Qt::ShiftModifier);
    EXPECT_EQ(editor_.spy.log, (Strings{"-12:1:0", "11:0:10", "11:0:10", "-13:1:0"}));
    ASSERT_TRUE(ShowsAt(33, 32, kResting));  // 1.19 pixels along: tile 29..36

    // With Ctrl the value jumps to the pointer: local x 72 is worth
    // (72 - 12) / 119 of the range.
    editor_.spy.log.clear();
    Press(33, 32);
    Move(50, 32);
    EXPECT_EQ(editor_.slider->GetValue(0), 153);  // grabbed: moved by 17 pixels
    Move(92, 32, Qt::ControlModifier);
    const long jumped = static_cast<long>(60.0 / 119.0 * 1000.0 + 0.5);
    EXPECT_EQ(editor_.slider->GetValue(0), jumped);
    ASSERT_TRUE(ShowsAt(92, 32, kPressed)) << "drawn during the drag";
    EXPECT_EQ(PixelAt(50, 32), Q(kFace));
    Screenshot("slider-during-ctrl-drag");
    Release(92, 32, Qt::ControlModifier);
    EXPECT_EQ(editor_.spy.log,
              (Strings{"-12:1:0", "11:0:153", "11:0:" + std::to_string(jumped), "11:0:" + std::to_string(jumped),
                       "-13:1:0"}));
    ASSERT_TRUE(ShowsAt(92, 32, kResting));
}

TEST_F(SliderHostViewTest, KnobDragsWithShiftAndCtrlAndAnAltClickReset) {
    // The knob's centre is (250, 80) on the screen. Value 20 sits at 171
    // degrees: the cap shows tile 1 of 4 (171 / 90), the dot is on the left.
    ASSERT_TRUE(ShowsAt(250, 80, kCaps[1]));
    EXPECT_EQ(PixelAt(210, 74), Q(kDot));  // 40 at 171 degrees: (-39.5, -6.3)

    // Shift halves the vertical drag: 60 pixels up travel 30, a quarter of
    // the 120 pixels from 20 to the maximum.
    Press(250, 80, Qt::ShiftModifier);
    Move(250, 20, Qt::ShiftModifier);
    EXPECT_EQ(editor_.knob->GetValue(0), 40);
    Release(250, 20, Qt::ShiftModifier);
    EXPECT_EQ(editor_.spy.log, (Strings{"-12:2:0", "12:0:40", "12:0:40", "-13:2:0"}));

    // Ctrl on the ring takes the pointer's angle: 0 degrees is worth 83,
    // straight up 50.
    editor_.spy.log.clear();
    Press(290, 80, Qt::ControlModifier);
    EXPECT_EQ(editor_.knob->GetValue(0), 83);
    Move(250, 40, Qt::ControlModifier);
    EXPECT_EQ(editor_.knob->GetValue(0), 50);
    Release(250, 40, Qt::ControlModifier);
    EXPECT_EQ(editor_.spy.log, (Strings{"-12:2:0", "12:0:83", "12:0:50", "12:0:50", "-13:2:0"}));
    ASSERT_TRUE(ShowsAt(250, 40, kDot));
    EXPECT_EQ(PixelAt(250, 80), Q(kCaps[1]));
    EXPECT_EQ(PixelAt(210, 74), Q(kFace)) << "the old thumb is gone";
    Screenshot("knob-after-ctrl-drag");

    // Alt-click: back to the default 0, at 225 degrees, as one discrete edit.
    editor_.spy.log.clear();
    QTest::mouseClick(widget_, Qt::LeftButton, Qt::AltModifier, QPoint(250, 80));
    EXPECT_EQ(editor_.knob->GetValue(0), 0);
    EXPECT_EQ(editor_.spy.log, (Strings{"-14:2:0", "12:0:0", "12:0:0", "-15:2:0"}));
    ASSERT_TRUE(ShowsAt(250, 80, kCaps[2]));
    EXPECT_EQ(PixelAt(222, 108), Q(kDot));  // 40 at 225 degrees: (-28.3, 28.3)
    EXPECT_EQ(PixelAt(250, 40), Q(kFace));
    Screenshot("knob-after-alt-click");
}

}  // namespace
