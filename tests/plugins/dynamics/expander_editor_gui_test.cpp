// The Widmaro editor on the program's artwork in a real host view off
// screen: the transfer curve follows the expander law computed here and is
// the plain diagonal at ratio 1; faders, knobs, sliders and buttons reach
// the parameters and the engine; closing the editor lets the graph go.

#include <algorithm>
#include <cmath>
#include <vector>

#include "plugins/dynamics/expander_shell.h"
#include "tests/plugins/dynamics/editor_gui_fixture.h"
#include "toolkit/editors/graphs/fx_graph_curve.h"

namespace {

using P = CExpanderShell::Parameter;
using C = CExpanderShell::Control;

// The curve's input level of point i in dB, as the editor defines it:
// -50 dB to 0 dB in 93 steps.
double LevelDb(long i) { return i / 93.0 * 50.0 - 50.0; }

// The pixel row of a gain change of `db` at position i along the graph:
// 1.9 pixels per dB on a diagonal rising one pixel per pixel, shifted
// three rows.
long Row(double db, long i) { return static_cast<long>(-1.9 * db - i + 0.5) - 3; }

// The graph's rows start two positions before the first level.
constexpr long kFirstPosition = -2;

class ExpanderEditorGui : public dynamics_editor_test::EditorGui<CExpanderShell> {
protected:
    // Knee off and auto gain off: the curve is the plain expander law.
    void PlainLaw() {
        Controller(P::kSoftKnee).SetValue(0.0f, kReasonUser, nullptr);
        Controller(P::kAutoGain).SetStep(0, kReasonUser, nullptr);
        shell_->UpdateControls();
    }
    const int32_t* ShownCurve() {
        shell_->UpdateCurve();
        GFXGraphCurve* graph = shell_->GetCurveGraph();
        return graph && graph->GetCurveCount(0) == CExpanderShell::kCurveRows ? graph->GetCurve(0) : nullptr;
    }
    double EngineGainDb(double levelDb) {
        const float level = static_cast<float>(std::pow(10.0, levelDb / 20.0));
        float gain = 0.0f;
        shell_->GetEngine()->GetStaticCurve(0, &gain, &level, 1);
        return 20.0 * std::log10(gain);
    }
};

TEST_F(ExpanderEditorGui, TheCurveFollowsTheExpanderLawAndIsTheDiagonalAtRatioOne) {
    EXPECT_EQ(shell_->HasEditor(), 1);
    EXPECT_EQ(widget_->width(), CExpanderShell::kEditorWidth);
    EXPECT_EQ(widget_->height(), CExpanderShell::kEditorHeight);
    SaveScreenshot("widmaro-editor");

    // Threshold -20 dB, ratio 0.8, hard knee: above the threshold the gain
    // rises by the excess times (1 - ratio); below it nothing changes.
    PlainLaw();
    const int32_t* rows = ShownCurve();
    ASSERT_NE(rows, nullptr);
    const double threshold = Controller(P::kThreshold).GetValue();
    const double ratio = Controller(P::kRatio).GetValue();
    ASSERT_EQ(threshold, -20.0);
    ASSERT_NEAR(ratio, 0.8, 1e-6);
    for (long row = 0; row < CExpanderShell::kCurveRows; ++row) {
        const long position = row + kFirstPosition;
        const long i = std::clamp(position, 0L, CExpanderShell::kCurveLevels - 1);
        const double db = std::max(0.0, LevelDb(i) - threshold) * (1.0 - ratio);
        EXPECT_NEAR(rows[row], Row(db, position), 2.0) << "row " << row << " at " << LevelDb(i) << " dB";
    }

    // Ratio 1: no gain change anywhere, so the rows are the diagonal itself,
    // one pixel per row from end to end.
    Controller(P::kRatio).SetValue(1.0f, kReasonUser, nullptr);
    shell_->UpdateControls();
    rows = ShownCurve();
    ASSERT_NE(rows, nullptr);
    for (long row = 0; row < CExpanderShell::kCurveRows; ++row)
        EXPECT_EQ(rows[row], Row(0.0, row + kFirstPosition)) << "row " << row;
}

TEST_F(ExpanderEditorGui, ControlsReachTheParametersAndTheEngine) {
    PlainLaw();
    ASSERT_NE(ShownCurve(), nullptr);
    const std::vector<int32_t> before(ShownCurve(), ShownCurve() + CExpanderShell::kCurveRows);

    // Down the threshold fader: the engine expands from the new threshold.
    const QPoint threshold = Thumb(C::kThresholdFader);
    Drag(threshold, threshold + QPoint(0, 30));
    const double thresholdDb = Controller(P::kThreshold).GetValue();
    EXPECT_LT(thresholdDb, -20.0);
    EXPECT_EQ(Control(C::kThresholdFader)->GetValue(0), Controller(P::kThreshold).GetStep());
    const double ratio = Controller(P::kRatio).GetValue();
    EXPECT_NEAR(EngineGainDb(0.0), -thresholdDb * (1.0 - ratio), 0.5);
    EXPECT_NEAR(EngineGainDb(thresholdDb - 10.0), 0.0, 0.05);
    // The curve followed at the host's pulse.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const int32_t* now = shell_->GetCurveGraph()->GetCurve(0);
            return !std::equal(before.begin(), before.end(), now);
        },
        2000));

    // The ratio slider dragged left: a stronger expansion.
    const QPoint ratioThumb = Thumb(C::kRatioSlider);
    Drag(ratioThumb, ratioThumb - QPoint(40, 0));
    const double newRatio = Controller(P::kRatio).GetValue();
    EXPECT_LT(newRatio, ratio);
    EXPECT_NEAR(EngineGainDb(0.0), -thresholdDb * (1.0 - newRatio), 0.5);

    // Gain fader, knee slider and the two knobs move their parameters.
    struct Gesture {
        long id, parameter;
        QPoint from, to;
    };
    const Gesture gestures[] = {
        {C::kGainFader, P::kGain, Thumb(C::kGainFader), Thumb(C::kGainFader) - QPoint(0, 30)},
        {C::kKneeSlider, P::kSoftKnee, Thumb(C::kKneeSlider), Thumb(C::kKneeSlider) + QPoint(60, 0)},
        {C::kAttackKnob, P::kAttack, Centre(C::kAttackKnob) + QPoint(0, -24), Centre(C::kAttackKnob) + QPoint(24, -4)},
        {C::kReleaseKnob, P::kRelease, Centre(C::kReleaseKnob) + QPoint(0, -24),
         Centre(C::kReleaseKnob) + QPoint(24, -4)},
    };
    for (const Gesture& g : gestures) {
        const float value = Controller(g.parameter).GetValue();
        Drag(g.from, g.to);
        EXPECT_GT(Controller(g.parameter).GetValue(), value) << g.id;
        EXPECT_EQ(Control(g.id)->GetValue(0), Controller(g.parameter).GetStep()) << g.id;
    }
}

TEST_F(ExpanderEditorGui, ButtonsSetAutoGainAndDetection) {
    // Auto gain pulls a steady level under the threshold down; without it
    // the level passes unchanged.
    // (The output clip, which has no widget, is off.)
    const float quiet = std::pow(10.0f, -40.0f / 20.0f);
    Controller(P::kOutputClip).SetStep(0, kReasonUser, nullptr);
    ASSERT_EQ(Controller(P::kAutoGain).GetStep(), 1);
    EXPECT_LT(Steady(quiet, quiet, 8)[0], 0.95f * quiet);
    Click(C::kAutoGainButton);
    EXPECT_EQ(Controller(P::kAutoGain).GetStep(), 0);
    EXPECT_NEAR(Steady(quiet, quiet, 8)[0], quiet, 0.01f * quiet);
    Click(C::kAutoGainButton);
    EXPECT_EQ(Controller(P::kAutoGain).GetStep(), 1);
    EXPECT_LT(Steady(quiet, quiet, 8)[0], 0.95f * quiet);

    ASSERT_EQ(Controller(P::kPeakRms).GetStep(), 0);
    Click(C::kRmsButton);
    EXPECT_EQ(Controller(P::kPeakRms).GetStep(), 1);
    EXPECT_EQ(shell_->GetPerformance(), 3.0f);
    Click(C::kPeakButton);
    EXPECT_EQ(Controller(P::kPeakRms).GetStep(), 0);
}

TEST_F(ExpanderEditorGui, ClosingTheEditorLetsTheGraphGo) {
    ASSERT_NE(shell_->GetCurveGraph(), nullptr);
    shell_->CloseEditor();
    EXPECT_EQ(shell_->GetCurveGraph(), nullptr);
    // A change while closed is drawn when the editor comes back.
    Controller(P::kRatio).SetValue(1.0f, kReasonUser, nullptr);
    shell_->ControlsUpdated(P::kRatio, 0);
    shell_->UpdateCurve();
    shell_->CloseEditor();
    EXPECT_FALSE(shell_->HasRootView());
    Open();
    const int32_t* rows = ShownCurve();
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows[50], Row(0.0, 50 + kFirstPosition));
}

}  // namespace
