// Brondel's editor on its generated artwork, in a real host view drawn off
// screen: the mode pictures work as radio pairs for the mode menus, a drag
// on a gain knob boosts the band, and the graph shows the new response at
// the next idle step.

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
#include "plugins/eq-filter/five_band_eq_shell.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/plugin-framework/editor/editor_test_shell.h"
#include "tests/plugin-framework/test_host.h"
#include "toolkit/editors/factory/widget_factory.h"
#include "toolkit/editors/graphs/fx_graph_curve.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/foundation/main.h"

namespace {

namespace appkit = platform::appkit;
namespace fs = std::filesystem;
using B = CFiveBandEQShell::Parameter;
constexpr const char* kProgram = "plugins_eq_filter_gui_tests";

class BrondelEditorGui : public guitest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // The value fields' texts need the program's own fonts.
        ASSERT_TRUE(editor_test::StartToolkitWithProgramFonts(home_, fonts_));
        shell_.SetSampleRate(44100.0f);
        shell_.SetHost(&host_);
        ASSERT_TRUE(shell_.SelectConfiguration(shell_.FindConfiguration(2, 2)));
        ASSERT_EQ(shell_.Init(), 0);
        window_ = std::make_unique<appkit::Window>(appkit::Size{460, 350}, appkit::WindowStyle::titled);
        view_ = window_->contentView().addSubview(std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {10, 10}}));
        window_->orderFront();
        ASSERT_EQ(shell_.OpenEditor(view_, 0), CEditorShellBasis::kEditorOpened);
        widget_ = appkit::widgetOf(*view_);
        ASSERT_NE(widget_, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return widget_->width() == 440 && widget_->height() == 329; }, 3000));
        // The generated background, as Qt's own decoder reads its bytes,
        // shows where no control lies.
        const std::vector<uint8_t> png = editor_test::BundledPng("uv_fx_back_brondel");
        ASSERT_TRUE(background_.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
        ASSERT_TRUE(QTest::qWaitFor([&] {
            shell_.EditorIdle();
            return Shot().pixelColor(5, 300) == background_.pixelColor(5, 300);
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

    fs::path home_ = fs::temp_directory_path() / ("brondel-editor-gui-" + std::to_string(::getpid()));
    CTestHost host_;
    CFiveBandEQShell shell_;
    std::unique_ptr<appkit::Window> window_;
    appkit::ToolkitHostView* view_ = nullptr;
    QWidget* widget_ = nullptr;
    QImage background_;
    GStartupFonts fonts_;
};

TEST_F(BrondelEditorGui, ModePicturesSwitchTheirBandsMenus) {
    guitest::saveScreenshot(widget_, kProgram, "brondel-defaults");
    // The pictures are 24 x 16 at y 8: band 1 cut at x 53, shelf at 77;
    // band 2 shelf at 118; band 5 cut at 340.
    ASSERT_EQ(Value(B::kMode1), 0.0f);
    // Each picture shows whether its entry is the one picked; the pair's
    // pictures trade looks (sampled off the lamp in the middle).
    const QColor cutOff = Shot().pixelColor(53 + 4, 12), shelfOn = Shot().pixelColor(77 + 4, 12);
    Click(53 + 12, 16);
    EXPECT_EQ(Value(B::kMode1), 1.0f) << "the low-cut picture picks Cut";
    ASSERT_TRUE(QTest::qWaitFor([&] { return Shot().pixelColor(53 + 4, 12) != cutOff; }, 3000));
    EXPECT_NE(Shot().pixelColor(77 + 4, 12), shelfOn);
    Click(77 + 12, 16);
    EXPECT_EQ(Value(B::kMode1), 0.0f) << "the low-shelf picture picks Shelf";
    ASSERT_TRUE(QTest::qWaitFor([&] { return Shot().pixelColor(77 + 4, 12) == shelfOn; }, 3000));
    EXPECT_EQ(Shot().pixelColor(53 + 4, 12), cutOff);
    Click(118 + 12, 16);
    EXPECT_EQ(Value(B::kMode2), 1.0f);
    Click(340 + 12, 16);
    EXPECT_EQ(Value(B::kMode5), 1.0f);
    EXPECT_EQ(Value(B::kMode4), 0.0f) << "the other bands keep their modes";
    guitest::saveScreenshot(widget_, kProgram, "brondel-modes");
}

TEST_F(BrondelEditorGui, AGainKnobDragShowsTheBoostInTheGraph) {
    GFXGraphCurve* graph = shell_.GetGraph();
    ASSERT_NE(graph, nullptr);
    shell_.EditorIdle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return graph->GetCurve(0) != nullptr; }, 3000));
    // Flat at first: every offset 0.
    for (long i = 0; i < CFiveBandEQShell::kOffsetCount; ++i) ASSERT_EQ(graph->GetCurve(0)[i], 0) << i;
    const QImage before = Shot();

    // Band 3's knob at (172, 166): its ring lies 20 to 28 pixels around
    // (208, 202). A clockwise drag raises the gain.
    const QPoint centre(172 + 36, 166 + 36);
    Drag(centre + QPoint(0, -24), centre + QPoint(24, -4));
    const float gain = Value(B::kGain3);
    ASSERT_GT(gain, 0.0f);
    shell_.EditorIdle();
    // The curve rises at the band's frequency (point 24 + i, i from
    // 20 Hz in steps of 1/328 of three decades), by 7/3 pixel per dB.
    const long at = 24 + std::lround(std::log10(Value(B::kFrequency3) / 20.0) * 328.0 / 3.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return graph->GetCurve(0)[at] < 0; }, 3000));
    EXPECT_NEAR(graph->GetCurve(0)[at], -gain * 7.0 / 3.0, 1.5);
    EXPECT_EQ(graph->GetCurve(0)[24], 0) << "20 Hz stays flat";
    // And it is drawn: the graph at (18, 33) changes in the band's column
    // above its middle row, not at its low end.
    const int x = 18 + static_cast<int>(at), top = 33 + 50 - static_cast<int>(std::lround(gain * 7.0 / 3.0));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QImage now = Shot();
        bool changed = false;
        for (int y = top; y < 33 + 50; ++y) changed = changed || now.pixel(x, y) != before.pixel(x, y);
        return changed;
    }, 3000));
    const QImage after = Shot();
    EXPECT_EQ(after.pixel(18 + 30, 33 + 30), before.pixel(18 + 30, 33 + 30)) << "the flat part is unchanged";
    guitest::saveScreenshot(widget_, kProgram, "brondel-band3-boost");
}

// The ten value fields count 15 pixels below their images as theirs: the
// frequency fields over the knobs' tops, the shape fields over the band
// switches' row.
TEST_F(BrondelEditorGui, ValueFieldsReachBelowTheirImages) {
    long width = 0, height = 0;
    ASSERT_TRUE(GCreate::GetImageSize("uv_fx_button_50", &width, &height));
    for (long id : {15L, 16L, 17L, 18L, 19L, 32L, 33L, 34L, 35L, 36L}) {
        SCOPED_TRACE(id);
        GControl* field = shell_.GetControl(static_cast<unsigned long>(id));
        ASSERT_NE(field, nullptr);
        const GView::Rect frame = field->GetFrame();
        EXPECT_EQ(frame.bottom - frame.top, static_cast<float>(height) + 15.0f);
        EXPECT_LT(std::fabs(frame.top - (id < 20 ? 145.0f : 268.0f)), 2.0f) << "the top stays where it was placed";
        EXPECT_EQ(frame.right - frame.left, static_cast<float>(width)) << "only the bottom edge moves";
    }
}

}  // namespace
