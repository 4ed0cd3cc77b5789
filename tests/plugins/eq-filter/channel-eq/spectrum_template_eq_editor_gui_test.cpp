// Kopira's editor on its generated artwork in a real host view drawn off
// screen: the learn and match buttons drive the learning controllers as a
// user clicks them, an audio file dropped on a learn button is analysed into
// its spectrum, and the layered spectrum view draws each channel's curves
// where its frequency and level mapping puts them, turns a drag in the
// plot into a modification band in the engine, drags its level scales,
// and shows a file analysis on the progress meter.

#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <sndfile.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "plugins/eq-filter/channel-eq/spectrum_snapshot.h"
#include "plugins/eq-filter/channel-eq/spectrum_template_eq_dsp.h"
#include "plugins/eq-filter/channel-eq/spectrum_template_eq_shell.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/plugin-framework/editor/editor_test_shell.h"
#include "tests/plugin-framework/test_host.h"
#include "toolkit/editors/graphs/fx_graph_spectrum_template.h"
#include "toolkit/editors/meters/level_meter_bar.h"
#include "toolkit/graph-layer/shapes/custom_curve.h"
#include "toolkit/graph-layer/values/vs_point.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/foundation/main.h"

namespace {

namespace appkit = platform::appkit;
namespace fs = std::filesystem;
using Shell = CSpectrumTemplateEQShell;
using Engine = CSpectrumTemplateEQDSP;
using View = GFXGraphSpectrumTemplate;
constexpr const char* kProgram = "plugins_eq_channel_gui_tests";

// The view lies at (88, 19), 393 x 206; its plot 25 pixels in from either
// side and 6 from the top and bottom: 343 x 194.
constexpr double kPlotLeft = 88 + 25, kPlotTop = 19 + 6, kPlotWidth = 343, kPlotHeight = 194;
constexpr QColor kTemplateColour(237, 33, 48), kFilterColour(236, 227, 144);

// The editor pixel of a display position (0..1 across the plot) at a
// height of 0..1 of the plot from its bottom.
QPoint PlotPixel(double position, double height) {
    return QPoint(static_cast<int>(std::lround(kPlotLeft + position * kPlotWidth)),
                  static_cast<int>(std::lround(kPlotTop + (1.0 - height) * kPlotHeight)));
}

int ColourDistance(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Whether a curve of the colour passes within two pixels of the point:
// some pixel there has moved at least halfway from what was drawn before
// toward the colour (curves are anti-aliased, and dimmed in a window that
// is not active).
bool DrawnNear(const QImage& now, const QImage& before, QPoint at, QColor colour) {
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            const int was = ColourDistance(before.pixelColor(p), colour);
            if (was > 60 && 2 * ColourDistance(now.pixelColor(p), colour) < was) return true;
        }
    return false;
}

class KopiraEditorGui : public guitest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(editor_test::StartToolkitWithProgramFonts(home_, fonts_));
        shell_.SetSampleRate(44100.0f);
        shell_.SetHost(&host_);
        ASSERT_TRUE(shell_.SelectConfiguration(shell_.FindConfiguration(2, 2)));
        ASSERT_EQ(shell_.Init(), 0);
        window_ = std::make_unique<appkit::Window>(appkit::Size{590, 320}, appkit::WindowStyle::titled);
        view_ = window_->contentView().addSubview(
            std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {10, 10}}));
        window_->orderFront();
        ASSERT_EQ(shell_.OpenEditor(view_, 0), CEditorShellBasis::kEditorOpened);
        widget_ = appkit::widgetOf(*view_);
        ASSERT_NE(widget_, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return widget_->width() == 567 && widget_->height() == 302; }, 3000));
        const std::vector<uint8_t> png = editor_test::BundledPng("uv_fx_back_kopira");
        ASSERT_TRUE(background_.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
        ASSERT_TRUE(QTest::qWaitFor([&] {
            shell_.EditorIdle();
            return Shot().pixelColor(5, 290) == background_.pixelColor(5, 290);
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
    void Press(QPoint at) { QTest::mousePress(widget_, Qt::LeftButton, {}, at); }
    void MoveTo(QPoint at, Qt::KeyboardModifiers keys = {}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), widget_->mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::LeftButton, keys);
        QApplication::sendEvent(widget_, &move);
    }
    void Release(QPoint at) { QTest::mouseRelease(widget_, Qt::LeftButton, {}, at); }
    // Lets the editor's pulse run until the condition holds.
    bool IdleUntil(const std::function<bool()>& condition) {
        return QTest::qWaitFor([&] {
            shell_.EditorIdle();
            return condition();
        }, 3000);
    }
    View& TheView() { return *shell_.GetView(); }
    const std::vector<GAGXYNormer::NmPoint>& CurvePoints(long layer, long channel) {
        auto* curve = static_cast<GAGAsCustom*>(TheView().GetLayer(layer)->GetShape(channel + 1));
        return curve->GetCurvePoints();
    }
    // Both spectra flat at the level, one channel each: the filter is flat
    // at 0 dB once Match is on.
    void LearnFlatSpectra(float db) {
        Engine& e = *shell_.GetEngine();
        std::vector<float> flat(e.LevelPoints(), db);
        const float* rows[2] = {flat.data(), flat.data()};
        ASSERT_GT(e.SetSpectrum(Engine::kCurrent, 2, e.LevelPoints(), e.LevelFrequencies(), rows), 0);
        ASSERT_GT(e.SetSpectrum(Engine::kTemplate, 2, e.LevelPoints(), e.LevelFrequencies(), rows), 0);
        e.Update();
    }
    void SetParameter(long index, float value) {
        shell_.SetParameter(index, value);
        shell_.UpdateControls();
    }

    fs::path home_ = fs::temp_directory_path() / ("kopira-editor-gui-" + std::to_string(::getpid()));
    CTestHost host_;
    Shell shell_;
    std::unique_ptr<appkit::Window> window_;
    appkit::ToolkitHostView* view_ = nullptr;
    QWidget* widget_ = nullptr;
    QImage background_;
    GStartupFonts fonts_;
};

// The buttons are 46 x 18: learn template at (200, 254), learn current at
// (283, 254), match at (332, 254).
TEST_F(KopiraEditorGui, LearnAndMatchButtonsDriveTheLearning) {
    guitest::saveScreenshot(widget_, kProgram, "kopira-defaults");
    Click(200 + 23, 254 + 9);
    EXPECT_EQ(Value(Shell::kTemplateLearn), 1.0f);
    EXPECT_EQ(Value(Shell::kAction), 1.0f);
    EXPECT_EQ(shell_.GetLevelGridMode(), Shell::kViewTemplate);
    Click(283 + 23, 254 + 9);
    EXPECT_EQ(Value(Shell::kCurrentLearn), 1.0f);
    EXPECT_EQ(Value(Shell::kTemplateLearn), 0.0f) << "one learn button at a time";
    EXPECT_EQ(Value(Shell::kAction), 2.0f);
    Click(332 + 23, 254 + 9);
    EXPECT_EQ(Value(Shell::kMatch), 1.0f);
    EXPECT_EQ(Value(Shell::kAction), 0.0f) << "Match ends the learning";
    EXPECT_EQ(Value(Shell::kCurrentLearn), 0.0f);
    guitest::saveScreenshot(widget_, kProgram, "kopira-matching");
}

TEST_F(KopiraEditorGui, TheViewDrawsTheMatchingFilter) {
    Engine& e = *shell_.GetEngine();
    // The template is 12 dB brighter above 1 kHz than the material.
    std::vector<float> material(e.LevelPoints(), -30.0f), templ(e.LevelPoints());
    for (long i = 0; i < e.LevelPoints(); ++i) templ[i] = e.LevelFrequencies()[i] > 1000.0f ? -18.0f : -30.0f;
    const float* m[1] = {material.data()};
    const float* t[1] = {templ.data()};
    ASSERT_GT(e.SetSpectrum(Engine::kCurrent, 1, e.LevelPoints(), e.LevelFrequencies(), m), 0);
    ASSERT_GT(e.SetSpectrum(Engine::kTemplate, 1, e.LevelPoints(), e.LevelFrequencies(), t), 0);
    e.Update();
    const QImage before = Shot();
    Click(332 + 23, 254 + 9);
    ASSERT_EQ(Value(Shell::kMatch), 1.0f);
    EXPECT_EQ(shell_.GetLevelGridMode(), Shell::kViewFilter);
    EXPECT_TRUE(TheView().IsLayerShown(View::kFilterLayer));
    EXPECT_FALSE(TheView().IsLayerShown(View::kTemplateLayer));
    // Sample i of the engine's display curve lies at i / count across the
    // plot, its gain in dB over the view's 60 dB about the middle.
    const long count = e.DisplayPoints();
    std::vector<float> filter(count);
    auto nearest = [&](float hz) {
        long best = 0;
        for (long i = 0; i < count; ++i)
            if (std::fabs(std::log(e.DisplayFrequencies()[i] / hz)) <
                std::fabs(std::log(e.DisplayFrequencies()[best] / hz)))
                best = i;
        return best;
    };
    const long bass = nearest(100.0f), treble = nearest(8000.0f);
    ASSERT_TRUE(IdleUntil([&] {
        return static_cast<long>(CurvePoints(View::kFilterLayer, 0).size()) == count &&
               CurvePoints(View::kFilterLayer, 0)[treble].y > 0.05;
    }));
    ASSERT_EQ(e.GetCurve(Engine::kFilterCurve, -1, filter.data(), count), count);
    // With the average level removed the bass lies below the middle and
    // the treble above it, 12 dB apart.
    EXPECT_LT(filter[bass], 0.0f);
    EXPECT_GT(filter[treble], 0.0f);
    EXPECT_NEAR(filter[treble] - filter[bass], 12.0f, 0.5f);
    const auto& points = CurvePoints(View::kFilterLayer, 0);
    for (long i : {bass, treble}) {
        EXPECT_NEAR(points[i].x, static_cast<double>(i) / count, 1e-6);
        EXPECT_NEAR(points[i].y, filter[i] / 60.0, 1e-4);
    }
    // And it is drawn there, and not mirrored about the middle.
    const double trebleHeight = 0.5 + filter[treble] / 60.0, bassHeight = 0.5 + filter[bass] / 60.0;
    const double treblePos = static_cast<double>(treble) / count, bassPos = static_cast<double>(bass) / count;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return DrawnNear(Shot(), before, PlotPixel(treblePos, trebleHeight), kFilterColour);
    }, 3000));
    const QImage now = Shot();
    EXPECT_TRUE(DrawnNear(now, before, PlotPixel(bassPos, bassHeight), kFilterColour));
    EXPECT_FALSE(DrawnNear(now, before, PlotPixel(treblePos, 1.0 - trebleHeight), kFilterColour));
    guitest::saveScreenshot(widget_, kProgram, "kopira-filter");
}

// Each channel of the template in its own curve at its own level, and only
// the selected one when a channel is chosen.
TEST_F(KopiraEditorGui, TheTemplateViewDrawsEachChannelAtItsLevel) {
    Engine& e = *shell_.GetEngine();
    std::vector<float> left(e.LevelPoints(), -30.0f), right(e.LevelPoints(), -12.0f);
    const float* rows[2] = {left.data(), right.data()};
    ASSERT_GT(e.SetSpectrum(Engine::kTemplate, 2, e.LevelPoints(), e.LevelFrequencies(), rows), 0);
    e.Update();
    const QImage before = Shot();
    SetParameter(Shell::kViewChannels, 1.0f);
    SetParameter(Shell::kView, 1.0f);
    ASSERT_TRUE(TheView().IsLayerShown(View::kTemplateLayer));
    ASSERT_FALSE(TheView().IsLayerShown(View::kFilterLayer));
    // Levels run from the top of the scale (0 dB) down over 60 dB.
    const double leftHeight = (-30.0 + 60.0) / 60.0, rightHeight = (-12.0 + 60.0) / 60.0;
    ASSERT_TRUE(IdleUntil([&] {
        return !CurvePoints(View::kTemplateLayer, 1).empty() && !CurvePoints(View::kTemplateLayer, 0).empty();
    }));
    for (const auto& p : CurvePoints(View::kTemplateLayer, 0)) ASSERT_NEAR(p.y, leftHeight, 0.01) << p.x;
    for (const auto& p : CurvePoints(View::kTemplateLayer, 1)) ASSERT_NEAR(p.y, rightHeight, 0.01) << p.x;
    for (double position : {0.2, 0.5, 0.8}) {
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return DrawnNear(Shot(), before, PlotPixel(position, rightHeight), kTemplateColour);
        }, 3000)) << position;
        EXPECT_TRUE(DrawnNear(Shot(), before, PlotPixel(position, leftHeight), kTemplateColour)) << position;
    }
    guitest::saveScreenshot(widget_, kProgram, "kopira-template-channels");
    // The L button (23, 155) selects the left channel: the right one goes.
    Click(23 + 10, 155 + 8);
    ASSERT_EQ(Value(Shell::kSelectChannel), 0.0f);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return !DrawnNear(Shot(), before, PlotPixel(0.5, rightHeight), kTemplateColour);
    }, 3000));
    EXPECT_TRUE(DrawnNear(Shot(), before, PlotPixel(0.5, leftHeight), kTemplateColour));
    guitest::saveScreenshot(widget_, kProgram, "kopira-template-left");

    // Without the filter a press in the plot only raises Mouse Button.
    const long relX = TheView().GetValue(View::kMouseRelX);
    Press(PlotPixel(0.7, 0.5));
    EXPECT_EQ(Value(Shell::kMouseButton), 1.0f);
    EXPECT_EQ(TheView().GetValue(View::kMouseRelX), relX);
    EXPECT_EQ(Value(Shell::kModifyAction), 0.0f);
    Release(PlotPixel(0.7, 0.5));
    EXPECT_EQ(Value(Shell::kMouseButton), 0.0f);
    // And the left scale drags Analyzer Top: half the plot's height up from
    // 0 dB (step 4 of 12 from +20 dB) lowers it by 6 steps of 5 dB, and the
    // template rises by as much.
    const QPoint scale(88 + 12, 19 + 150);
    Press(scale);
    MoveTo(scale - QPoint(0, 97));
    Release(scale - QPoint(0, 97));
    ASSERT_EQ(Value(Shell::kAnalyzerTop), -30.0f);
    ASSERT_TRUE(IdleUntil([&] {
        return !CurvePoints(View::kTemplateLayer, 0).empty() &&
               std::fabs(CurvePoints(View::kTemplateLayer, 0).front().y - (-30.0 + 30.0 + 60.0) / 60.0) < 0.01;
    }));
    guitest::saveScreenshot(widget_, kProgram, "kopira-template-top");
}

// A press far from the flat filter curve (the broadest band) at 1 kHz,
// dragged up a quarter of the plot: the engine keeps a band there whose
// gain is the drag's share of the gain range.
TEST_F(KopiraEditorGui, AStrokeInThePlotBecomesTheEnginesModification) {
    LearnFlatSpectra(-30.0f);
    Click(332 + 23, 254 + 9);
    ASSERT_EQ(shell_.GetLevelGridMode(), Shell::kViewFilter);
    ASSERT_TRUE(IdleUntil([&] { return CurvePoints(View::kFilterLayer, 0).size() > 100; }));
    Engine& e = *shell_.GetEngine();
    const double position = e.FrequencyToPosition(1000.0f);
    const QPoint press = PlotPixel(position, 0.5 - 0.4);
    const int rise = 48;
    Press(press);
    EXPECT_EQ(Value(Shell::kMouseButton), 1.0f);
    EXPECT_EQ(Value(Shell::kModifyAction), Engine::kModifyStart);
    EXPECT_TRUE(TheView().IsLayerShown(View::kModifyLayer));
    for (int dy = 8; dy <= rise; dy += 8) MoveTo(press - QPoint(0, dy));
    // Mouse RelY Gain: the middle of its 2000 steps plus the share of the
    // plot's height; the gain is half the 60 dB range times it.
    const long step = 1000 + static_cast<long>(rise / kPlotHeight * 2000);
    const double relY = -1.0 + 2.0 * step / 2000.0, gain = 0.5 * 60.0 * relY;
    EXPECT_NEAR(Value(Shell::kModifyGain), gain, 0.051);
    EXPECT_NEAR(Value(Shell::kModifyQ), 0.3f, 0.02f) << "far from the curve: the broadest band";
    const double relX = std::trunc((press.x() - kPlotLeft) / kPlotWidth * 1000) / 1000;
    const double hz = e.PositionToFrequency(static_cast<float>(relX));
    EXPECT_NEAR(Value(Shell::kModifyFrequency), hz, hz * 0.01);
    shell_.EditorIdle();
    QTest::qWait(60);
    shell_.EditorIdle();
    guitest::saveScreenshot(widget_, kProgram, "kopira-stroke");
    Release(press - QPoint(0, rise));
    EXPECT_EQ(Value(Shell::kMouseButton), 0.0f);
    EXPECT_EQ(Value(Shell::kModifyAction), Engine::kModifyStop);
    for (long index : {Shell::kModifyGain, Shell::kModifyQ, Shell::kModifyGainOffset})
        EXPECT_EQ(Value(index), 0.0f) << index;
    EXPECT_FALSE(TheView().IsLayerShown(View::kModifyLayer));
    ASSERT_TRUE(e.ModifyPresent());
    // A bilinear peak designed on its centre is its gain there.
    const float* curve = e.ModifyCurve(0);
    const long peak = std::max_element(curve, curve + e.LevelPoints()) - curve;
    EXPECT_NEAR(curve[peak], gain, 0.2);
    EXPECT_NEAR(e.LevelFrequencies()[peak], hz, hz * 0.03);
    // The filter shows it: raised at the band, flat far from it.
    ASSERT_TRUE(IdleUntil([&] { return e.ModifyInUse() && Value(Shell::kUseModify) == 1.0f; }));
    guitest::saveScreenshot(widget_, kProgram, "kopira-stroke-kept");
    // Option-click in the plot switches the kept modification off.
    QTest::mouseClick(widget_, Qt::LeftButton, Qt::AltModifier, PlotPixel(0.5, 0.5));
    EXPECT_EQ(Value(Shell::kUseModify), 0.0f);
    EXPECT_FALSE(e.ModifyInUse());
}

// Shift turns the drag to the band's width (Mouse RelY Q, twice as fast
// and downward-growing for a boost), each switch continuing from where the
// value stands; Option snaps the gain back to 0 dB.
TEST_F(KopiraEditorGui, ShiftDragsTheWidthAndOptionResetsTheGain) {
    LearnFlatSpectra(-30.0f);
    Click(332 + 23, 254 + 9);
    ASSERT_TRUE(IdleUntil([&] { return CurvePoints(View::kFilterLayer, 0).size() > 100; }));
    const QPoint press = PlotPixel(shell_.GetEngine()->FrequencyToPosition(1000.0f), 0.5);
    auto step = [&](long slot) { return TheView().GetValue(slot); };
    auto share = [](int pixels, double factor) { return static_cast<long>(factor * pixels / kPlotHeight * 2000); };
    Press(press);
    MoveTo(press - QPoint(0, 24));
    const long gain = 1000 + share(24, 1.0);
    ASSERT_EQ(step(View::kMouseRelYGain), gain);
    ASSERT_GT(Value(Shell::kModifyGain), 0.0f) << "a boost";
    MoveTo(press - QPoint(0, 24), Qt::ShiftModifier);
    EXPECT_EQ(step(View::kMouseRelYQ), 1000) << "pressing Shift moves nothing";
    MoveTo(press - QPoint(0, 48), Qt::ShiftModifier);
    EXPECT_EQ(step(View::kMouseRelYQ), 1000 - share(24, 2.0));
    EXPECT_EQ(step(View::kMouseRelYGain), gain);
    MoveTo(press - QPoint(0, 48));
    EXPECT_EQ(step(View::kMouseRelYGain), gain) << "releasing Shift moves nothing";
    MoveTo(press - QPoint(0, 58));
    EXPECT_EQ(step(View::kMouseRelYGain), gain + share(10, 1.0));
    // The editor's pulse refreshes the curves at most every 50 ms.
    QTest::qWait(60);
    shell_.EditorIdle();
    guitest::saveScreenshot(widget_, kProgram, "kopira-stroke-width");
    MoveTo(press - QPoint(0, 70), Qt::AltModifier);
    EXPECT_EQ(step(View::kMouseRelYGain), 1000);
    EXPECT_EQ(Value(Shell::kModifyGain), 0.0f);
    Release(press - QPoint(0, 70));

    // A cut turns the width the other way for the same movement.
    Press(press);
    MoveTo(press + QPoint(0, 24));
    ASSERT_LT(Value(Shell::kModifyGain), 0.0f) << "a cut";
    MoveTo(press + QPoint(0, 24), Qt::ShiftModifier);
    MoveTo(press, Qt::ShiftModifier);
    EXPECT_EQ(step(View::kMouseRelYQ), 1000 + share(24, 2.0));
    Release(press);
}

// With Fade Extremes on, the filter view shades the plot outside the fade
// range; dragging the left curtain's edge moves Fade Extremes LF.
TEST_F(KopiraEditorGui, TheCurtainEdgeDragsTheFadeFrequency) {
    LearnFlatSpectra(-30.0f);
    Click(332 + 23, 254 + 9);
    ASSERT_EQ(shell_.GetLevelGridMode(), Shell::kViewFilter);
    EXPECT_FALSE(TheView().IsLayerShown(View::kCurtainLayer));
    SetParameter(Shell::kFadeExtremes, 1.0f);
    ASSERT_TRUE(TheView().IsLayerShown(View::kCurtainLayer));
    Engine& e = *shell_.GetEngine();
    // The edge stands at the fade frequency's display position: point i
    // of the display's count lies at i / count, the points evenly spaced
    // in the logarithm of their frequencies.
    const long count = e.DisplayPoints();
    const double low = e.DisplayFrequencies()[0];
    const double decades = std::log10(e.DisplayFrequencies()[count - 1] / low) * count / (count - 1);
    auto positionOf = [&](double hz) { return std::log10(hz / low) / decades; };
    auto edge = [&] {
        auto* top = TheView().GetLayer(View::kCurtainLayer)->GetShapeByName("Curtain_VsPointLeftCurtainTop");
        return static_cast<GAGVsPoint*>(top)->GetValueXY().x;
    };
    const double start = positionOf(Value(Shell::kFadeLow));
    EXPECT_NEAR(edge(), start, 0.003);
    shell_.EditorIdle();
    guitest::saveScreenshot(widget_, kProgram, "kopira-curtains");
    const QPoint grab = PlotPixel(start, 0.5);
    Press(grab);
    MoveTo(grab + QPoint(20, 0));
    MoveTo(grab + QPoint(40, 0));
    Release(grab + QPoint(40, 0));
    const double moved = start + 40.0 / kPlotWidth;
    const double hz = low * std::pow(10.0, moved * decades);
    EXPECT_NEAR(Value(Shell::kFadeLow), hz, hz * 0.03);
    EXPECT_NEAR(edge(), moved, 0.005);
    guitest::saveScreenshot(widget_, kProgram, "kopira-curtain-dragged");
}

// The left scale drags Modify Gain Offset while the filter shows; with the
// analyzer on, the right scale drags Analyzer Top and its labels.
TEST_F(KopiraEditorGui, TheScalesDragTheirLevels) {
    LearnFlatSpectra(-30.0f);
    Click(332 + 23, 254 + 9);
    ASSERT_EQ(shell_.GetLevelGridMode(), Shell::kViewFilter);
    ASSERT_TRUE(IdleUntil([&] { return CurvePoints(View::kFilterLayer, 0).size() > 100; }));
    const QPoint leftScale(88 + 12, 19 + 103);
    Press(leftScale);
    const int rise = 24;
    MoveTo(leftScale - QPoint(0, rise));
    // 600 steps over -30..30 dB from the middle.
    const long offsetStep = 300 + static_cast<long>(600.0 * rise / kPlotHeight);
    EXPECT_NEAR(Value(Shell::kModifyGainOffset), -30.0 + 60.0 * offsetStep / 600.0, 0.051);
    Release(leftScale - QPoint(0, rise));
    EXPECT_EQ(Value(Shell::kModifyGainOffset), 0.0f) << "the release keeps the offset as a modification";
    EXPECT_TRUE(shell_.GetEngine()->ModifyPresent());

    Click(30 + 10, 27 + 8);
    ASSERT_EQ(Value(Shell::kAnalyzer), 1.0f);
    EXPECT_TRUE(TheView().IsLayerShown(View::kAnalyzerLayer));
    const QImage before = Shot();
    const QPoint rightScale(88 + 393 - 12, 19 + 150);
    // Analyzer Top starts at 0 dB, step 4 of 12 from +20 dB in 5 dB steps;
    // half the plot's height upward adds half the steps.
    Press(rightScale);
    MoveTo(rightScale - QPoint(0, 97));
    Release(rightScale - QPoint(0, 97));
    EXPECT_EQ(Value(Shell::kAnalyzerTop), 20.0f - 5.0f * (4 + 6));
    EXPECT_FLOAT_EQ(shell_.GetTopLevel(), -30.0f);
    // The right labels are re-drawn for the new top.
    const QImage after = Shot();
    int changed = 0;
    for (int y = 19; y < 19 + 206; ++y)
        for (int x = 88 + 368; x < 88 + 393; ++x) changed += after.pixel(x, y) != before.pixel(x, y);
    EXPECT_GT(changed, 20);
    guitest::saveScreenshot(widget_, kProgram, "kopira-dual-scale");
}

// A drag from another program over the host view; answers whether the
// view accepted it.
template <typename Event>
bool SendDrag(QWidget* host, const QMimeData& mime, QPoint at) {
    Event event(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(host, &event);
    return event.isAccepted();
}

TEST_F(KopiraEditorGui, AnAudioFileDroppedOnALearnButtonBecomesItsSpectrum) {
    fs::create_directories(home_);
    const fs::path file = home_ / "dropped tone.wav";
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    ASSERT_NE(out, nullptr);
    // Four seconds: more than one analysis step of 16 x 8192 frames.
    std::vector<float> tone(4 * 44100);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * static_cast<float>(std::sin(2 * M_PI * 1000.0 * i / 44100.0));
    sf_writef_float(out, tone.data(), static_cast<sf_count_t>(tone.size()));
    sf_close(out);

    const QImage before = Shot();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
    const QPoint current(283 + 23, 254 + 9);
    EXPECT_TRUE(SendDrag<QDragEnterEvent>(widget_, mime, current));
    EXPECT_TRUE(SendDrag<QDragMoveEvent>(widget_, mime, current + QPoint(2, 1)));
    EXPECT_TRUE(SendDrag<QDropEvent>(widget_, mime, current + QPoint(2, 1)));
    ASSERT_TRUE(shell_.GetEngine()->FileAnalysisRunning());
    EXPECT_EQ(Value(Shell::kView), 2.0f);
    EXPECT_EQ(shell_.GetStatusText(), "Analyzing 'dropped tone.wav' ...");
    // The status line (138, 179, 293 x 12) shows the text.
    auto statusPixels = [&] {
        const QImage now = Shot();
        int count = 0;
        for (int y = 179; y < 191; ++y)
            for (int x = 138; x < 431; ++x) count += now.pixel(x, y) != before.pixel(x, y);
        return count;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] {
        shell_.EditorIdle();
        return statusPixels() > 40;
    }, 3000));
    guitest::saveScreenshot(widget_, kProgram, "kopira-analysing");
    // After one step the meter (138, 199) shows the share of the file read
    // in the current material's level.
    GLevelMeterBar* meter = shell_.GetProgressMeter();
    ASSERT_NE(meter, nullptr);
    EXPECT_FALSE(meter->IsShown());
    shell_.Idle();
    shell_.ApplyIdleResults();
    ASSERT_TRUE(shell_.GetEngine()->FileAnalysisRunning());
    ASSERT_TRUE(IdleUntil([&] { return meter->IsShown(); }));
    EXPECT_NEAR(meter->GetLevelValue(3), 16.0 * 8192.0 / tone.size(), 1e-3);
    EXPECT_TRUE(meter->GetShowHold(3));
    EXPECT_FALSE(meter->GetShowHold(0)) << "no template analysis runs";
    guitest::saveScreenshot(widget_, kProgram, "kopira-progress");
    for (int i = 0; i < 100 && (shell_.GetEngine()->FileAnalysisRunning() || shell_.IsBusy()); ++i) {
        shell_.Idle();
        shell_.ApplyIdleResults();
    }
    ASSERT_FALSE(shell_.IsBusy());
    EXPECT_TRUE(IdleUntil([&] { return !meter->IsShown(); }));
    // The current-material curve peaks at the tone.
    Engine& e = *shell_.GetEngine();
    std::unique_ptr<CSpectrumSnapshot> s(e.CopySpectrum(Engine::kCurrent, true));
    ASSERT_NE(s, nullptr);
    long peak = 1;
    for (long i = 1; i < s->Points(); ++i)
        if (s->Levels(0)[i] > s->Levels(0)[peak]) peak = i;
    EXPECT_NEAR(s->Frequencies()[peak], 1000.0f, 30.0f);
    // The view draws it in the current material's view: one curve (the
    // channels combined), its highest point at the tone.
    ASSERT_TRUE(IdleUntil([&] { return CurvePoints(View::kCurrentLayer, 0).size() > 100; }));
    EXPECT_TRUE(TheView().IsLayerShown(View::kCurrentLayer));
    const auto& points = CurvePoints(View::kCurrentLayer, 0);
    const auto top = std::max_element(points.begin(), points.end(), [](auto a, auto b) { return a.y < b.y; });
    EXPECT_NEAR(e.PositionToFrequency(static_cast<float>(top->x)), 1000.0f, 60.0f);
    guitest::saveScreenshot(widget_, kProgram, "kopira-dropped-current");

    // Something that is no file is not taken.
    QMimeData text;
    text.setText("not a file");
    EXPECT_FALSE(SendDrag<QDropEvent>(widget_, text, current));
}

}  // namespace
