// Larynthe's editor: its controls where the layout puts them, mouse drags
// and clicks that reach the parameters, the robot's controls usable only
// while Robotize is on, the Pitch value reading as a note then, and a sung
// A shown on the graph strip under the PitchBase slider.

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "plugin-framework/controller.h"
#include "plugins/modulation-pitch/formant_pitch_shell.h"
#include "tests/plugins/modulation-pitch/editor_gui_fixture.h"
#include "toolkit/views/controls/control.h"

namespace {

using modulation_gui::kProgram;
using Shell = CFormantPitchShell;
using P = CFormantPitchShell::Parameter;
constexpr modulation_gui::TEditorLook kLook{400, 166, "zell_back_larynthe", {300, 20}};
constexpr long kRobotControls[] = {Shell::kBaseSlider,        Shell::kPitchGraph,          Shell::kBaseText,
                                   Shell::kTrackingSlider,    Shell::kFirstTrackingStep,   Shell::kFirstTrackingStep + 1,
                                   Shell::kFirstTrackingStep + 2, Shell::kFirstTrackingStep + 3, Shell::kTrackingText};

class LaryntheEditorGui : public modulation_gui::EditorGui<Shell> {
protected:
    void Click(QPoint at) { QTest::mouseClick(widget_, Qt::LeftButton, {}, at); }
    void ClickRobotize() { Click(QPoint(122 + 18, 34 + 8)); }
    // The middle of tracking button k (30 x 14).
    void ClickTrackingStep(int k) {
        constexpr int kX[] = {122, 155, 188, 222};
        Click(QPoint(kX[k] + 15, 99 + 7));
    }
    GControl* Control(long id) { return shell_.GetControl(id); }
    std::string PitchText() {
        shell_.EditorIdle();
        return Control(Shell::kPitchText)->GetValueText(0);
    }
    bool RobotControlsEnabled(bool enabled) {
        bool all = true;
        for (long id : kRobotControls) all = all && Control(id)->IsEnabled() == enabled;
        return all;
    }
    // A sung A (five harmonics) at `hz` for `seconds`, or silence at 0 Hz,
    // through the shell block by block.
    void Sing(double hz, double seconds) {
        constexpr long kBlock = 512;
        std::vector<float> in(kBlock), out(kBlock);
        for (long at = 0; at < static_cast<long>(seconds * 44100); at += kBlock) {
            for (long i = 0; i < kBlock; ++i) {
                double s = 0.0;
                for (int h = 1; h <= 5 && hz > 0; ++h)
                    s += std::sin(2.0 * std::numbers::pi * h * hz * static_cast<double>(at + i) / 44100.0) / h;
                in[i] = static_cast<float>(0.3 * s);
            }
            float* ins[] = {in.data()};
            float* outs[] = {out.data()};
            TBufferList list{0, static_cast<int32_t>(kBlock), ins, outs};
            shell_.Process(list);
        }
    }
};

TEST_F(LaryntheEditorGui, TheControlsLieWhereTheLayoutPutsThem) {
    Open(1, 1, kLook);
    struct Place { long id; float x, y, w, h; };
    const Place places[] = {
        {Shell::kPitchKnob, 21, 51, 50, 50},        {Shell::kPitchText, 36, 103, 20, 12},
        {Shell::kBaseSlider, 126, 69, 147, 8},      {Shell::kPitchGraph, 126, 75, 147, 6},
        {Shell::kBaseText, 195, 55, 74, 12},        {Shell::kTrackingSlider, 121, 85, 116, 15},
        {Shell::kFirstTrackingStep, 122, 99, 30, 14}, {Shell::kFirstTrackingStep + 3, 222, 99, 30, 14},
        {Shell::kTrackingText, 245, 86, 27, 12},    {Shell::kMixSlider, 121, 132, 116, 15},
        {Shell::kMixText, 245, 133, 27, 12},        {Shell::kFormantKnob, 329, 51, 50, 50},
        {Shell::kFormantText, 344, 103, 20, 12},
    };
    for (const Place& p : places) {
        GControl* control = Control(p.id);
        ASSERT_NE(control, nullptr) << p.id;
        const GView::Rect frame = control->GetFrame();
        EXPECT_EQ(frame.left, p.x) << p.id;
        EXPECT_EQ(frame.top, p.y) << p.id;
        EXPECT_EQ(frame.Width(), p.w) << p.id;
        EXPECT_EQ(frame.Height(), p.h) << p.id;
    }
    ASSERT_NE(Control(Shell::kRobotButton), nullptr);
    EXPECT_EQ(Control(Shell::kRobotButton)->GetFrame().left, 122);
    EXPECT_EQ(Control(Shell::kRobotButton)->GetFrame().top, 34);
    // Each shown parameter has its widgets; Glide, Grain Size and Formants
    // have none.
    struct Bound { long index; size_t controls; };
    for (const Bound b : {Bound{P::kPitch, 2}, Bound{P::kFormant, 2}, Bound{P::kMix, 2}, Bound{P::kRobotize, 1},
                          Bound{P::kPitchBase, 2}, Bound{P::kPitchTracking, 2}, Bound{P::kGlide, 0},
                          Bound{P::kGrainSize, 0}, Bound{P::kFormants, 0}})
        EXPECT_EQ(shell_.GetBoundControls(b.index).size(), b.controls) << b.index;
    EXPECT_EQ(shell_.HasEditor(), 1);
    // Nothing sung yet: the graph strip is hidden.
    EXPECT_NE(Control(Shell::kPitchGraph)->GetVisibility(), 2);
    EXPECT_EQ(shell_.GetShownPitch(), Shell::kNoPitchShown);
    guitest::saveScreenshot(widget_, kProgram, "larynthe-defaults");
}

// Robotize off: the base and tracking controls do not take clicks, and the
// Pitch value reads in semitones; on: they do, and Pitch names a note.
TEST_F(LaryntheEditorGui, RobotizeSwitchesTheRobotControlsAndThePitchLabel) {
    Open(2, 2, kLook);
    EXPECT_TRUE(RobotControlsEnabled(false));
    EXPECT_EQ(PitchText(), "0");
    ClickTrackingStep(3);
    EXPECT_EQ(Value(P::kPitchTracking), 0.0f) << "a disabled button sets nothing";

    ClickRobotize();
    EXPECT_EQ(Value(P::kRobotize), 1.0f);
    EXPECT_EQ(PitchText(), "A 2") << "semitone 0 of the note menu is A 2";
    EXPECT_TRUE(RobotControlsEnabled(true));
    ClickTrackingStep(3);
    EXPECT_EQ(Value(P::kPitchTracking), 200.0f);
    ClickTrackingStep(0);
    EXPECT_EQ(Value(P::kPitchTracking), -100.0f);
    ClickTrackingStep(2);
    EXPECT_EQ(Value(P::kPitchTracking), 100.0f);
    // Seven semitones up: E 3 as a note, +7 as a transposition.
    shell_.SetParameter(P::kPitch, 7.0f);
    EXPECT_EQ(PitchText(), "E 3");
    shell_.SetParameter(P::kPitchBase, 5.0f);
    shell_.EditorIdle();
    QTest::qWait(50);
    guitest::saveScreenshot(widget_, kProgram, "larynthe-robotize");

    ClickRobotize();
    EXPECT_EQ(Value(P::kRobotize), 0.0f);
    EXPECT_EQ(PitchText(), "+7");
    EXPECT_TRUE(RobotControlsEnabled(false));
    EXPECT_EQ(Value(P::kPitchTracking), 0.0f) << "back from robot: tracking returns to 0";
    EXPECT_EQ(Value(P::kPitchBase), 0.0f);
    EXPECT_EQ(Control(Shell::kTrackingSlider)->GetValue(0), 100) << "the slider shows 0 % again";

    // A change from the host reaches the editor at its next refresh.
    shell_.SetParameter(P::kRobotize, 1.0f);
    EXPECT_EQ(PitchText(), "E 3");
    EXPECT_TRUE(RobotControlsEnabled(true));
}

TEST_F(LaryntheEditorGui, DragsAndClicksReachTheParameters) {
    Open(1, 1, kLook);
    // The Pitch knob (50 x 50 at (21, 51)) dragged up from its centre.
    const QPoint pitchCentre(21 + 25, 51 + 25);
    Drag(pitchCentre, pitchCentre - QPoint(0, 30));
    EXPECT_GT(Value(P::kPitch), 0.0f);
    const QPoint formantCentre(329 + 25, 51 + 25);
    Drag(formantCentre, formantCentre + QPoint(0, 30));
    EXPECT_LT(Value(P::kFormant), 0.0f);

    // The Mix thumb stands at the end of its 100-pixel track (100 %); 40
    // pixels to the left is 60 %.
    const QPoint mixThumb(121 + 106, 132 + 7);
    Drag(mixThumb, mixThumb - QPoint(40, 0));
    EXPECT_NEAR(Value(P::kMix), 60.0f, 1.0f);

    // The scale zone at the knob's top sets Pitch to step 24: 0 semitones.
    Click(QPoint(21 + 19 + 6, 51 - 8 + 7));
    EXPECT_EQ(Value(P::kPitch), 0.0f);
    // The lower right zone: step 48, +24.
    Click(QPoint(21 + 38 + 9, 51 + 40 + 5));
    EXPECT_EQ(Value(P::kPitch), 24.0f);
    shell_.EditorIdle();
    QTest::qWait(50);
    guitest::saveScreenshot(widget_, kProgram, "larynthe-dragged");
}

// 440 Hz is A of the detector's octave 3: 36 semitones above A 0, so the
// strip shows it at 360 of its 480; silence after a reset hides it.
TEST_F(LaryntheEditorGui, ASungAIsShownOnTheGraphStrip) {
    Open(1, 1, kLook);
    ClickRobotize();
    const int32_t expected = 10 * (12 * 3 + 9 - 9);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        Sing(440.0, 0.5);
        shell_.EditorIdle();
        return shell_.GetShownPitch() == expected;
    }, 5000));
    GControl* graph = Control(Shell::kPitchGraph);
    EXPECT_EQ(graph->GetVisibility(), 2);
    EXPECT_EQ(graph->GetValue(0), expected);
    QTest::qWait(50);
    guitest::saveScreenshot(widget_, kProgram, "larynthe-sung-a");

    shell_.ResetDSP();
    Sing(0.0, 0.1);
    shell_.EditorIdle();
    EXPECT_EQ(shell_.GetShownPitch(), Shell::kNoPitchShown);
    EXPECT_NE(graph->GetVisibility(), 2);
}

}  // namespace
