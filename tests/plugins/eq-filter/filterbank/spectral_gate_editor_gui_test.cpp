// Prismak's editor on its generated artwork, in a real host view drawn off
// screen: the threshold fader dragged with the mouse reaches the controller
// and moves the band's level line in the graph at the next idle step; a
// speed change leaves the graph alone.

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

#include "engine/plugins/builtin_table.h"
#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "plugin-framework/controller.h"
#include "plugins/eq-filter/filterbank/filterbank_family.h"
#include "plugins/eq-filter/filterbank/filterbank_shell.h"
#include "plugins/eq-filter/filterbank/spectral_gate_shell.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/plugin-framework/editor/editor_test_shell.h"
#include "tests/plugin-framework/test_host.h"
#include "toolkit/editors/graphs/fx_graph_spectral_gate.h"
#include "toolkit/editors/sliders/fx_slider_linear.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/foundation/main.h"
#include "toolkit/views/controls/control.h"

namespace {

namespace appkit = platform::appkit;
namespace fs = std::filesystem;
using S = CFreqBandGateShell;
constexpr const char* kProgram = "plugins_eq_filterbank_gui_tests";
constexpr long kThresholdFader = 12, kSpeedFader = 29, kGraph = 28;
constexpr int kGraphHeight = 98;

class PrismakEditorGui : public guitest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(editor_test::StartToolkitWithProgramFonts(home_, fonts_));
        CPlugTab::ReplaceRows({{nullptr, CZellFilterbankShell::kPlugInId, 0}, {nullptr, S::kPlugInId, 0}});
        ASSERT_TRUE(RegisterFilterbankPlugIns(&CPlugTab::RegisterFactory));
        shell_.reset(dynamic_cast<S*>(CPlugTab::CreateByID(S::kPlugInId)));
        ASSERT_NE(shell_, nullptr);
        shell_->SetSampleRate(44100.0f);
        shell_->SetHost(&host_);
        ASSERT_TRUE(shell_->SelectConfiguration(shell_->FindConfiguration(2, 2)));
        ASSERT_EQ(shell_->Init(), 0);
        window_ = std::make_unique<appkit::Window>(appkit::Size{S::kEditorWidth + 20, S::kEditorHeight + 20},
                                                   appkit::WindowStyle::titled);
        view_ = window_->contentView().addSubview(
            std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {10, 10}}));
        window_->orderFront();
        ASSERT_EQ(shell_->OpenEditor(view_, 0), CEditorShellBasis::kEditorOpened);
        widget_ = appkit::widgetOf(*view_);
        ASSERT_NE(widget_, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return widget_->width() == 689 && widget_->height() == 223; }, 3000));
        // The generated background shows where no control lies.
        const std::vector<uint8_t> png = editor_test::BundledPng("uv_fx_back_prismak");
        ASSERT_TRUE(background_.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
        ASSERT_TRUE(QTest::qWaitFor([&] {
            shell_->EditorIdle();
            return Shot().pixelColor(5, 218) == background_.pixelColor(5, 218);
        }, 3000));
    }
    void TearDown() override {
        if (shell_) {
            shell_->CloseEditor();
            shell_->CloseEditor();
        }
        shell_.reset();
        window_.reset();
        CPlugTab::ReplaceRows({});
        GFont::ShutdownFonts();
        GMain::Instance()->Stop();
        fs::remove_all(home_);
    }

    QImage Shot() { return widget_->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    CCTRLController& Controller(long index) { return *shell_->GetController(index); }
    QPoint Thumb(long id) {
        auto* slider = dynamic_cast<GFXSliderLinear*>(shell_->GetControl(id));
        const auto frame = slider->GetFrame();
        const GGeoPoint<float> at = slider->GetValuePos(0);
        return QPoint(int(frame.left + std::lround(at.x)), int(frame.top + std::lround(at.y)));
    }
    void Drag(QPoint from, QPoint to) {
        QTest::mousePress(widget_, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 8; ++step) {
            const QPointF at = QPointF(from) + QPointF(to - from) * (step / 8.0);
            QMouseEvent drag(QEvent::MouseMove, at, widget_->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(widget_, &drag);
        }
        QTest::mouseRelease(widget_, Qt::LeftButton, {}, to);
    }
    // The band's level line for a threshold, by the graph's mapping of a
    // level of -100..20 dB onto 0..120 over its height.
    static float LevelLine(float thresholdDb, int32_t thresholdSteps) {
        const int32_t v = static_cast<int32_t>(100.0f + thresholdDb + 0.5f);
        return float(thresholdSteps - std::lround((kGraphHeight - 1) * double(v) / 120.0));
    }

    fs::path home_ = fs::temp_directory_path() / ("prismak-editor-gui-" + std::to_string(::getpid()));
    CTestHost host_;
    std::unique_ptr<S> shell_;
    std::unique_ptr<appkit::Window> window_;
    appkit::ToolkitHostView* view_ = nullptr;
    QWidget* widget_ = nullptr;
    QImage background_;
    GStartupFonts fonts_;
};

TEST_F(PrismakEditorGui, ThresholdFaderMovesTheBandLevelInTheGraph) {
    GFXGraphSpectralGate* graph = shell_->GetGraph();
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(shell_->GetControl(kGraph), graph);
    const int32_t steps = static_cast<int32_t>(Controller(S::kThreshold).GetStepCount());
    EXPECT_EQ(graph->GetStepCount(GFXGraphSpectralGate::kBandLevel), steps);
    EXPECT_EQ(graph->GetStepCount(GFXGraphSpectralGate::kBandCentre), 119);
    // The defaults: -30 dB threshold; the band's centre at step of 1 kHz.
    EXPECT_FLOAT_EQ(graph->GetLevelLine(), LevelLine(-30.0f, steps));
    EXPECT_NEAR(graph->GetBandCentre(), 149.0f * float(Controller(S::kCentre).GetStep()) / 119.0f, 1e-3f);
    QTest::qWait(200);
    guitest::saveScreenshot(widget_, kProgram, "prismak-defaults");
    const QImage before = Shot();

    // Up the fader raises the threshold.
    const QPoint thumb = Thumb(kThresholdFader);
    Drag(thumb, thumb + QPoint(0, -40));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Controller(S::kThreshold).GetValue() > -30.0f; }, 2000));
    const float threshold = Controller(S::kThreshold).GetValue();
    EXPECT_TRUE(shell_->IsGraphStale());
    ASSERT_TRUE(QTest::qWaitFor([&] {
        shell_->EditorIdle();
        return graph->GetLevelLine() == LevelLine(threshold, steps);
    }, 2000));
    // And it is drawn: the graph at (257, 12) shows something new.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QImage now = Shot();
        for (int y = 12; y < 12 + kGraphHeight; ++y)
            for (int x = 257; x < 257 + 150; ++x)
                if (now.pixel(x, y) != before.pixel(x, y)) return true;
        return false;
    }, 3000));
    guitest::saveScreenshot(widget_, kProgram, "prismak-threshold-up");

    // The speed is not in the graph: its fader leaves the graph alone.
    const float line = graph->GetLevelLine();
    const QPoint speed = Thumb(kSpeedFader);
    Drag(speed, speed + QPoint(0, -30));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Controller(S::kSpeed).GetValue() > 0.51f; }, 2000));
    EXPECT_FALSE(shell_->IsGraphStale());
    EXPECT_EQ(graph->GetLevelLine(), line);
}

}  // namespace
