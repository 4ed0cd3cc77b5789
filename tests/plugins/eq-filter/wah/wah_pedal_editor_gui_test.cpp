// Grelvo's editor on its generated artwork, in a real host view drawn off
// screen: the two order buttons act as one radio pair, the three pedal
// thumbs move range start, range end and position, the reset button brings
// the range back without moving the pedal, and a knob drag switches the
// fuzz on.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "plugins/eq-filter/wah/wah_pedal_shell.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/plugin-framework/editor/editor_test_shell.h"
#include "tests/plugin-framework/test_host.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/foundation/main.h"

namespace {

namespace appkit = platform::appkit;
namespace fs = std::filesystem;
using P = CWahPedalShell::Parameter;
constexpr const char* kProgram = "plugins_eq_wah_gui_tests";
// The pedal slider's place and its thumbs' tracks: the range start over x
// 0..132, the end over 12..144, both in 100 steps of 0.02 from -0.5.
constexpr int kPedalX = 28, kPedalY = 87;

int StartThumbX(float start) { return kPedalX + static_cast<int>((start + 0.5f) / 2.0f * 132.0f); }
int EndThumbX(float end) { return kPedalX + 12 + static_cast<int>((end + 0.5f) / 2.0f * 132.0f); }

class GrelvoEditorGui : public guitest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(editor_test::StartToolkitWithProgramFonts(home_, fonts_));
        shell_.SetSampleRate(44100.0f);
        shell_.SetHost(&host_);
        ASSERT_TRUE(shell_.SelectConfiguration(shell_.FindConfiguration(2, 2)));
        ASSERT_EQ(shell_.Init(), 0);
        window_ = std::make_unique<appkit::Window>(appkit::Size{320, 220}, appkit::WindowStyle::titled);
        view_ = window_->contentView().addSubview(std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {10, 10}}));
        window_->orderFront();
        ASSERT_EQ(shell_.OpenEditor(view_, 0), CEditorShellBasis::kEditorOpened);
        widget_ = appkit::widgetOf(*view_);
        ASSERT_NE(widget_, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return widget_->width() == 295 && widget_->height() == 195; }, 3000));
        // The generated background, as Qt's own decoder reads its bytes,
        // shows where no control lies.
        const std::vector<uint8_t> png = editor_test::BundledPng("tkq4_back_09");
        ASSERT_TRUE(background_.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
        ASSERT_TRUE(QTest::qWaitFor([&] {
            shell_.EditorIdle();
            return Shot().pixelColor(5, 180) == background_.pixelColor(5, 180);
        }, 3000));
    }
    void TearDown() override {
        shell_.CloseEditor();
        window_.reset();
        GFont::ShutdownFonts();
        GMain::Instance()->Stop();
        fs::remove_all(home_);
    }

    QImage Shot() { return widget_->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    float Value(long index) {
        float v = 0;
        shell_.GetParameter(index, &v);
        return v;
    }
    void Click(int x, int y) { QTest::mouseClick(widget_, Qt::LeftButton, {}, QPoint(x, y)); }
    // A press, eight drag steps and a release.
    void Drag(QPoint from, QPoint to) {
        QTest::mousePress(widget_, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 8; ++step) {
            const QPointF at = QPointF(from) + QPointF(to - from) * (step / 8.0);
            QMouseEvent drag(QEvent::MouseMove, at, widget_->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(widget_, &drag);
        }
        QTest::mouseRelease(widget_, Qt::LeftButton, {}, to);
    }

    fs::path home_ = fs::temp_directory_path() / ("grelvo-editor-gui-" + std::to_string(::getpid()));
    CTestHost host_;
    CWahPedalShell shell_;
    std::unique_ptr<appkit::Window> window_;
    appkit::ToolkitHostView* view_ = nullptr;
    QWidget* widget_ = nullptr;
    QImage background_;
    GStartupFonts fonts_;
};

TEST_F(GrelvoEditorGui, OrderButtonsActAsOneRadioPair) {
    guitest::saveScreenshot(widget_, kProgram, "grelvo-defaults");
    ASSERT_EQ(Value(P::kFxOrder), 0.0f);
    // The buttons are 50 x 14 at (22, 7) and (79, 7); a button that is on
    // shows its darker pressed face (sampled beside the lamp).
    auto face = [&](int x) { return Shot().pixelColor(x + 10, 7 + 4); };
    const QColor wahButtonOn = face(22), fuzzButtonOff = face(79);
    ASSERT_NE(wahButtonOn, fuzzButtonOff) << "the default order shows on the first button";
    Click(79 + 25, 7 + 7);
    EXPECT_EQ(Value(P::kFxOrder), 1.0f) << "Fuzz->Wah";
    ASSERT_TRUE(QTest::qWaitFor([&] { return face(79) == wahButtonOn && face(22) == fuzzButtonOff; }, 3000));
    Click(22 + 25, 7 + 7);
    EXPECT_EQ(Value(P::kFxOrder), 0.0f) << "Wah->Fuzz";
    ASSERT_TRUE(QTest::qWaitFor([&] { return face(22) == wahButtonOn && face(79) == fuzzButtonOff; }, 3000));
    guitest::saveScreenshot(widget_, kProgram, "grelvo-order");
}

TEST_F(GrelvoEditorGui, PedalThumbsMoveTheirParametersAndResetKeepsThePedal) {
    ASSERT_EQ(Value(P::kRangeStart), 0.0f);
    ASSERT_EQ(Value(P::kRangeEnd), 1.0f);
    ASSERT_EQ(Value(P::kPedalPosition), 0.0f);
    const int y = kPedalY + 8;
    const int endX = EndThumbX(1.0f) + 6;
    const QColor endThumbAtOne = Shot().pixelColor(endX, y);
    // The end thumb (12 wide) 33 pixels left: 25 steps, to 0.5.
    Drag({endX, y}, {endX - 33, y});
    EXPECT_NEAR(Value(P::kRangeEnd), 0.5f, 0.021f);
    EXPECT_EQ(Value(P::kRangeStart), 0.0f);
    // The pedal thumb lies on top of the start thumb while the pedal is at
    // 0: a drag to the right moves the pedal, not the range.
    const int pedalX = StartThumbX(0.0f) + 4 + 4;
    Drag({pedalX, y}, {pedalX + 16, y});
    const float pedal = Value(P::kPedalPosition);
    EXPECT_GT(pedal, 0.2f);
    EXPECT_EQ(Value(P::kRangeStart), 0.0f);
    guitest::saveScreenshot(widget_, kProgram, "grelvo-pedal-moved");

    // The reset button (40 x 12 at (94, 103)) brings the range back.
    Click(94 + 20, 103 + 6);
    EXPECT_EQ(Value(P::kRangeStart), 0.0f);
    EXPECT_EQ(Value(P::kRangeEnd), 1.0f);
    EXPECT_EQ(Value(P::kPedalPosition), pedal) << "the pedal stays where it is";
    // And the slider shows it: the end thumb is back at 1.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        shell_.EditorIdle();
        return Shot().pixelColor(endX, y) == endThumbAtOne;
    }, 3000));
    guitest::saveScreenshot(widget_, kProgram, "grelvo-range-reset");
}

TEST_F(GrelvoEditorGui, FuzzGainKnobSwitchesTheFuzzOn) {
    ASSERT_FALSE(shell_.IsFuzzOn());
    const QImage before = Shot();
    // The knob at (225, 82), 34 x 34: a clockwise drag over its ring.
    const QPoint centre(225 + 17, 82 + 17);
    Drag(centre + QPoint(-12, 10), centre + QPoint(12, -12));
    EXPECT_GT(Value(P::kFuzzGain), 0.0f);
    EXPECT_TRUE(shell_.IsFuzzOn());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Shot() != before; }, 3000)) << "the knob shows its new value";
    guitest::saveScreenshot(widget_, kProgram, "grelvo-fuzz-on");
}

}  // namespace
