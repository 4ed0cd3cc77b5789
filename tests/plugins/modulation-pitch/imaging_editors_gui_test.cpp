// The editors of Lateska, Breitan, Richtane and Hobrel II on their
// generated artwork: each control, dragged or clicked as a user would,
// reaches its own parameter and no other; Breitan's graph follows its
// intensities.

#include <cmath>

#include "plugins/modulation-pitch/band_spread_shell.h"
#include "plugins/modulation-pitch/delay_spread_shell.h"
#include "plugins/modulation-pitch/mid_side_direction_shell.h"
#include "plugins/modulation-pitch/pitch_shift_shell.h"
#include "tests/plugins/modulation-pitch/editor_gui_fixture.h"

namespace {

using modulation_gui::kProgram;

// The factory's vertical fader at (x, y): track 12 pixels right of x, the
// thumb's centre from y + 111 (minimum) up to y + 12 (maximum).
QPoint FaderAt(long x, long y, float share) {
    return QPoint(static_cast<int>(x) + 24, static_cast<int>(std::lround(y + 111 - 99.0f * share)));
}
// The horizontal slider at (x, y): track 12 pixels lower, the thumb's
// centre from x + 12 (minimum) to x + 131 (maximum).
QPoint SliderAt(long x, long y, float share) {
    return QPoint(static_cast<int>(std::lround(x + 12 + 119.0f * share)), static_cast<int>(y) + 24);
}
// The middle of a 24 x 14 button frame at (x, y).
QPoint ButtonAt(long x, long y) { return QPoint(static_cast<int>(x) + 12, static_cast<int>(y) + 7); }

class LateskaEditorGui : public modulation_gui::EditorGui<CDelaySpreadShell> {};
class BreitanEditorGui : public modulation_gui::EditorGui<CBandSpreadShell> {};
class RichtaneEditorGui : public modulation_gui::EditorGui<CMidSideDirectionShell> {};
class HobrelEditorGui : public modulation_gui::EditorGui<CPitchShiftShell> {};

TEST_F(LateskaEditorGui, FadersSliderAndSpeedKnobReachTheirParameters) {
    Open(2, 2, {298, 178, "uv_fx_back_lateska", {5, 170}});
    using P = CDelaySpreadShell::Parameter;
    guitest::saveScreenshot(widget_, kProgram, "lateska-defaults");
    Drag(FaderAt(15, 26, 0.2f), FaderAt(15, 26, 1.0f) + QPoint(0, -10));
    EXPECT_EQ(Value(P::kIntensity), 100.0f);
    EXPECT_EQ(Value(P::kMix), 100.0f) << "the mix stays";
    Drag(FaderAt(234, 26, 1.0f), FaderAt(234, 26, 0.0f) + QPoint(0, 10));
    EXPECT_EQ(Value(P::kMix), 0.0f);
    Drag(SliderAt(77, 129, 0.0f), SliderAt(77, 129, 1.0f) + QPoint(10, 0));
    EXPECT_EQ(Value(P::kChannelDelay), 250.0f);
    const float speed = Value(P::kSpeed);
    TurnKnobUp(113, 22);
    EXPECT_GT(Value(P::kSpeed), speed);
    EXPECT_EQ(Value(P::kIntensity), 100.0f);
    EXPECT_EQ(Value(P::kMix), 0.0f);
    guitest::saveScreenshot(widget_, kProgram, "lateska-dragged");
}

TEST_F(RichtaneEditorGui, InputButtonsAndDirectionKnobReachTheirParameters) {
    Open(2, 2, {275, 202, "uv_fx_back_richtane", {5, 195}});
    using P = CMidSideDirectionShell::Parameter;
    guitest::saveScreenshot(widget_, kProgram, "richtane-defaults");
    QTest::mouseClick(widget_, Qt::LeftButton, {}, ButtonAt(176, 8));
    EXPECT_EQ(Value(P::kInput), 1.0f) << "MS";
    QTest::mouseClick(widget_, Qt::LeftButton, {}, ButtonAt(73, 8));
    EXPECT_EQ(Value(P::kInput), 0.0f) << "LR";
    TurnKnobUp(101, 103);
    EXPECT_GT(Value(P::kDirection), 0.0f);
    EXPECT_EQ(Value(P::kSpread), 1.0f) << "the spread stays";
    // A direction to the right reaches the DSP turned the other way.
    shell_.FlushParameterChanges();
    EXPECT_LT(shell_.GetDSP()->GetTargetSine(), 0.0f);
    guitest::saveScreenshot(widget_, kProgram, "richtane-turned");
}

TEST_F(HobrelEditorGui, PresetButtonsSlidersAndMixReachTheirParameters) {
    Open(2, 2, {270, 177, "uv_fx_back_hobrel", {5, 170}});
    using P = CPitchShiftShell::Parameter;
    guitest::saveScreenshot(widget_, kProgram, "hobrel-defaults");
    QTest::mouseClick(widget_, Qt::LeftButton, {}, ButtonAt(135, 131));
    EXPECT_EQ(Value(P::kPrecision), 2.0f) << "Vocals";
    QTest::mouseClick(widget_, Qt::LeftButton, {}, ButtonAt(33, 131));
    EXPECT_EQ(Value(P::kPrecision), 0.0f) << "Drums";
    Drag(SliderAt(24, 15, 19.0f / 24.0f), SliderAt(24, 15, 1.0f) + QPoint(10, 0));
    EXPECT_EQ(Value(P::kSemitones), 12.0f);
    EXPECT_EQ(Value(P::kCents), 0.0f) << "the cents stay";
    Drag(FaderAt(204, 27, 0.5f), FaderAt(204, 27, 0.0f) + QPoint(0, 10));
    EXPECT_EQ(Value(P::kMix), 0.0f);
    shell_.FlushParameterChanges();
    EXPECT_EQ(shell_.GetDelaySamples(), 441) << "the drums preset's 10 ms";
    guitest::saveScreenshot(widget_, kProgram, "hobrel-dragged");
}

TEST_F(BreitanEditorGui, IntensityFadersReachTheirParametersAndTheGraphFollows) {
    Open(2, 2, {500, 219, "uv_fx_back_breitan", {495, 5}});
    using P = CBandSpreadShell::Parameter;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        shell_.EditorIdle();
        return !shell_.GetCurve().empty();
    }, 3000));
    const std::vector<long> before = shell_.GetCurve();
    guitest::saveScreenshot(widget_, kProgram, "breitan-defaults");
    Drag(FaderAt(359, 21, 1.0f), FaderAt(359, 21, 0.0f) + QPoint(0, 10));
    EXPECT_EQ(Value(P::kUpperIntensity), -100.0f);
    EXPECT_EQ(Value(P::kLowerIntensity), 100.0f) << "the lower intensity stays";
    ASSERT_TRUE(QTest::qWaitFor([&] {
        shell_.EditorIdle();
        return shell_.GetCurve() != before;
    }, 3000));
    guitest::saveScreenshot(widget_, kProgram, "breitan-upper-negative");
}

}  // namespace
