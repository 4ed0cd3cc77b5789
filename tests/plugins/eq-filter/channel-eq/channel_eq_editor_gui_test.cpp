// The eight-band channel EQ's editor on its generated artwork in a real
// host view drawn off screen: dragging a band's handle moves the band's
// frequency and the summed curve follows it; the level labels follow the
// analyzer's top; and an analyzer without data is restarted once after
// fifty idle ticks.

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "plugin-framework/controller.h"
#include "plugins/eq-filter/channel-eq/multiband_eq_shells.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/plugin-framework/editor/editor_test_shell.h"
#include "tests/plugin-framework/test_host.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/foundation/main.h"
#include "toolkit/images/image.h"
#include "toolkit/views/core/root_view.h"
#include "toolkit/shape-graph/controls/channel_eq_four_band.h"
#include "toolkit/shape-graph/controls/channel_eq_graph.h"
#include "toolkit/shape-graph/shapes/custom_line.h"
#include "toolkit/host/native_host.h"
#include "toolkit/views/special/edit_matrix.h"

namespace {

namespace appkit = platform::appkit;
namespace fs = std::filesystem;
using Shell = CMultiBandEQShell;
using Basis = CChannelEQShellBasis;
constexpr const char* kProgram = "plugins_eq_channel_gui_tests";
constexpr int kWidth = 535, kHeight = 302;
// The graph lies at (80, 44); its plot from (35, 5) to (407, 173) in it.
constexpr double kPlotLeft = 80 + 35, kPlotTop = 44 + 5, kPlotWidth = 372, kPlotHeight = 168;
constexpr long kGraphId = 46;
// The four-band editor's height with its details hidden and shown; the
// details are off at the plug-in's defaults.
constexpr int kFourBandHidden = 201, kFourBandShown = 249;
constexpr long kDetailsPanelId = 48, kShowDetailsId = 45;

QPoint PlotPixel(double x, double y) {
    return QPoint(static_cast<int>(std::lround(kPlotLeft + x * kPlotWidth)),
                  static_cast<int>(std::lround(kPlotTop + (1.0 - y) * kPlotHeight)));
}

class ChannelEqEditorGui : public guitest::GuiTest {
protected:
    explicit ChannelEqEditorGui(int32_t variant)
        : shell_(variant), width_(variant == 1 ? 348 : kWidth), height_(variant == 1 ? kFourBandHidden : kHeight),
          background_(variant == 1 ? "uv_ruk5_back_quorvis" : "uv_fx_back_trennik_02") {}
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(editor_test::StartToolkitWithProgramFonts(home_, fonts_));
        shell_.SetSampleRate(44100.0f);
        shell_.SetHost(&host_);
        ASSERT_TRUE(shell_.SelectConfiguration(shell_.FindConfiguration(2, 2)));
        ASSERT_EQ(shell_.Init(), 0);
        window_ = std::make_unique<appkit::Window>(appkit::Size{560, 320}, appkit::WindowStyle::titled);
        view_ = window_->contentView().addSubview(
            std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {10, 10}}));
        window_->orderFront();
        ASSERT_EQ(shell_.OpenEditor(view_, 0), CEditorShellBasis::kEditorOpened);
        widget_ = appkit::widgetOf(*view_);
        ASSERT_NE(widget_, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return widget_->width() == width_ && widget_->height() == height_; }, 3000));
        QImage background;
        const std::vector<uint8_t> png = editor_test::BundledPng(background_.c_str());
        ASSERT_TRUE(background.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
        const QPoint corner(width_ - 5, height_ - 6);
        ASSERT_TRUE(IdleUntil([&] { return Shot().pixelColor(corner) == background.pixelColor(corner); }));
        graph_ = dynamic_cast<ZUZGraphChannelEQ*>(shell_.GetControl(kGraphId));
    }
    void TearDown() override {
        shell_.CloseEditor();
        window_.reset();
        GFont::ShutdownFonts();
        GMain::Instance()->Stop();
        fs::remove_all(home_);
    }

    QImage Shot() { return widget_->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    float Value(long index) { return shell_.GetController(index)->GetValue(); }
    void Set(long index, float value) {
        shell_.GetController(index)->SetValue(value, kReasonUser, nullptr);
        shell_.UpdateControls();
    }
    void MoveTo(QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), widget_->mapToGlobal(QPointF(at)), Qt::NoButton, buttons,
                         {});
        QApplication::sendEvent(widget_, &move);
    }
    // As a user does it: onto the cell, a click, then the second click of
    // the double-click with its release; answers the field that opens.
    QLineEdit* OpenCellEditor(QPoint at) {
        MoveTo(at, Qt::NoButton);
        QTest::mouseClick(widget_, Qt::LeftButton, {}, at);
        QTest::mouseDClick(widget_, Qt::LeftButton, {}, at);
        QTest::mouseRelease(widget_, Qt::LeftButton, {}, at);
        return static_cast<QLineEdit*>(GNativeHost::GetEditControl());
    }
    // Types into a cell of the value table and confirms.
    void TypeIntoCell(QPoint at, const char* text) {
        QLineEdit* line = OpenCellEditor(at);
        ASSERT_NE(line, nullptr);
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
        EXPECT_FALSE(GNativeHost::IsTextEditOpen());
        shell_.UpdateControls();
    }
    bool IdleUntil(const std::function<bool()>& condition) {
        return QTest::qWaitFor([&] {
            shell_.EditorIdle();
            return condition();
        }, 3000);
    }
    // The highest point of the summed curve in the graph.
    ZUZCoPointXY SumPeak() const {
        const auto& points = graph_->GetBandLine(ZUZCtMultiBandEQ::kSumLine)->GetPoints();
        if (points.empty()) return {-1, -1};
        return *std::max_element(points.begin(), points.end(), [](auto& a, auto& b) { return a.y < b.y; });
    }

    fs::path home_ = fs::temp_directory_path() / ("trennik-editor-gui-" + std::to_string(::getpid()));
    CTestHost host_;
    Shell shell_;
    int width_, height_;
    std::string background_;
    std::unique_ptr<appkit::Window> window_;
    appkit::ToolkitHostView* view_ = nullptr;
    QWidget* widget_ = nullptr;
    ZUZGraphChannelEQ* graph_ = nullptr;
    GStartupFonts fonts_;
};

class TrennikEditorGui : public ChannelEqEditorGui {
protected:
    TrennikEditorGui() : ChannelEqEditorGui(0) {}
    void SetUp() override {
        ChannelEqEditorGui::SetUp();
        ASSERT_NE(graph_, nullptr);
    }
};

class FourBandEditorGui : public ChannelEqEditorGui {
protected:
    FourBandEditorGui() : ChannelEqEditorGui(1) {}
    // A click on the Show Details button (at 24, 181), as a user does it.
    void ClickShowDetails() {
        const QPoint on(24 + 8, 181 + 9);
        MoveTo(on, Qt::NoButton);
        QTest::mouseClick(widget_, Qt::LeftButton, {}, on);
        shell_.UpdateControls();
    }
    // Waits until the editor, its host view and the window's content stand
    // at the height, with the details panel shown or not.
    bool StandsAt(int height, bool panelShown) {
        GControl* panel = shell_.GetControl(kDetailsPanelId);
        return IdleUntil([&] {
            return shell_.GetRootView()->GetFrame().Height() == height && widget_->height() == height &&
                   widget_->parentWidget()->height() == height && panel && panel->IsShown() == panelShown;
        });
    }
};

// Frequency position of the log scale 20 Hz .. 20 kHz.
double Position(float hz) { return std::log10(hz / 20.0) / 3.0; }

// How far two pixels are apart, the three channels summed.
int Distance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

TEST_F(TrennikEditorGui, DraggingAHandleMovesItsBandAndTheSumFollows) {
    Set(Basis::kPeak1On, 1.0f);
    Set(Basis::kPeak1Gain, 12.0f);
    Set(Basis::kPeak1Frequency, 500.0f);
    const float startHz = Value(Basis::kPeak1Frequency);
    ASSERT_TRUE(IdleUntil([&] { return std::fabs(SumPeak().x - Position(startHz)) < 0.01; }));
    EXPECT_NEAR(SumPeak().y, (12.0 + 30.0) / 60.0, 0.02) << "a 12 dB peak in the 60 dB window";
    guitest::saveScreenshot(widget_, kProgram, "trennik-peak-500hz");

    // The handle sits at the band's frequency and its own height.
    const QPoint from = PlotPixel(Position(startHz), Value(Basis::kQCircleRelY0 + Basis::kPeak1));
    const QPoint to = from + QPoint(93, 0);  // a quarter of the plot: one decade higher
    QTest::mousePress(widget_, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step) MoveTo(from + (to - from) * step / 4, Qt::LeftButton);
    QTest::mouseRelease(widget_, Qt::LeftButton, {}, to);

    const float endHz = Value(Basis::kPeak1Frequency);
    EXPECT_NEAR(Position(endHz) - Position(startHz), 0.25, 0.02);
    ASSERT_TRUE(IdleUntil([&] { return std::fabs(SumPeak().x - Position(endHz)) < 0.01; }));
    EXPECT_NEAR(SumPeak().y, (12.0 + 30.0) / 60.0, 0.02);
    guitest::saveScreenshot(widget_, kProgram, "trennik-peak-dragged");
}

// The summed curve and the band's curve fill the area between them and
// 0 dB: a raised peak tints the plot under its top, and nothing above it.
// The peak stands between the 500 Hz and 1 kHz grid lines, the probes
// between level lines.
TEST_F(TrennikEditorGui, ARaisedPeakFillsTheAreaUnderItsCurve) {
    Set(Basis::kPeak1On, 1.0f);
    Set(Basis::kPeak1Frequency, 700.0f);
    const double x = Position(Value(Basis::kPeak1Frequency));
    const QPoint under = PlotPixel(x, (7.5 + 30.0) / 60.0), above = PlotPixel(x, (22.5 + 30.0) / 60.0);
    QImage flat;
    ASSERT_TRUE(IdleUntil([&] { return std::fabs(SumPeak().y - 0.5) < 0.005 && (flat = Shot(), true); }));
    Set(Basis::kPeak1Gain, 12.0f);
    ASSERT_TRUE(IdleUntil([&] { return std::fabs(SumPeak().x - x) < 0.01 && SumPeak().y > (11.5 + 30.0) / 60.0; }));
    EXPECT_TRUE(IdleUntil([&] { return Distance(Shot().pixelColor(under), flat.pixelColor(under)) > 60; }))
        << "no fill under the peak";
    const QImage raised = Shot();
    EXPECT_LE(Distance(raised.pixelColor(above), flat.pixelColor(above)), 6) << "the fill reaches above the curve";
    guitest::saveScreenshot(widget_, kProgram, "trennik-peak-filled");
}

// A band's handle is drawn while the mouse is near it, on the band's own
// curve: at the defaults on the 0 dB line, and on the peak once the band
// is raised.
TEST_F(TrennikEditorGui, AHandleShowsUnderTheMouseOnItsBandsCurve) {
    // Pixels of a handle's rim, above its centre where no flat line runs.
    const auto rimChanged = [&](QPoint centre, const QImage& before) {
        const QImage after = Shot();
        int changed = 0;
        for (int dx = -3; dx <= 3; ++dx)
            for (int dy = -4; dy <= -2; ++dy) {
                const QColor a = after.pixelColor(centre + QPoint(dx, dy)), b = before.pixelColor(centre + QPoint(dx, dy));
                changed += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                                   std::abs(a.blue() - b.blue()) > 40 ? 1 : 0;
            }
        return changed >= 3;
    };
    const struct {
        long band, on, frequency, gain;
        float dB;
        const char* shot;
    } cases[] = {{Basis::kLowShelf, Basis::kLowShelfOn, Basis::kLowShelfFrequency, Basis::kLowShelfGain, 0.0f, "trennik-defaults-hovered"},
                 {Basis::kPeak1, Basis::kPeak1On, Basis::kPeak1Frequency, Basis::kPeak1Gain, 12.0f, "trennik-raised-hovered"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shot);
        Set(c.on, 1.0f);
        Set(c.gain, c.dB);
        shell_.EditorIdle();
        // 0 dB in the middle of the 60 dB window.
        const double y = (c.dB + 30.0) / 60.0;
        const float hz = Value(c.frequency);
        const ZUZCoPointXY at = graph_->GetBandPoint(c.band)->GetCoPosition();
        EXPECT_NEAR(at.x, Position(hz), 0.002);
        EXPECT_NEAR(at.y, y, 0.01);
        const QPoint centre = PlotPixel(Position(hz), y);
        MoveTo(centre + QPoint(0, 150), Qt::NoButton);
        QImage away;
        ASSERT_TRUE(IdleUntil([&] { return away = Shot(), true; }));
        MoveTo(centre, Qt::NoButton);
        EXPECT_TRUE(IdleUntil([&] { return rimChanged(centre, away); }));
        guitest::saveScreenshot(widget_, kProgram, c.shot);
    }
}

// Whether text is drawn around a point: pixels that stand out from the
// editor's background in at least `columns` columns of a small box (a grid
// line crossing the box fills one or two).
bool TextAround(const QImage& shot, const QImage& background, QPoint centre, int columns = 3, int rows = 3) {
    int found = 0;
    for (int x = centre.x() - 9; x <= centre.x() + 9; ++x) {
        bool any = false;
        for (int y = centre.y() - rows; y <= centre.y() + rows; ++y) {
            const QColor a = shot.pixelColor(x, y), b = background.pixelColor(x, y);
            any |= std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 90;
        }
        found += any ? 1 : 0;
    }
    return found >= columns;
}

// At the plug-in's defaults the scales stand where the graph's mapping puts
// them: level labels 20 pixels left and right of the plot at every 5 dB,
// frequency labels 92 pixels below the plot's top at 20 Hz .. 20 kHz on the
// log scale, and a "dB" in each top corner.
TEST_F(TrennikEditorGui, TheScalesStandWhereTheMappingPutsThem) {
    QImage background;
    const std::vector<uint8_t> png = editor_test::BundledPng("uv_fx_back_trennik_02");
    ASSERT_TRUE(background.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
    const QImage shot = Shot();
    guitest::saveScreenshot(widget_, kProgram, "trennik-defaults");
    ASSERT_EQ(Value(Basis::kDbWarp), 0.0f);
    for (int k = 0; k <= 12; ++k) {
        const double dB = -30.0 + 5 * k;
        const int y = PlotPixel(0, (dB + 30.0) / 60.0).y();
        EXPECT_TRUE(TextAround(shot, background, {static_cast<int>(kPlotLeft) - 20, y})) << dB << " dB, left";
        EXPECT_TRUE(TextAround(shot, background, {static_cast<int>(kPlotLeft + kPlotWidth) + 20, y})) << dB << " dB, right";
    }
    // The gap between two level labels holds no text.
    EXPECT_FALSE(TextAround(shot, background, {static_cast<int>(kPlotLeft) - 20, PlotPixel(0, 0.5).y() + 7}, 1, 1));
    for (const float hz : {20.f, 50.f, 100.f, 200.f, 500.f, 1000.f, 2000.f, 5000.f, 10000.f, 20000.f}) {
        const double x = static_cast<int>(1000 * Position(hz)) / 1000.0;
        EXPECT_TRUE(TextAround(shot, background, {PlotPixel(x, 0).x(), static_cast<int>(kPlotTop) + 92}, 3)) << hz;
    }
    EXPECT_TRUE(TextAround(shot, background, {static_cast<int>(kPlotLeft) + 10, static_cast<int>(kPlotTop) + 10}, 3));
    EXPECT_TRUE(TextAround(shot, background,
                           {static_cast<int>(kPlotLeft + kPlotWidth) - 10, static_cast<int>(kPlotTop) + 10}, 3));
}

// The grid's lines and their importance: the 0 dB line alone at the top
// level, the decades and the 10 dB steps next, the rest last; every level
// line is labelled on both sides, every frequency line once. The analyzer's
// labels stand 14 pixels right of the plot.
TEST_F(TrennikEditorGui, TheGridRanksItsLinesAndLabelsThem) {
    ZUZToGrid* grid = graph_->GetGrid();
    ASSERT_NE(grid, nullptr);
    const std::vector<float> hz = {20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};
    ASSERT_EQ(grid->GetNLines(ZUZToGrid::kDirectionX), hz.size());
    ASSERT_EQ(grid->GetNLines(ZUZToGrid::kDirectionY), 13u);
    size_t k = 0, labels = 0;
    for (const auto& [key, line] : grid->GetLines(ZUZToGrid::kDirectionX)) {
        const bool decade = hz[k] == 100 || hz[k] == 1000 || hz[k] == 10000;
        EXPECT_EQ(line->GetLevel(), decade ? -1 : -2) << hz[k];
        // At least 37 pixels apart at the start: none is thinned out.
        EXPECT_TRUE(line->IsVisible()) << hz[k];
        EXPECT_NE(line->GetLabel(ZUZToGrid::TLine::kLabelStart), nullptr) << hz[k];
        EXPECT_EQ(line->GetLabel(ZUZToGrid::TLine::kLabelEnd), nullptr) << hz[k];
        labels += 1;
        ++k;
    }
    k = 0;
    for (const auto& [key, line] : grid->GetLines(ZUZToGrid::kDirectionY)) {
        const int dB = -30 + 5 * static_cast<int>(k);
        EXPECT_EQ(line->GetLevel(), dB == 0 ? 0 : dB % 10 == 0 ? -1 : -2) << dB;
        EXPECT_NEAR(line->GetValue(), (dB + 30) / 60.0, 1e-6) << dB;
        // 14 pixels apart at the start, over the 3-pixel minimum.
        EXPECT_TRUE(line->IsVisible()) << dB;
        for (const long end : {ZUZToGrid::TLine::kLabelStart, ZUZToGrid::TLine::kLabelEnd}) {
            ASSERT_NE(line->GetLabel(end), nullptr) << dB;
            // "+ 5" on the left reads " +5" on the right.
            std::string digits = line->GetLabel(end)->GetRawText();
            digits.erase(std::remove(digits.begin(), digits.end(), ' '), digits.end());
            EXPECT_EQ(digits, dB > 0 ? "+" + std::to_string(dB) : std::to_string(dB)) << dB;
            labels += 1;
        }
        ++k;
    }
    EXPECT_EQ(labels, 36u);
    for (long index = 0; index < 13; ++index) {
        ASSERT_NE(graph_->FindLabel(index), nullptr) << index;
        EXPECT_EQ(graph_->FindLabel(index)->GetOffset().x, 407 + 14) << index;
    }
    EXPECT_EQ(graph_->FindLabel(13), nullptr);
}

// The table under the graph: a column per band (on, frequency, gain or
// slope, Q), 442 x 53 at (80, 232). Its cells show the bands' values, a
// typed value and a drag reach the parameters, and a hovered column selects
// its band.
TEST_F(TrennikEditorGui, TheValueTableShowsTheBandsAndEditsThem) {
    auto* table = dynamic_cast<GEditMatrix*>(shell_.GetControl(47));
    ASSERT_NE(table, nullptr);
    const auto frame = table->GetFrame();
    EXPECT_EQ(std::tuple(frame.left, frame.top, frame.Width(), frame.Height()), std::tuple(80.f, 232.f, 442.f, 53.f));
    ASSERT_EQ(table->GetColumnCount(), 8);
    ASSERT_EQ(table->GetRowCount(), 3);
    const auto cell = [](int column, int row) {
        return QPoint(static_cast<int>(80 + (column + 0.5) * 442 / 8.0), static_cast<int>(232 + (row + 0.5) * 53 / 3.0));
    };
    // Peak 2 is the fourth column.
    constexpr int kPeak2Column = 3;
    Set(Basis::kPeak2On, 1.0f);
    Set(Basis::kPeak2Frequency, 1000.0f);
    ASSERT_TRUE(IdleUntil([&] { return table->GetValueDisplayText(20 + kPeak2Column).rfind("1000", 0) == 0; }));
    QImage background;
    const std::vector<uint8_t> png = editor_test::BundledPng("uv_fx_back_trennik_02");
    ASSERT_TRUE(background.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
    const QImage shot = Shot();
    for (int column = 0; column < 8; ++column)
        for (int row = 0; row < 3; ++row)
            EXPECT_TRUE(TextAround(shot, background, cell(column, row))) << column << ", " << row;

    TypeIntoCell(cell(kPeak2Column, 1), "6");
    EXPECT_NEAR(Value(Basis::kPeak2Gain), 6.0f, 0.05f);
    EXPECT_NE(table->GetValueDisplayText(36 + kPeak2Column).find("6.0"), std::string::npos);

    // Up by four pixels: four steps of the Q.
    CCTRLController* q = shell_.GetController(Basis::kPeak2Q);
    const long before = q->GetStep();
    const QPoint from = cell(kPeak2Column, 2);
    MoveTo(from, Qt::NoButton);
    QTest::mousePress(widget_, Qt::LeftButton, {}, from);
    for (int dy = 1; dy <= 4; ++dy) MoveTo(from - QPoint(0, dy), Qt::LeftButton);
    QTest::mouseRelease(widget_, Qt::LeftButton, {}, from - QPoint(0, 4));
    EXPECT_EQ(q->GetStep(), before + 4);

    // Hovering a column selects its band: the parameter holds the band's
    // index from 0, -1 for none.
    MoveTo(cell(5, 0), Qt::NoButton);
    EXPECT_EQ(Value(Basis::kBandSelect), 5.0f);
    shell_.UpdateControls();
    // The summed curve shows the typed gain.
    ASSERT_TRUE(IdleUntil([&] { return std::fabs(SumPeak().y - (6.0 + 30.0) / 60.0) < 0.02; }));
    guitest::saveScreenshot(widget_, kProgram, "trennik-value-table");

    // A band switched off dims its column and takes its typing away.
    Set(Basis::kPeak2On, 0.0f);
    EXPECT_EQ(table->FindCell(kPeak2Column, 1)->state, GEditMatrix::kCellDisabled);
    EXPECT_EQ(OpenCellEditor(cell(kPeak2Column, 1)), nullptr);
}

// The graph's vertical scroll (value 3: the value-space height at its top
// edge) starts where the plot's 168 pixels hold the unit height 5 pixels
// below the top; the scroll and zoom values are on the control.
TEST_F(TrennikEditorGui, TheScrollValueHoldsThePlotInPlace) {
    const GRP<ZUZCoordSystem> system = graph_->GetActiveCoordSystem();
    ASSERT_NE(system.Get(), nullptr);
    EXPECT_NEAR(system->YCoToPx(1.0), 5.0, 1e-3);
    EXPECT_NEAR(system->YCoToPx(0.0), 173.0, 1e-3);
    EXPECT_NEAR(system->YCoToPx(1.0 + 5.0 / 168), 0.0, 1e-3);
    for (const long id : {3L, 4L}) EXPECT_NE(graph_->GetValueObject(id).Get(), nullptr) << id;
}

// A zoom set on the graph control stays set and scales the plot and its
// grid together: value 4 runs 1 .. 100 over the control's range, value 3
// the top edge over the control's whole height. At about 2x, scrolled three
// quarters up, a level's height in the graph is (top - level) * 168 * zoom,
// and the level labels stand there.
TEST_F(TrennikEditorGui, TheZoomValueScalesThePlotAndItsGrid) {
    const GRP<ZUZCoordSystem> system = graph_->GetActiveCoordSystem();
    ASSERT_NE(system.Get(), nullptr);
    GControl& control = *graph_;
    const auto position = [&](long id, double fraction) {
        const long lo = control.GetMinValue(id), hi = control.GetMaxValue(id);
        return lo + std::lround(fraction * static_cast<double>(hi - lo));
    };
    const auto fractionOf = [&](long id) {
        const long lo = control.GetMinValue(id), hi = control.GetMaxValue(id);
        return static_cast<double>(control.GetValue(id) - lo) / static_cast<double>(hi - lo);
    };
    const long zoomed = position(4, 1.0 / 99.0);
    control.SetValue(zoomed, true, true, false, 4, 0);
    EXPECT_EQ(control.GetValue(4), zoomed) << "the zoom is not written back to 1x";
    const double zoom = 1 + 99 * fractionOf(4);
    ASSERT_NEAR(zoom, 2.0, 0.01);
    // The top edge still holds 1 + 5/168: the plot's top is 5 * zoom down.
    EXPECT_NEAR(system->YCoToPx(1.0), 5.0 * zoom, 1e-3);

    control.SetValue(position(3, 0.75), true, true, false, 3, 0);
    const double bottom = -5.0 / 168, top = 1 + 5.0 / 168;
    const double origin = bottom + fractionOf(3) * (top - bottom);
    ASSERT_GT(origin - 178 / (168 * zoom), bottom) << "the view stays inside the graph's range";
    EXPECT_NEAR(system->GetOrigin().y, origin, 1e-4);
    for (const double level : {0.0, 0.5, 0.75})
        EXPECT_NEAR(system->YCoToPx(level), (origin - level) * 168 * zoom, 1e-2) << level;

    QImage background;
    const std::vector<uint8_t> png = editor_test::BundledPng("uv_fx_back_trennik_02");
    ASSERT_TRUE(background.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
    shell_.EditorIdle();
    const QImage shot = Shot();
    guitest::saveScreenshot(widget_, kProgram, "trennik-zoomed");
    int shown = 0;
    for (int k = 0; k <= 12; ++k) {
        const double y = (origin - k / 12.0) * 168 * zoom;
        // Labels whose text would stand over the plot's edges are left out.
        if (y < 5 + 6 || y > 173 - 6) continue;
        const int atY = 44 + static_cast<int>(std::lround(y));
        EXPECT_TRUE(TextAround(shot, background, {static_cast<int>(kPlotLeft) - 20, atY})) << k;
        EXPECT_TRUE(TextAround(shot, background, {static_cast<int>(kPlotLeft + kPlotWidth) + 20, atY})) << k;
        ++shown;
    }
    EXPECT_GE(shown, 4);
}

TEST_F(TrennikEditorGui, TheGraphAnswersForItsCurvesOnly) {
    GraphVivuRU& graph = *graph_;
    const float xs[] = {0.0f, 0.5f, 1.0f}, ys[] = {0.2f, 0.8f, 0.2f};
    EXPECT_TRUE(graph.SetBandPoints(-2, 3, xs, ys)) << "the summed curve";
    EXPECT_TRUE(graph.SetBandPoints(-3, 3, xs, ys)) << "the analyzer curve";
    EXPECT_TRUE(graph.SetBandPoints(7, 3, xs, ys)) << "the last band";
    for (long id : {-1L, 8L, -4L}) EXPECT_FALSE(graph.SetBandPoints(id, 3, xs, ys)) << id;
    // No band is being worked on until the mouse picks one.
    Set(Basis::kBandSelect, -1.0f);
    EXPECT_EQ(graph.GetActionBandID(), -1);
    // Children: the summed curve 0 and the analyzer 1, band curves 2..9,
    // handles 10..17.
    EXPECT_EQ(graph_->GetBandLine(ZUZCtMultiBandEQ::kSumLine)->GetPoints().size(), 3u);
    EXPECT_EQ(graph_->GetBandLine(ZUZGraphChannelEQ::kAnalyzerLine)->GetPoints().size(), 3u);
    for (long band = 0; band < 8; ++band) {
        const GRP<ZUZShPoint_XY> handle = graph_->GetBandPoint(band);
        ASSERT_NE(handle.Get(), nullptr) << band;
        // Its own cursor, hot at (5, 3).
        EXPECT_NE(handle->GetImage(1).Get(), nullptr) << band;
        EXPECT_EQ(handle->GetImageOffset(1), GGeoPoint<float>(5, 3)) << band;
    }
}

TEST_F(TrennikEditorGui, LevelLabelsFollowTheAnalyzersTop) {
    Set(Basis::kAnalyzerOn, 1.0f);
    Set(Basis::kAnalyzerTop, -20.0f);
    shell_.EditorIdle();
    for (long k = 0; k < 13; ++k) {
        const auto* label = graph_->FindLabel(k);
        ASSERT_NE(label, nullptr) << k;
        char expected[16];
        std::snprintf(expected, sizeof expected, "%3ld", -20 - 60 + 5 * k);
        EXPECT_EQ(label->GetRawText(), expected) << k;
    }
    guitest::saveScreenshot(widget_, kProgram, "trennik-analyzer-labels");
}

TEST_F(TrennikEditorGui, AnAnalyzerWithoutDataIsRestartedOnceAfterFiftyTicks) {
    Set(Basis::kAnalyzerOn, 1.0f);
    // Nothing is processed, so no data arrives.
    for (int tick = 0; tick < 100 && shell_.GetAnalyzerIdleTicks() < 50; ++tick) shell_.IdleHook();
    ASSERT_EQ(shell_.GetAnalyzerIdleTicks(), 50);
    for (int tick = 0; tick < 20; ++tick) {
        shell_.IdleHook();
        EXPECT_EQ(shell_.GetAnalyzerIdleTicks(), 51) << tick;
    }
}

TEST_F(TrennikEditorGui, SnapshotsAreCachedUnderNumberedNamesAtTheAskedSize) {
    Set(Basis::kPeak1On, 1.0f);
    Set(Basis::kPeak1Gain, 12.0f);
    const long first = shell_.RenderSnapshot("trennik", 200, 80);
    ASSERT_GT(first, 0);
    const long second = shell_.RenderSnapshot("trennik", 442, 178);
    EXPECT_EQ(second, first + 1);
    for (const auto& [number, w, h] : {std::tuple{first, 200, 80}, std::tuple{second, 442, 178}}) {
        GRP<GImage> image;
        ASSERT_TRUE(GImage::FindCached("trennik_" + std::to_string(number), image)) << number;
        EXPECT_EQ(image->GetWidth(), w);
        EXPECT_EQ(image->GetHeight(), h);
        // A drawn picture, not a blank one.
        ASSERT_TRUE(image->HasPixelBuffer());
        const uint8_t* bytes = image->GetData();
        EXPECT_FALSE(std::all_of(bytes, bytes + image->GetBufferLength(), [&](uint8_t b) { return b == bytes[0]; }));
    }
}

// The details panel follows Show Details from the first showing: at the
// defaults (off) the editor opens 201 pixels high on its face, the panel
// hidden.
TEST_F(FourBandEditorGui, ItOpensWithTheDetailsAsTheControllerHoldsThem) {
    ASSERT_EQ(Value(Basis::kShowDetails), 0.0f);
    EXPECT_TRUE(StandsAt(kFourBandHidden, false));
    QImage face, panel;
    const std::vector<uint8_t> facePng = editor_test::BundledPng("uv_ruk5_back_quorvis");
    const std::vector<uint8_t> panelPng = editor_test::BundledPng("uv_ruk5_back_quorvis_02");
    ASSERT_TRUE(face.loadFromData(facePng.data(), static_cast<int>(facePng.size()), "PNG"));
    ASSERT_TRUE(panel.loadFromData(panelPng.data(), static_cast<int>(panelPng.size()), "PNG"));
    // Beside the graph, where no control lies, the face shows, not the panel.
    const QPoint beside(5, 100);
    ASSERT_NE(face.pixelColor(beside), panel.pixelColor(beside));
    EXPECT_EQ(Shot().pixelColor(beside), face.pixelColor(beside));
    guitest::saveScreenshot(widget_, kProgram, "four-band-opened");
}

// The four-band table, 300 x 36 at (25, 202) on the details panel: the
// frequency and gain of low shelf, the two middle peaks and high shelf; a
// gain typed into a cell reaches the band.
TEST_F(FourBandEditorGui, ItsValueTableTakesATypedGain) {
    auto* table = dynamic_cast<GEditMatrix*>(shell_.GetControl(47));
    ASSERT_NE(table, nullptr);
    const auto frame = table->GetFrame();
    EXPECT_EQ(std::tuple(frame.left, frame.top, frame.Width(), frame.Height()), std::tuple(25.f, 202.f, 300.f, 36.f));
    ASSERT_EQ(table->GetColumnCount(), 4);
    ASSERT_EQ(table->GetRowCount(), 2);
    // The table lies below the hidden editor's edge: the details open it.
    ClickShowDetails();
    ASSERT_TRUE(StandsAt(kFourBandShown, true));
    const auto cell = [](int column, int row) {
        return QPoint(static_cast<int>(25 + (column + 0.5) * 75), static_cast<int>(202 + (row + 0.5) * 18));
    };
    TypeIntoCell(cell(3, 1), "-4.5");
    EXPECT_NEAR(Value(Basis::kHighShelfGain), -4.5f, 0.05f);
    TypeIntoCell(cell(0, 0), "120");
    EXPECT_NEAR(Value(Basis::kLowShelfFrequency), 120.0f, 2.0f);
    ASSERT_TRUE(IdleUntil([&] { return table->GetValueDisplayText(20 + 16 + 3).find("-4.5") == 0; }));
    guitest::saveScreenshot(widget_, kProgram, "four-band-value-table");
}

// The compact graph's summed curve fills down to its flat end: a lifted
// low shelf tints the graph half-way between its plateau and 0 dB, and
// nothing half-way above the plateau.
TEST_F(FourBandEditorGui, ALiftedShelfFillsTheCompactGraphUnderItsCurve) {
    auto* graph = dynamic_cast<ZUZGraphChannelEQ_Corbella*>(shell_.GetControl(kGraphId));
    ASSERT_NE(graph, nullptr);
    const auto& points = graph->GetBandLine(ZUZGraphChannelEQ_Corbella::kSumLine)->GetPoints();
    // The graph's unit square over its 299 x 129 pixels at (25, 28).
    const auto pixel = [](double x, double y) {
        return QPoint(static_cast<int>(std::lround(25 + x * 299)), static_cast<int>(std::lround(28 + (1 - y) * 129)));
    };
    QImage flat;
    ASSERT_TRUE(IdleUntil([&] { return !points.empty() && (flat = Shot(), true); }));
    Set(Basis::kLowShelfGain, 12.0f);
    ASSERT_TRUE(IdleUntil([&] {
        return std::any_of(points.begin(), points.end(), [](auto& p) { return p.y > 0.6; });
    }));
    // The plateau's highest point inside the graph, and the flat high end.
    ZUZCoPointXY top{0, -1};
    for (const ZUZCoPointXY& p : points)
        if (p.x > 0.01 && p.x < 0.99 && p.y > top.y) top = p;
    const double zero = points.back().y;
    ASSERT_GT((top.y - zero) * 129, 20) << "the plateau stands clear of 0 dB";
    const QPoint under = pixel(top.x, (top.y + zero) / 2), above = pixel(top.x, (top.y + 1) / 2);
    EXPECT_TRUE(IdleUntil([&] { return Distance(Shot().pixelColor(under), flat.pixelColor(under)) > 60; }))
        << "no fill under the plateau";
    EXPECT_LE(Distance(Shot().pixelColor(above), flat.pixelColor(above)), 6) << "the fill reaches above the curve";
    guitest::saveScreenshot(widget_, kProgram, "four-band-shelf-filled");
}

// Clicks on Show Details open and close the panel; the editor, its host
// view and the window around it grow to 249 pixels and shrink back to 201.
TEST_F(FourBandEditorGui, ShowDetailsGrowsAndShrinksTheEditorAndItsWindow) {
    auto* graph = dynamic_cast<ZUZGraphChannelEQ_Corbella*>(shell_.GetControl(kGraphId));
    ASSERT_NE(graph, nullptr);
    // A lifted low shelf shows in the compact graph's summed curve.
    Set(Basis::kLowShelfGain, 12.0f);
    ASSERT_TRUE(IdleUntil([&] {
        const auto& points = graph->GetBandLine(ZUZGraphChannelEQ_Corbella::kSumLine)->GetPoints();
        return !points.empty() && std::any_of(points.begin(), points.end(), [](auto& p) { return p.y > 0.6; });
    }));
    // The curve is drawn over the face inside the graph's 299 x 129 area.
    QImage face;
    const std::vector<uint8_t> png = editor_test::BundledPng("uv_ruk5_back_quorvis");
    ASSERT_TRUE(face.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        shell_.EditorIdle();
        const QImage shot = Shot();
        int drawn = 0;
        for (int y = 28; y < 28 + 129; ++y)
            for (int x = 25; x < 25 + 299; ++x) {
                const QColor a = shot.pixelColor(x, y), b = face.pixelColor(x, y);
                drawn += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                                 std::abs(a.blue() - b.blue()) > 60 ? 1 : 0;
            }
        return drawn > 250;
    }, 3000));
    guitest::saveScreenshot(widget_, kProgram, "four-band-details-hidden");
    const struct {
        float showDetails;
        int height;
        bool panel;
    } steps[] = {{1.0f, kFourBandShown, true}, {0.0f, kFourBandHidden, false}, {1.0f, kFourBandShown, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.height);
        ClickShowDetails();
        EXPECT_EQ(Value(Basis::kShowDetails), step.showDetails);
        EXPECT_TRUE(StandsAt(step.height, step.panel));
    }
    guitest::saveScreenshot(widget_, kProgram, "four-band-details-shown");
    // Closed with the details hidden, the editor opens again as it was left.
    ClickShowDetails();
    ASSERT_TRUE(StandsAt(kFourBandHidden, false));
    shell_.CloseEditor();
    ASSERT_EQ(shell_.OpenEditor(view_, 0), CEditorShellBasis::kEditorOpened);
    EXPECT_TRUE(StandsAt(kFourBandHidden, false));
}

}  // namespace
