// Melvar's and Jetrova's editors: each control, dragged as a user would,
// reaches its own parameter and no other.

#include <cmath>

#include "plugins/modulation-pitch/chorus_shell.h"
#include "plugins/modulation-pitch/flanger_shell.h"
#include "tests/plugins/modulation-pitch/editor_gui_fixture.h"

namespace {

using modulation_gui::kProgram;

// The factory's vertical fader at (x, y) has its track 12 pixels right of
// x; the thumb's centre runs from y + 111 (minimum) up to y + 12 (maximum),
// 12 pixels into the track.
QPoint FaderAt(long x, long y, float share) {
    return QPoint(static_cast<int>(x) + 24, static_cast<int>(std::lround(y + 111 - 99.0f * share)));
}
// The horizontal slider at (x, y): its track 12 pixels lower, the thumb's
// centre from x + 12 (minimum) to x + 131 (maximum), 12 pixels into it.
QPoint SliderAt(long x, long y, float share) {
    return QPoint(static_cast<int>(std::lround(x + 12 + 119.0f * share)), static_cast<int>(y) + 24);
}
// Intensity runs 0..20..100 over 120 steps, 20 at step 40.
float IntensityShare(float value) { return value <= 20.0f ? value / 20.0f * 40.0f / 120.0f : (40.0f + (value - 20.0f) / 80.0f * 80.0f) / 120.0f; }

class MelvarEditorGui : public modulation_gui::EditorGui<CChorusShell> {};
class JetrovaEditorGui : public modulation_gui::EditorGui<CFlangerShell> {};

TEST_F(MelvarEditorGui, FadersAndKnobReachTheirParameters) {
    Open(2, 2, {275, 179, "uv_fx_back_melvar", {5, 170}});
    using P = CChorusShell::Parameter;
    guitest::saveScreenshot(widget_, kProgram, "melvar-defaults");
    // Intensity fader to the top: 100 %.
    Drag(FaderAt(21, 27, IntensityShare(Value(P::kIntensity))), FaderAt(21, 27, 1.0f) + QPoint(0, -10));
    EXPECT_EQ(Value(P::kIntensity), 100.0f);
    EXPECT_EQ(Value(P::kMix), 50.0f) << "the mix stays";
    // Mix fader to the bottom: dry only.
    Drag(FaderAt(205, 27, 0.5f), FaderAt(205, 27, 0.0f) + QPoint(0, 10));
    EXPECT_EQ(Value(P::kMix), 0.0f);
    // The rate knob turned clockwise runs faster.
    const float rate = Value(P::kRate);
    TurnKnobUp(102, 49);
    EXPECT_GT(Value(P::kRate), rate);
    EXPECT_EQ(Value(P::kIntensity), 100.0f);
    EXPECT_EQ(Value(P::kMix), 0.0f);
    guitest::saveScreenshot(widget_, kProgram, "melvar-dragged");
}

TEST_F(JetrovaEditorGui, FeedbackIntensityRateAndMixReachTheirParameters) {
    Open(2, 2, {298, 177, "uv_fx_back_jetrova", {5, 170}});
    using P = CFlangerShell::Parameter;
    guitest::saveScreenshot(widget_, kProgram, "jetrova-defaults");
    // Feedback's fader stands in the middle (0) and goes up to 99.
    Drag(FaderAt(16, 26, 0.5f), FaderAt(16, 26, 1.0f) + QPoint(0, -10));
    EXPECT_EQ(Value(P::kFeedback), 99.0f);
    // Intensity's slider to its right end: 100 %.
    Drag(SliderAt(76, 126, IntensityShare(Value(P::kIntensity))), SliderAt(76, 126, 1.0f) + QPoint(10, 0));
    EXPECT_EQ(Value(P::kIntensity), 100.0f);
    // Mix's fader to the bottom.
    Drag(FaderAt(236, 26, 0.5f), FaderAt(236, 26, 0.0f) + QPoint(0, 10));
    EXPECT_EQ(Value(P::kMix), 0.0f);
    const float rate = Value(P::kRate);
    TurnKnobUp(113, 22);
    EXPECT_GT(Value(P::kRate), rate);
    EXPECT_EQ(Value(P::kFeedback), 99.0f) << "the other controls keep their values";
    EXPECT_EQ(Value(P::kIntensity), 100.0f);
    guitest::saveScreenshot(widget_, kProgram, "jetrova-dragged");
}

}  // namespace
