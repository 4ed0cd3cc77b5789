// One effect editor laid out by the standard factory and shown in a real
// host view off screen: a slider, a knob, a range slider, a stepping pop-up
// field and a radio group, driven with Qt's mouse events and the Shift,
// Ctrl and Alt keys; each gesture is checked on the parameter it moves, and
// the editor's picture on screen is checked and drawn again identically.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/toolkit/golden_shot.h"
#include "tests/toolkit/editors/factory/factory_gui_fixture.h"
#include "tests/toolkit/editors/factory/factory_test_shell.h"
#include "toolkit/editors/factory/control_group.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/knobs/fx_knob.h"
#include "toolkit/editors/sliders/fx_slider_double_linear.h"
#include "toolkit/editors/sliders/fx_slider_linear.h"
#include "toolkit/views/controls/image_button.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/core/root_view.h"
#include "toolkit/views/controls/pop_up_menu.h"

namespace {

namespace appkit = platform::appkit;
namespace fs = std::filesystem;
using namespace factory_test;

constexpr const char* kProgram = "toolkit_editors_factory_gui_tests";
constexpr int kWidth = 400, kHeight = 300;
constexpr GRGB kBackground{255, 40, 44, 52};
constexpr GRGB kThumb{255, 235, 235, 235};
constexpr GRGB kTrack{255, 90, 96, 110};
constexpr GRGB kKnobBody{255, 70, 120, 170};
constexpr GRGB kButton{255, 200, 140, 40};

enum Id : long { kSlider = 7, kSliderBox, kKnob, kKnobBox, kRange, kRangeBox0, kRangeBox1, kPopUp,
                 kRadio0, kRadio1, kRadio2, kGroup };

// Where the controls sit in the editor.
constexpr int kSliderX = 20, kSliderY = 20;     // slider at (20, 32), track 12..131
constexpr int kKnobX = 220, kKnobY = 20;        // centre at (256, 56)
constexpr int kRangeX = 27, kRangeY = 120;      // range slider at (20, 132)
constexpr int kPopUpX = 220, kPopUpY = 150;
constexpr int kRadioX = 220, kRadioY = 200;

void CacheEditorImages() {
    Filled("fx_test_background", kWidth, kHeight, kBackground);
    Filled("uv_fx_graph_horiz", 130, 8, kTrack);
    Filled("uv_fx_thumb_01_b", 24, 24, kThumb);
    Filled("uv_fx_horiz_01_00", 144, 25, kTrack);
    Filled("uv_fx_button_50", 54, 14, kTrack);
    Filled("uv_fx_button_49", 50, 14, kTrack);
    Filled("uv_ruk5_thumb_15_00", 8, 8, kThumb);
    Filled("uv_fx_rad_01_00", 74, 73, kKnobBody);
    Filled("fx_test_radio", 16, 16, kButton, 7, 1);
}

class FXEditorGui : public FactoryEditorGui {
protected:
    void SetUp() override {
        FactoryEditorGui::SetUp();
        CacheEditorImages();
        ASSERT_EQ(shell_.Init(), 0);
        shell_.build = [this](CFactoryTestShell& shell, GView*) { Build(shell); };
        shell_.GetController(kGain)->SetStep(120, kReasonUser, nullptr);
        shell_.GetController(kGain)->SetDefault(3.0f, nullptr);
        shell_.GetController(kPan)->SetStep(100, kReasonUser, nullptr);
        shell_.GetController(kLongName)->SetStep(20, kReasonUser, nullptr);
        shell_.GetController(kHigh)->SetStep(80, kReasonUser, nullptr);
        ASSERT_NO_FATAL_FAILURE(ShowEditor(kWidth, kHeight));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Is(PixelAt(5, 5), kBackground); }, 3000));
    }

    void Build(CFactoryTestShell& shell) {
        GView* background = shell.CreateBackground("fx_test_background", 1, 0, 0);
        GFXCreate factory(&shell);
        factory.SetParent(background);
        slider_ = factory.CreateHorizontalSlider(kSlider, kSliderBox, kGain, kSliderX, kSliderY);
        knob_ = factory.CreateKnob(kKnob, kKnobBox, kPan, kKnobX, kKnobY);
        range_ = factory.CreateHorizontalDoubleSliderLabels(kRange, kRangeBox0, kRangeBox1, kHigh, kLongName,
                                                            kRangeX, kRangeY);
        popUp_ = factory.CreateEditFieldSized(kPopUp, kRatio, kPopUpX, kPopUpY, 60, 16, true);
        for (long i = 0; i < 3; ++i)
            factory.CreateButton(kRadio0 + i, 0, kRadioX + 24 * i, kRadioY, "fx_test_radio", 0, GButton::kToggle);
        group_ = factory.CreateRemoteGroup(kGroup, kChoice, {kRadio0, kRadio1, kRadio2});
    }

    static bool Is(const QColor& c, const GRGB& g) { return c == QColor(g.r, g.g, g.b); }
    QColor PixelAt(int x, int y) { return Shot().pixelColor(x, y); }
    long Step(long parameter) { return shell_.GetController(parameter)->GetStep(); }
    // A press, eight drag steps and a release, with the keys held throughout.
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = {}) {
        QTest::mousePress(widget_, Qt::LeftButton, keys, from);
        for (int step = 1; step <= 8; ++step) {
            const QPointF at = QPointF(from) + QPointF(to - from) * (step / 8.0);
            QMouseEvent drag(QEvent::MouseMove, at, widget_->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, keys);
            QApplication::sendEvent(widget_, &drag);
        }
        QTest::mouseRelease(widget_, Qt::LeftButton, keys, to);
    }
    // The slider's thumb centre in the window.
    QPoint SliderThumb() const {
        const GGeoPoint<float> at = slider_->GetValuePos(0);
        return QPoint(kSliderX + int(std::lround(at.x)), kSliderY + 12 + int(std::lround(at.y)));
    }

    GFXSliderLinear* slider_ = nullptr;
    GFXKnob* knob_ = nullptr;
    GFXSliderDoubleLinear* range_ = nullptr;
    GPopUpMenu* popUp_ = nullptr;
    GControlGroup* group_ = nullptr;
};

TEST_F(FXEditorGui, SliderDragsFineJumpsWithCtrlAndResetsWithAlt) {
    const QPoint thumb = SliderThumb();
    EXPECT_TRUE(Is(PixelAt(thumb.x(), thumb.y()), kThumb));
    Drag(thumb, thumb + QPoint(30, 0));
    const long coarse = Step(kGain) - 120;
    EXPECT_GT(coarse, 0);
    EXPECT_EQ(slider_->GetValue(0), Step(kGain));

    // Shift moves less for the same way.
    const long before = Step(kGain);
    const QPoint from = SliderThumb();
    Drag(from, from + QPoint(30, 0), Qt::ShiftModifier);
    EXPECT_GT(Step(kGain), before);
    EXPECT_LT(Step(kGain) - before, coarse);

    // A press beside the thumb does not jump; with Ctrl the value goes to
    // the pointer: t along the track from x 12 to 131.
    const long held = Step(kGain);
    QTest::mouseClick(widget_, Qt::LeftButton, {}, QPoint(kSliderX + 20, kSliderY + 24));
    EXPECT_EQ(Step(kGain), held);
    QTest::mouseClick(widget_, Qt::LeftButton, Qt::ControlModifier, QPoint(kSliderX + 100, kSliderY + 24));
    const double t = (100.0 - 12.0) / (131.0 - 12.0);
    EXPECT_NEAR(Step(kGain), std::floor(240 * t + 0.5), 1.0);

    // Alt-click goes back to the default, +3 dB: step (3 + 12) / 0.1.
    QTest::mouseClick(widget_, Qt::LeftButton, Qt::AltModifier, SliderThumb());
    EXPECT_EQ(Step(kGain), 150);
}

TEST_F(FXEditorGui, KnobRingTurnsAndTurnsFinerWithShift) {
    // The ring lies between the hit radii 20 and 28 around (256, 56).
    const QPoint centre(kKnobX + 36, kKnobY + 36);
    Drag(centre + QPoint(0, -24), centre + QPoint(24, -4));
    const long coarse = std::labs(Step(kPan) - 100);
    EXPECT_GT(coarse, 0);
    EXPECT_EQ(knob_->GetValue(0), Step(kPan));

    shell_.SetParameterStep(kPan, 100, kReasonUser);
    shell_.UpdateControls();
    ASSERT_EQ(knob_->GetValue(0), 100);
    Drag(centre + QPoint(0, -24), centre + QPoint(24, -4), Qt::ShiftModifier);
    const long fine = std::labs(Step(kPan) - 100);
    EXPECT_GT(fine, 0);
    EXPECT_LT(fine, coarse);
}

TEST_F(FXEditorGui, RangeSliderMovesOneThumbAtATime) {
    const GGeoPoint<float> low = range_->GetValuePos(0);
    const QPoint lowThumb(20 + int(std::lround(low.x)), 132 + int(std::lround(low.y)));
    Drag(lowThumb, lowThumb + QPoint(20, 0));
    EXPECT_GT(Step(kLongName), 20);
    EXPECT_EQ(range_->GetValue(0), Step(kLongName));
    EXPECT_EQ(Step(kHigh), 80);

    const GGeoPoint<float> high = range_->GetValuePos(1);
    const QPoint highThumb(20 + int(std::lround(high.x)), 132 + int(std::lround(high.y)));
    const long lowStep = Step(kLongName);
    Drag(highThumb, highThumb + QPoint(-10, 0), Qt::ShiftModifier);
    EXPECT_LT(Step(kHigh), 80);
    EXPECT_EQ(Step(kLongName), lowStep);
}

TEST_F(FXEditorGui, SteppingPopUpAndRadioGroup) {
    EXPECT_EQ(Step(kRatio), 0);
    QTest::mouseClick(widget_, Qt::LeftButton, {}, QPoint(kPopUpX + 20, kPopUpY + 8));
    EXPECT_EQ(Step(kRatio), 1);
    // Past the last entry it wraps to the first.
    QTest::mouseClick(widget_, Qt::LeftButton, {}, QPoint(kPopUpX + 20, kPopUpY + 8));
    EXPECT_EQ(Step(kRatio), 0);

    QTest::mouseClick(widget_, Qt::LeftButton, {}, QPoint(kRadioX + 48 + 8, kRadioY + 8));
    EXPECT_EQ(Step(kChoice), 2);
    std::vector<long> values;
    for (long id : {kRadio0, kRadio1, kRadio2}) values.push_back(shell_.GetControl(id)->GetValue(0));
    EXPECT_EQ(values, (std::vector<long>{-1, -1, 2}));
    QTest::mouseClick(widget_, Qt::LeftButton, {}, QPoint(kRadioX + 24 + 8, kRadioY + 8));
    EXPECT_EQ(Step(kChoice), 1);
}

TEST_F(FXEditorGui, TheEditorDrawsItsGoldenPictureTwice) {
    const QPoint thumb = SliderThumb();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Is(PixelAt(thumb.x(), thumb.y()), kThumb); }, 3000));
    QTest::qWait(100);
    const QImage first = Shot();
    guitest::saveScreenshot(widget_, kProgram, "fx-editor");
    // Bare background and the knob's body.
    EXPECT_TRUE(Is(first.pixelColor(5, 290), kBackground));
    EXPECT_TRUE(Is(first.pixelColor(kKnobX + 4, kKnobY + 4), kKnobBody));

    // The kept picture of this editor, compared by colour.
    const std::string golden = std::string(SENVOLA_SOURCE_DIR) + "/tests/toolkit/editors/factory/data/fx_editor.png";
    EXPECT_EQ(golden_shot::PixelsDifferingFromPicture(first, golden), 0) << golden;

    // Drawn again whole, the picture is the same.
    shell_.GetRootView()->Invalidate();
    QTest::qWait(100);
    EXPECT_TRUE(Shot() == first);
}

}  // namespace
