// The Dunkaro editor on the program's own artwork, shown in a real host
// view off screen and driven with Qt's mouse events: faders, sliders and
// buttons reach the compressor's parameters and its engine, the transfer
// curve follows the parameters, the controls follow the circuit type, the
// meter and lamp follow the audio, and closing the editor while audio runs
// leaves no widget behind in the shell.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "plugins/dynamics/compressor_shell.h"
#include "tests/plugins/dynamics/editor_gui_fixture.h"
#include "toolkit/editors/factory/image_value_control.h"
#include "toolkit/editors/graphs/fx_graph_curve.h"
#include "toolkit/editors/meters/level_meter_image_bar.h"

namespace {

using P = CCompressorShell::Parameter;
using C = CCompressorShell::Control;

// The curve's input level of point i in dB, as the editor defines it.
double LevelDb(long i) { return i / 93.0 * 50.0 - 50.0; }

// The pixel row of a gain change of `db` at place i on the diagonal: 1.9
// pixels per dB on a diagonal rising one pixel per pixel, three rows down.
long Row(double db, long i) { return static_cast<long>(-1.9 * db - i + 0.5) - 3; }

class CompressorEditorGui : public dynamics_editor_test::EditorGui<CCompressorShell> {
protected:
    // The engine's gain in dB for a steady input at `levelDb`.
    double EngineGainDb(double levelDb) {
        const float level = static_cast<float>(std::pow(10.0, levelDb / 20.0));
        float gain = 0.0f;
        shell_->GetEngine()->GetStaticCurve(0, &gain, &level, 1);
        return 20.0 * std::log10(gain);
    }
    // The knee off and auto gain off: the curve is the plain compressor law.
    void PlainLaw() {
        Controller(P::kKnee).SetValue(0.0f, kReasonUser, nullptr);
        Controller(P::kAutoGain).SetStep(0, kReasonUser, nullptr);
        shell_->UpdateControls();
    }
};

TEST_F(CompressorEditorGui, OpensAtItsSizeWithTheCurveOfTheCompressorLaw) {
    EXPECT_EQ(shell_->HasEditor(), 1);
    EXPECT_EQ(widget_->width(), CCompressorShell::kEditorWidth);
    EXPECT_EQ(widget_->height(), CCompressorShell::kEditorHeight);
    GFXGraphCurve* graph = shell_->GetCurveGraph();
    ASSERT_NE(graph, nullptr);
    ASSERT_NE(shell_->GetReductionMeter(), nullptr);

    // Threshold -20 dB, ratio 2:1, hard knee, no auto gain or make-up: no
    // change below the threshold, half of the excess above it. The model's
    // gain table ends at full scale: louder levels keep its last gain.
    PlainLaw();
    ASSERT_EQ(graph->GetCurveCount(0), CCompressorShell::kCurveRows);
    const int32_t* rows = graph->GetCurve(0);
    const double threshold = Controller(P::kThreshold).GetValue();
    const double ratio = Controller(P::kRatio).GetValue();
    ASSERT_EQ(threshold, -20.0);
    ASSERT_EQ(ratio, 2.0);
    for (long row = 0; row < CCompressorShell::kCurveRows; ++row) {
        const long place = row < 2 ? row - 3 : row - 2;
        const long i = std::clamp(place, 0L, CCompressorShell::kCurveLevels - 1);
        const double excess = std::max(0.0, std::min(LevelDb(i), 0.0) - threshold);
        const double db = excess * (1.0 / ratio - 1.0);
        EXPECT_NEAR(rows[row], Row(db, place), 2.0) << "row " << row << " at " << LevelDb(i) << " dB";
    }

    SaveScreenshot("dunkaro-editor");
}

TEST_F(CompressorEditorGui, DraggingTheThresholdFaderReachesTheEngineAndTheCurve) {
    PlainLaw();
    const std::vector<int32_t> before(shell_->GetCurveGraph()->GetCurve(0),
                                      shell_->GetCurveGraph()->GetCurve(0) + CCompressorShell::kCurveRows);
    const long step = Controller(P::kThreshold).GetStep();
    // Down the fader lowers the threshold.
    const QPoint thumb = Thumb(C::kThresholdFader);
    Drag(thumb, thumb + QPoint(0, 40));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Controller(P::kThreshold).GetStep() != step; }, 2000));
    const double threshold = Controller(P::kThreshold).GetValue();
    EXPECT_LT(threshold, -20.0);
    EXPECT_EQ(Control(C::kThresholdFader)->GetValue(0), Controller(P::kThreshold).GetStep());
    // The engine compresses the excess over the new threshold at 2:1.
    EXPECT_NEAR(EngineGainDb(0.0), (0.0 - threshold) * (0.5 - 1.0), 0.5);
    EXPECT_NEAR(EngineGainDb(threshold - 10.0), 0.0, 0.05);
    // The curve followed at the host's pulse.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const int32_t* now = shell_->GetCurveGraph()->GetCurve(0);
            return !std::equal(before.begin(), before.end(), now);
        },
        2000));

    // The ratio slider, dragged right, raises the ratio and the engine's.
    const double ratioBefore = Controller(P::kRatio).GetValue();
    const QPoint ratioThumb = Thumb(C::kRatioSlider);
    Drag(ratioThumb, ratioThumb + QPoint(30, 0));
    const double ratio = Controller(P::kRatio).GetValue();
    EXPECT_GT(ratio, ratioBefore);
    EXPECT_NEAR(EngineGainDb(0.0), (0.0 - threshold) * (1.0 / ratio - 1.0), 0.5);
}

TEST_F(CompressorEditorGui, ButtonsSetDetectionAutoReleaseAndLimiter) {
    ASSERT_EQ(Controller(P::kPeakRms).GetStep(), 0);
    Click(C::kRmsButton);
    EXPECT_EQ(Controller(P::kPeakRms).GetStep(), 1);
    Click(C::kPeakButton);
    EXPECT_EQ(Controller(P::kPeakRms).GetStep(), 0);

    for (long parameter : {P::kAutoRelease, P::kLimiter}) {
        const long id = parameter == P::kAutoRelease ? C::kAutoReleaseButton : C::kLimiterButton;
        ASSERT_EQ(Controller(parameter).GetStep(), 0);
        Click(id);
        EXPECT_EQ(Controller(parameter).GetStep(), 1) << parameter;
        Click(id);
        EXPECT_EQ(Controller(parameter).GetStep(), 0) << parameter;
    }
}

TEST_F(CompressorEditorGui, ControlsFollowTheCircuitType) {
    struct Case {
        const char* entry;
        bool knee, detection;
    };
    // Menu entries by position: Korund, ClassA_R, ClassA_U, VCA, FET, Opto.
    const Case cases[] = {{"Korund", true, true},  {"ClassA_R", false, false}, {"ClassA_U", false, false},
                          {"VCA", true, false},    {"FET", true, false},       {"Opto", true, false}};
    for (long step = 0; step < 6; ++step) {
        const Case& c = cases[step];
        Controller(P::kCircuitType).SetStep(step, kReasonUser, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Control(C::kKneeSlider)->IsEnabled() == c.knee; }, 2000)) << c.entry;
        EXPECT_EQ(Control(C::kKneeBox)->IsEnabled(), c.knee) << c.entry;
        EXPECT_EQ(Control(C::kPeakButton)->IsEnabled(), c.detection) << c.entry;
        EXPECT_EQ(Control(C::kRmsButton)->IsEnabled(), c.detection) << c.entry;
    }
}

// The graph's rows, exactly: rows 2 .. 104 are levels 0 .. 102 at their own
// place on the diagonal; rows 0 and 1 hold level 0 at places -3 and -2, rows
// 105 .. 107 level 102 at places 103 .. 105. Gains are the engine's own.
TEST_F(CompressorEditorGui, CurveRowsPlaceEachLevelOnItsOwnRow) {
    for (const float threshold : {-20.0f, -45.0f}) {
        Controller(P::kThreshold).SetValue(threshold, kReasonUser, nullptr);
        PlainLaw();
        GFXGraphCurve* graph = shell_->GetCurveGraph();
        ASSERT_NE(graph, nullptr);
        ASSERT_EQ(graph->GetCurveCount(0), CCompressorShell::kCurveRows);
        const int32_t* rows = graph->GetCurve(0);
        for (long row = 0; row < CCompressorShell::kCurveRows; ++row) {
            const long place = row < 2 ? row - 3 : row - 2;
            const long level = std::clamp(place, 0L, CCompressorShell::kCurveLevels - 1);
            EXPECT_EQ(rows[row], Row(EngineGainDb(LevelDb(level)), place)) << "row " << row << ", threshold " << threshold;
        }
    }
}

// Each meter update puts the lamp's value as a user change, which the host
// is prepared for (a hidden value: it is not listed) and which does not mark
// the setting changed.
TEST_F(CompressorEditorGui, LampValueReachesTheHostAsAUserChange) {
    Controller(P::kThreshold).SetValue(-40.0f, kReasonUser, nullptr);
    Controller(P::kLimiterThreshold).SetValue(-6.0f, kReasonUser, nullptr);
    Controller(P::kLimiter).SetStep(1, kReasonUser, nullptr);
    Controller(P::kMakeUp).SetValue(20.0f, kReasonUser, nullptr);
    Play(0.9f, 40);
    shell_->SetModified(false);
    host_.prepared.clear();
    shell_->UpdateMeters();
    EXPECT_GT(Controller(P::kLimiterActivity).GetValue(), 1.0f);
    EXPECT_EQ(std::count(host_.prepared.begin(), host_.prepared.end(), long(P::kLimiterActivity)), 1);
    EXPECT_FALSE(shell_->IsModified());
}

TEST_F(CompressorEditorGui, MeterAndLampFollowTheAudioAndHoldWhenItStops) {
    // Loud squares over a low threshold, with the limiter at -6 dB.
    Controller(P::kThreshold).SetValue(-40.0f, kReasonUser, nullptr);
    Controller(P::kLimiterThreshold).SetValue(-6.0f, kReasonUser, nullptr);
    Controller(P::kLimiter).SetStep(1, kReasonUser, nullptr);
    Controller(P::kMakeUp).SetValue(20.0f, kReasonUser, nullptr);
    Play(0.9f, 40);
    GLevelMeterImageBar* meter = shell_->GetReductionMeter();
    ASSERT_NE(meter, nullptr);
    shell_->SetModified(false);
    shell_->UpdateMeters();
    EXPECT_GT(meter->GetLevelValue(0), 0.0f);
    EXPECT_GT(Controller(P::kLimiterActivity).GetValue(), 1.0f);
    auto* lamp = dynamic_cast<GImageValueControl*>(Control(C::kLimiterLamp));
    ASSERT_NE(lamp, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lamp->GetShownRow() == 1; }, 2000));
    SaveScreenshot("dunkaro-editor-compressing");
    // The display value never marks the setting as changed.
    EXPECT_FALSE(shell_->IsModified());

    // Half a second without audio: the lamp goes dark, the meter holds.
    const float held = meter->GetLevelValue(0);
    QTest::qWait(600);
    shell_->UpdateMeters();
    EXPECT_EQ(Controller(P::kLimiterActivity).GetValue(), 1.0f);
    EXPECT_EQ(meter->GetLevelValue(0), held);
}

TEST_F(CompressorEditorGui, ClosingTheEditorWhileAudioRunsDropsTheWidgets) {
    std::atomic<bool> running{true};
    std::thread audio([&] {
        while (running.load()) Play(0.9f, 1);
    });
    for (int round = 0; round < 3; ++round) {
        ASSERT_NE(shell_->GetReductionMeter(), nullptr);
        for (int pulse = 0; pulse < 5; ++pulse) {
            shell_->UpdateMeters();
            QTest::qWait(5);
        }
        // The first close hides the editor, the second tears it down.
        shell_->CloseEditor();
        EXPECT_EQ(shell_->GetReductionMeter(), nullptr);
        EXPECT_EQ(shell_->GetCurveGraph(), nullptr);
        shell_->UpdateMeters();
        if (round == 1) {
            shell_->CloseEditor();
            EXPECT_FALSE(shell_->HasRootView());
            shell_->UpdateMeters();
            shell_->RefreshEditor();
        }
        Open();
    }
    running = false;
    audio.join();
}

}  // namespace
