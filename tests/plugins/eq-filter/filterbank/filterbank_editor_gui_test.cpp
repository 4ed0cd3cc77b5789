// Zellvana's editor on the filterbank's artwork, in a real host view drawn
// off screen and driven with Qt's mouse events: where its controls lie,
// the band sliders bound again after a band-count change or a setting
// read, a slider and a band thumb dragged to their parameters, the zone
// that puts a boost back to 0 dB, the waveform buttons (also a little left
// of their picture) and the family's curve view drawn where the band
// centres fall.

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
#include "toolkit/editors/widgets/zell_curve_view.h"
#include "toolkit/editors/widgets/zell_multi_slider.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/foundation/main.h"
#include "toolkit/views/controls/button.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/core/root_view.h"

namespace {

namespace appkit = platform::appkit;
namespace fs = std::filesystem;
using P = CZellFilterbankDSP;
using S = CZellFilterbankShell;
constexpr const char* kProgram = "plugins_eq_filterbank_gui_tests";

class FilterbankEditorGui : public guitest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(editor_test::StartToolkitWithProgramFonts(home_, fonts_));
        shell_.SetSampleRate(44100.0f);
        shell_.SetHost(&host_);
        ASSERT_TRUE(shell_.SelectConfiguration(shell_.FindConfiguration(2, 2)));
        ASSERT_EQ(shell_.Init(), 0);
        window_ = std::make_unique<appkit::Window>(appkit::Size{489, 299}, appkit::WindowStyle::titled);
        view_ = window_->contentView().addSubview(
            std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {10, 10}}));
        window_->orderFront();
        ASSERT_EQ(shell_.OpenEditor(view_, 0), CEditorShellBasis::kEditorOpened);
        widget_ = appkit::widgetOf(*view_);
        ASSERT_NE(widget_, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return widget_->width() == 469 && widget_->height() == 279; }, 3000));
        // The generated background shows where no control lies, once drawn.
        const std::vector<uint8_t> png = editor_test::BundledPng("zell_back_fb");
        ASSERT_TRUE(background_.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
        ASSERT_TRUE(QTest::qWaitFor([&] {
            shell_.EditorIdle();
            return Shot().pixelColor(5, 270) == background_.pixelColor(5, 270);
        }, 3000));
        ASSERT_TRUE(Idle([&] { return !shell_.IsEditorLayoutStale(); }));
    }
    void TearDown() override {
        shell_.CloseEditor();
        shell_.CloseEditor();
        window_.reset();
        GFont::ShutdownFonts();
        GMain::Instance()->Stop();
        fs::remove_all(home_);
    }

    QImage Shot() { return widget_->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // Runs the editor's idle step until the condition holds.
    template <typename Condition>
    bool Idle(Condition condition) {
        return QTest::qWaitFor([&] {
            shell_.EditorIdle();
            return condition();
        }, 3000);
    }
    CCTRLController& Controller(long index) { return *shell_.GetController(index); }
    GZELLMultiSlider& BandSlider(long id) { return *dynamic_cast<GZELLMultiSlider*>(shell_.GetControl(id)); }
    void Move(QPoint to, Qt::MouseButtons buttons) {
        QMouseEvent move(QEvent::MouseMove, QPointF(to), widget_->mapToGlobal(QPointF(to)), Qt::NoButton, buttons, {});
        QApplication::sendEvent(widget_, &move);
    }
    void DragTo(QPoint from, QPoint to) {
        QTest::mousePress(widget_, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 8; ++step) Move(from + (to - from) * step / 8, Qt::LeftButton);
        QTest::mouseRelease(widget_, Qt::LeftButton, {}, to);
    }
    // Each of the slider's bands is bound to the next level from `first`.
    void ExpectBandsBound(long id, long first, long count) {
        GZELLMultiSlider& slider = BandSlider(id);
        ASSERT_EQ(static_cast<long>(slider.GetBands().size()), count) << id;
        ASSERT_EQ(slider.GetValueCount(), count) << id;
        for (long i = 0; i < count; ++i) {
            EXPECT_EQ(slider.GetValueParamId(i), first + i) << id << " band " << i;
            EXPECT_EQ(slider.GetValue(i), Controller(first + i).GetStep()) << id << " band " << i;
        }
    }

    fs::path home_ = fs::temp_directory_path() / ("zell-editor-gui-" + std::to_string(::getpid()));
    CTestHost host_;
    CZellFilterbankShell shell_;
    std::unique_ptr<appkit::Window> window_;
    appkit::ToolkitHostView* view_ = nullptr;
    QWidget* widget_ = nullptr;
    QImage background_;
    GStartupFonts fonts_;
};

TEST_F(FilterbankEditorGui, TheControlsLieWhereTheLayoutPutsThemAndTheBandsInUseAreBound) {
    struct Place {
        long id;
        float x, y, w, h;
    };
    const Place places[] = {
        {S::kRangeSlider, 100, 22, 229, 22},     {S::kLowFrequencyText, 113, 46, 55, 12},
        {S::kFormantKnob, 49, 56, 50, 50},       {S::kResonanceKnob, 53, 141, 42, 42},
        {S::kBoostAKnob, 322, 63, 42, 42},       {S::kStereoKnob, 407, 194, 42, 42},
        {S::kLfoToFormantSlider, 68, 244, 80, 16}, {S::kOutputSlider, 422, 46, 16, 106},
        {S::kCrossfadeArc, 370, 56, 45, 143},    {S::kStereoModeMenu, 406, 167, 44, 12},
        {S::kBandSliderA, 108, 60, 208, 68},     {S::kBandSliderB, 108, 135, 208, 68},
        {S::kLfo1FirstWaveButton + 2, 196, 231, 18, 8},
    };
    for (const Place& p : places) {
        GControl* control = shell_.GetControl(p.id);
        ASSERT_NE(control, nullptr) << p.id;
        const GView::Rect frame = control->GetFrame();
        EXPECT_EQ(frame.left, p.x) << p.id;
        EXPECT_EQ(frame.top, p.y) << p.id;
        EXPECT_EQ(frame.Width(), p.w) << p.id;
        EXPECT_EQ(frame.Height(), p.h) << p.id;
    }
    EXPECT_EQ(shell_.HasEditor(), 1) << "its own editor, not the host's generic view";
    ExpectBandsBound(S::kBandSliderA, P::kLevelA1, 10);
    ExpectBandsBound(S::kBandSliderB, P::kLevelB1, 10);
    // The B bars stand at full level (100 %): a bar pixel at the top of the
    // first band shows green, the A set's likewise cyan.
    const GZELLMultiSlider::GBand& bandB = BandSlider(S::kBandSliderB).GetBands()[0];
    const GZELLMultiSlider::GBand& bandA = BandSlider(S::kBandSliderA).GetBands()[0];
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QImage shot = Shot();
        return shot.pixelColor(108 + int(bandB.right) - 3, 135 + 10) == QColor(0, 255, 0) &&
               shot.pixelColor(108 + int(bandA.right) - 3, 60 + 10) == QColor(0, 255, 255);
    }, 3000));
    guitest::saveScreenshot(widget_, kProgram, "zellvana-editor");
}

// After the band count changes, both sliders show one bar per band bound
// to the levels in use; the other levels keep their values.
TEST_F(FilterbankEditorGui, ChangingTheBandCountBindsBothBandSlidersAgain) {
    const float level18 = Controller(P::kLevelA1 + 17).GetValue();
    Controller(P::kBandCount).SetValue(14.0f, kReasonUser, nullptr);
    ASSERT_TRUE(Idle([&] { return BandSlider(S::kBandSliderA).GetBands().size() == 14u; }));
    ExpectBandsBound(S::kBandSliderA, P::kLevelA1, 14);
    ExpectBandsBound(S::kBandSliderB, P::kLevelB1, 14);
    EXPECT_EQ(Controller(P::kLevelA1 + 17).GetValue(), level18);
    QTest::qWait(100);
    guitest::saveScreenshot(widget_, kProgram, "zellvana-editor-14-bands");
}

// A setting read binds the sliders again at the next idle step even when
// the band count stays as it was.
TEST_F(FilterbankEditorGui, ASettingReadBindsTheBandSlidersAgain) {
    std::vector<uint8_t> setting(CZellShellBasis::kSettingSize);
    ASSERT_EQ(shell_.GetSetting(setting.data()), CZellShellBasis::kSettingSize);
    ASSERT_TRUE(shell_.SetSetting(setting.data(), static_cast<long>(setting.size()), 0));
    EXPECT_TRUE(shell_.IsEditorLayoutStale());
    ASSERT_TRUE(Idle([&] { return !shell_.IsEditorLayoutStale(); }));
    ExpectBandsBound(S::kBandSliderA, P::kLevelA1, 10);
    ExpectBandsBound(S::kBandSliderB, P::kLevelB1, 10);
}

// The LFO depth slider's thumb dragged half its 63-pixel track sets half of
// its 100 steps; a band thumb dragged down sets its level.
TEST_F(FilterbankEditorGui, DraggedSlidersReachTheirParameters) {
    ASSERT_EQ(Controller(P::kLfoToFormant).GetStep(), 0);
    // The thumb (11 x 13) sits at the start of the track at (68, 244).
    const QPoint grab(68 + 5, 244 + 6);
    DragTo(grab, grab + QPoint(32, 0));
    EXPECT_NEAR(Controller(P::kLfoToFormant).GetStep(), std::lround(100.0 * 32 / 63), 1);

    // Band 2 of set A stands at full level: its thumb is at the top, in the
    // band's rightmost 7 pixels; dropping it 34 pixels (half the height)
    // halves its steps.
    GZELLMultiSlider& slider = BandSlider(S::kBandSliderA);
    const GZELLMultiSlider::GBand band = slider.GetBands()[2];
    const QPoint thumb(108 + int(band.right) - 3, 60 + int(band.top) + 1);
    DragTo(thumb, thumb + QPoint(0, 34));
    const long steps = Controller(P::kLevelA1 + 2).GetStepCount();
    const double g = (band.top + 34.0) / 68.0;
    EXPECT_EQ(Controller(P::kLevelA1 + 2).GetStep(), std::lround(steps - steps * g));
}

// A knob dragged up from its centre turns its parameter up; the A/B arc's
// thumb dragged from its top end (48 degrees round a centre left of the
// control) to 0 degrees, half its 96-degree sweep, sets half of its steps.
TEST_F(FilterbankEditorGui, KnobsAndTheArcSliderTurnTheirParameters) {
    const long resonance = Controller(P::kResonance).GetStep();
    const QPoint knobCentre(53 + 21, 141 + 21);
    DragTo(knobCentre, knobCentre - QPoint(0, 30));
    EXPECT_GT(Controller(P::kResonance).GetStep(), resonance);

    ASSERT_EQ(Controller(P::kCrossfade).GetStep(), 0);
    const double pi = std::acos(-1.0), cx = 370 - 48, cy = 56 + 70, radius = 83;
    const QPoint top(int(std::lround(cx + radius * std::cos(48 * pi / 180))),
                     int(std::lround(cy - radius * std::sin(48 * pi / 180))));
    const QPoint middle(int(std::lround(cx + radius)), int(cy));
    DragTo(top, middle);
    EXPECT_NEAR(Controller(P::kCrossfade).GetStep(), 50, 3);
    QTest::qWait(100);
    guitest::saveScreenshot(widget_, kProgram, "zellvana-editor-turned");
}

TEST_F(FilterbankEditorGui, TheZoneAboveABoostKnobPutsItBackToZeroDecibels) {
    for (long index : {long(P::kBoostA), long(P::kBoostB)}) Controller(index).SetStep(100, kReasonUser, nullptr);
    ASSERT_TRUE(Idle([&] { return shell_.GetControl(S::kBoostAKnob)->GetValue(0) == 100; }));
    QTest::mouseClick(widget_, Qt::LeftButton, {}, QPoint(337 + 6, 51 + 6));
    ASSERT_TRUE(Idle([&] { return Controller(P::kBoostA).GetStep() == 60; }));
    EXPECT_FLOAT_EQ(Controller(P::kBoostA).GetValue(), 0.0f);
    EXPECT_EQ(Controller(P::kBoostB).GetStep(), 100) << "only the zone's own knob moves";
}

// A waveform button picks its waveform; the zone 5 pixels left of the
// picture belongs to the button too.
TEST_F(FilterbankEditorGui, AWaveformButtonPicksItsWaveform) {
    QTest::mouseClick(widget_, Qt::LeftButton, {}, QPoint(196 + 9, 213 + 9 * 3 + 4));
    ASSERT_TRUE(Idle([&] { return Controller(P::kLfo1Waveform).GetStep() == 3; }));
    QTest::mouseClick(widget_, Qt::LeftButton, {}, QPoint(218 - 3, 213 + 9 * 5 + 4));
    ASSERT_TRUE(Idle([&] { return Controller(P::kLfo2Waveform).GetStep() == 5; }));
    EXPECT_EQ(Controller(P::kLfo1Waveform).GetStep(), 3);
}

// The waveform buttons are momentary: held, a button is lit at once, not in
// a toggle's half-way press; let go, the group keeps the picked one lit and
// the others dark, and pressing it again keeps its waveform. The low band's
// button stays a toggle, so that the mode can be switched off again.
TEST_F(FilterbankEditorGui, WaveformButtonsAreMomentaryAndTheLowBandButtonToggles) {
    struct Case { long firstButton, parameter, x; };
    for (const Case c : {Case{31, P::kLfo1Waveform, 196 + 9}, Case{39, P::kLfo2Waveform, 218 + 9}}) {
        for (long k : {2L, 6L, 2L}) {
            const QPoint at(c.x, 213 + 9 * static_cast<int>(k) + 4);
            GButton* held = shell_.GetControl(c.firstButton + k)->GetButton();
            ASSERT_NE(held, nullptr);
            EXPECT_EQ(held->GetKind(), GButton::kMomentary) << c.firstButton + k;
            QTest::mousePress(widget_, Qt::LeftButton, {}, at);
            EXPECT_EQ(held->GetButtonState(), GButton::kStateOn) << "button " << c.firstButton + k << " held";
            QTest::mouseRelease(widget_, Qt::LeftButton, {}, at);
            ASSERT_TRUE(Idle([&] { return Controller(c.parameter).GetStep() == k; })) << c.firstButton + k;
            for (long other = 0; other < 7; ++other) {
                GButton* button = shell_.GetControl(c.firstButton + other)->GetButton();
                EXPECT_EQ(button->IsOn(), other == k) << "button " << c.firstButton + other << " after " << k;
            }
        }
    }
    GButton* lowBand = shell_.GetControl(S::kLowBandButton)->GetButton();
    ASSERT_NE(lowBand, nullptr);
    const long before = Controller(P::kLowBandMode).GetStep();
    for (long click = 1; click <= 2; ++click) {
        QTest::mouseClick(widget_, Qt::LeftButton, {}, QPoint(75 + 4, 117 + 4));
        ASSERT_TRUE(Idle([&] { return Controller(P::kLowBandMode).GetStep() == (click % 2 ? 1 - before : before); }))
            << "click " << click;
    }
}

// The curve view over the editor joins the band centres of the 10-band
// layout (evenly spread on the logarithmic axis from the low to the high
// frequency) to where a formant shift of one octave up moves them.
TEST_F(FilterbankEditorGui, TheCurveViewDrawsItsLinesWhereTheBandCentresFall) {
    constexpr long kX = 108, kY = 203, kW = 208, kH = 10;
    GView* background = nullptr;
    ASSERT_TRUE(shell_.GetRootView()->FindViewById(CEditorShellBasis::kBackgroundViewOffset, background));
    GView::TInfo info;
    info.Set(0, kX, kY, kW, kH, true, true, false, false, false, false);
    auto* curve = new GZELLCurveView(background, info);
    // Made after the editor opened: it opens by itself.
    curve->Open(true, true, true);
    curve->SetRowHeights(3.0f, 7.0f);
    const double low = 80.0, high = 8000.0, octaves = std::log2(high / low);
    std::vector<float> centres, shifted;
    for (int i = 0; i < 10; ++i) {
        const double f = low * std::pow(high / low, i / 9.0);
        centres.push_back(float(std::log2(f / low) / octaves));
        shifted.push_back(float(std::min(1.0, std::log2(2.0 * f / low) / octaves)));
    }
    curve->SetRow(centres.data(), 10, 0);
    curve->SetRow(shifted.data(), 10, 1);
    const QColor yellow(255, 255, 0);
    auto yellowNear = [&](const QImage& shot, double x, int y) {
        for (int dx = -1; dx <= 1; ++dx)
            if (shot.pixelColor(int(std::lround(x)) + dx, y) == yellow) return true;
        return false;
    };
    const bool drawn = Idle([&] {
        const QImage shot = Shot();
        // A line at the full width lies on the view's right edge, outside it.
        for (int i = 0; i < 10; ++i) {
            if (centres[i] < 1.0f && !yellowNear(shot, kX + centres[i] * kW, kY + 1)) return false;
            if (shifted[i] < 1.0f && !yellowNear(shot, kX + shifted[i] * kW, kY + 9)) return false;
        }
        return true;
    });
    guitest::saveScreenshot(widget_, kProgram, "zellvana-curve-view");
    EXPECT_TRUE(drawn);
}

}  // namespace
