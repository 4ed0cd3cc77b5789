// The band-level multi-slider on the filterbank's artwork, in a real host
// view drawn off screen and driven with Qt's mouse events: its band layout,
// thumb drags (held to the range beyond the control's edges), painting
// across the bands' thumb columns, and the hover highlight.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "plugin-framework/controller.h"
#include "plugins/eq-filter/filterbank/filterbank_dsp.h"
#include "plugins/eq-filter/filterbank/filterbank_shell.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/plugin-framework/editor/editor_test_shell.h"
#include "tests/plugin-framework/test_host.h"
#include "toolkit/editors/widgets/zell_multi_slider.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/foundation/main.h"
#include "toolkit/views/controls/image_view.h"

namespace {

namespace appkit = platform::appkit;
namespace fs = std::filesystem;
using P = CZellFilterbankDSP;
constexpr const char* kProgram = "plugins_eq_filterbank_gui_tests";
constexpr long kSliderA = 52;
constexpr int kLeft = 108, kTop = 60, kWidth = 208, kHeight = 68;
constexpr GRGB kYellow{255, 255, 255, 0};

// The filterbank with only its level-A multi-slider laid out on its
// background, bound to the bands in use.
class CMultiSliderShell : public CZellFilterbankShell {
public:
    long HasEditor() override { return 1; }
    void BuildEditor() override {
        GImageView* background = CreateBackground("zell_back_fb", 1, 0, 0);
        GView::TInfo info;
        info.Set(kSliderA, kLeft, kTop, kWidth, kHeight, true, true, false, false, false, false);
        slider = new GZELLMultiSlider(background, info, kSliderA, kYellow);
        slider->SetImageByName(0, "zell_graph_04", 0, false);
        const long bands = static_cast<long>(GetController(P::kBandCount)->GetValue());
        for (long i = 0; i < bands; ++i) {
            slider->SetValueRange(0, 0, GetParameterMaxStep(P::kLevelA1 + i), i);
            slider->SetValueParamId(P::kLevelA1 + i, i);
        }
        RegisterControl(slider, kSliderA);
        BindControls();
        slider->SetBandCount(bands);
    }
    GZELLMultiSlider* slider = nullptr;
};

class MultiSliderGui : public guitest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(editor_test::StartToolkitWithProgramFonts(home_, fonts_));
        shell_.SetSampleRate(44100.0f);
        shell_.SetHost(&host_);
        ASSERT_TRUE(shell_.SelectConfiguration(shell_.FindConfiguration(2, 2)));
        ASSERT_EQ(shell_.Init(), 0);
        // Levels 100, 90, 80 ... so each band's bar stands apart.
        for (long i = 0; i < 10; ++i) Level(i).SetValue(100.0f - 10.0f * i, kReasonUser, nullptr);
        window_ = std::make_unique<appkit::Window>(appkit::Size{489, 299}, appkit::WindowStyle::titled);
        view_ = window_->contentView().addSubview(
            std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {10, 10}}));
        window_->orderFront();
        ASSERT_EQ(shell_.OpenEditor(view_, 0), CEditorShellBasis::kEditorOpened);
        widget_ = appkit::widgetOf(*view_);
        ASSERT_NE(widget_, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return widget_->width() == 469 && widget_->height() == 279; }, 3000));
        slider_ = shell_.slider;
        ASSERT_NE(slider_, nullptr);
        // The generated background shows beside the slider once drawn.
        const std::vector<uint8_t> png = editor_test::BundledPng("zell_back_fb");
        QImage background;
        ASSERT_TRUE(background.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
        ASSERT_TRUE(QTest::qWaitFor([&] {
            shell_.EditorIdle();
            return Shot().pixelColor(5, 270) == background.pixelColor(5, 270);
        }, 3000));
    }
    QImage Shot() { return widget_->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    void TearDown() override {
        shell_.CloseEditor();
        shell_.CloseEditor();
        window_.reset();
        GFont::ShutdownFonts();
        GMain::Instance()->Stop();
        fs::remove_all(home_);
    }

    CCTRLController& Level(long band) { return *shell_.GetController(P::kLevelA1 + band); }
    const GZELLMultiSlider::GBand& Band(long i) { return slider_->GetBands()[static_cast<size_t>(i)]; }
    // A point of the slider in the editor.
    static QPoint At(float x, float y) { return QPoint(kLeft + int(std::floor(x)), kTop + int(std::floor(y))); }
    void Move(QPoint to, Qt::MouseButtons buttons) {
        QMouseEvent move(QEvent::MouseMove, QPointF(to), widget_->mapToGlobal(QPointF(to)), Qt::NoButton, buttons, {});
        QApplication::sendEvent(widget_, &move);
    }
    // The step a height in the slider stands for, as the slider maps it:
    // the top is the maximum, the bottom the minimum.
    long StepAt(long band, float y) {
        const double g = std::clamp(y / double(kHeight), 0.0, 1.0);
        const long max = Level(band).GetStepCount();
        return std::lround(max + (0 - max) * g);
    }

    fs::path home_ = fs::temp_directory_path() / ("zell-multi-slider-gui-" + std::to_string(::getpid()));
    CTestHost host_;
    CMultiSliderShell shell_;
    std::unique_ptr<appkit::Window> window_;
    appkit::ToolkitHostView* view_ = nullptr;
    QWidget* widget_ = nullptr;
    GZELLMultiSlider* slider_ = nullptr;
    GStartupFonts fonts_;
};

TEST_F(MultiSliderGui, BandsShareTheWidthAndStandAtTheirValues) {
    ASSERT_EQ(slider_->GetBands().size(), 10u);
    const float width = (kWidth - 10.0f) / 10.0f;
    for (long i = 0; i < 10; ++i) {
        EXPECT_FLOAT_EQ(Band(i).left, 5.0f + i * width) << i;
        EXPECT_FLOAT_EQ(Band(i).right, 5.0f + (i + 1) * width) << i;
        const float norm = float(Level(i).GetStep()) / float(Level(i).GetStepCount());
        EXPECT_NEAR(Band(i).top, (kHeight - 1) * (1.0f - norm), 1e-4f) << i;
    }
    slider_->SetBandCount(20);
    EXPECT_NEAR(Band(0).left, 5.0f, 1e-5f);
    EXPECT_NEAR(Band(0).right - Band(0).left, 9.9f, 1e-5f);
    EXPECT_NEAR(Band(19).right, kWidth - 5.0f, 1e-4f);
    slider_->SetBandCount(10);
    QTest::qWait(200);
    guitest::saveScreenshot(widget_, kProgram, "zell-multi-slider");
}

// A thumb dragged to a height sets its band to that height's step; above
// the control it gives the maximum, below it the minimum.
TEST_F(MultiSliderGui, ThumbDragsSetTheirBandAndStopAtTheEnds) {
    const long band = 3;
    const float right = Band(band).right, top = Band(band).top;
    ASSERT_GT(top, 0.0f);
    struct Case {
        float y;  // where the pointer ends, in the slider
        long expected;
    };
    const Case cases[] = {{40.0f, -1}, {-30.0f, Level(band).GetStepCount()}, {kHeight + 30.0f, 0}};
    const float neighbour = Level(band + 1).GetValue();
    QPoint from;
    for (const Case& c : cases) {
        const float startTop = Band(band).top;
        from = At(right - 3.0f, startTop + 1.0f);
        QTest::mousePress(widget_, Qt::LeftButton, {}, from);
        const QPoint to = At(right - 3.0f, c.y + 1.0f);
        for (int step = 1; step <= 8; ++step) Move(from + (to - from) * step / 8, Qt::LeftButton);
        QTest::mouseRelease(widget_, Qt::LeftButton, {}, to);
        // The grab point keeps its distance from the thumb's top.
        const long expected = c.expected >= 0 ? c.expected : StepAt(band, c.y);
        EXPECT_EQ(Level(band).GetStep(), expected) << "to y " << c.y;
    }
    EXPECT_EQ(Level(band + 1).GetValue(), neighbour) << "its neighbour keeps its level";
}

// A press in a band's body paints: the bands whose thumb columns the
// pointer passes take the pointer's height, the others keep theirs.
TEST_F(MultiSliderGui, PaintingSetsTheBandsWhoseThumbColumnsThePointerCrosses) {
    const float y = 50.0f;
    float before[10];
    for (long i = 0; i < 10; ++i) before[i] = Level(i).GetValue();
    QTest::mousePress(widget_, Qt::LeftButton, {}, At(Band(1).left + 2.0f, y));
    for (long band : {1L, 2L, 4L}) Move(At(Band(band).right - 3.0f, y), Qt::LeftButton);
    QTest::mouseRelease(widget_, Qt::LeftButton, {}, At(Band(4).right - 3.0f, y));
    for (long band : {1L, 2L, 4L}) EXPECT_EQ(Level(band).GetStep(), StepAt(band, std::floor(y))) << band;
    for (long band : {0L, 3L, 5L}) EXPECT_EQ(Level(band).GetValue(), before[band]) << band;
}

TEST_F(MultiSliderGui, HoverHighlightsOnlyInsideTheThumbZone) {
    const long band = 6;
    const float right = Band(band).right, top = Band(band).top;
    Move(At(right - 2.0f, top - 3.0f), Qt::NoButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Band(band).highlighted; }, 2000));
    for (long i = 0; i < 10; ++i)
        if (i != band) {
            EXPECT_FALSE(Band(i).highlighted) << i;
        }
    // And it is drawn white: a dash of its bar below the top.
    const float dashRow = 2.0f * std::ceil((top + 2.0f) / 2.0f);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Shot().pixelColor(At(right - 3.0f, dashRow)) == QColor(Qt::white); }, 3000));
    guitest::saveScreenshot(widget_, kProgram, "zell-multi-slider-hover");
    Move(At(right - 8.0f, top - 3.0f), Qt::NoButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Band(band).highlighted; }, 2000));
}

}  // namespace
