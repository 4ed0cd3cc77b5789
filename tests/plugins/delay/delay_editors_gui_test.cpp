// Spulvo's and Duplenne's editors on their generated artwork, in a real host
// view drawn off screen: each control, dragged or clicked as a user would,
// reaches its own parameter; the controls that only show a state stay put;
// and Duplenne's note-delay displays follow the notes, the grooves and the
// host tempo.

#include <cmath>
#include <cstdio>
#include <string>

#include "plugins/delay/dual_delay_shell.h"
#include "plugins/delay/tape_echo_shell.h"
#include "tests/plugins/modulation-pitch/editor_gui_fixture.h"
#include "toolkit/views/controls/control.h"

namespace {

constexpr const char* kProgram = "plugins_delay_gui_tests";
using T = CTapeEchoShell;
using D = CDualDelayShell;

// The factory's vertical fader at (x, y): the thumb's centre runs from
// y + 111 (minimum) up to y + 12 (maximum), 24 pixels right of x.
QPoint FaderAt(long x, long y, float share) {
    return QPoint(static_cast<int>(x) + 24, static_cast<int>(std::lround(y + 111 - 99.0f * share)));
}
// The horizontal slider at (x, y): its track 12 pixels lower, the thumb's
// centre from x + 12 (minimum) to x + 131 (maximum), 12 pixels into it.
QPoint SliderAt(long x, long y, float share) {
    return QPoint(static_cast<int>(std::lround(x + 12 + 119.0f * share)), static_cast<int>(y) + 24);
}
// The middle of a note button (26 x 16) or a switch (24 x 14 or 24 x 16).
QPoint ButtonAt(long x, long y) { return QPoint(static_cast<int>(x) + 12, static_cast<int>(y) + 7); }

// The delay of a note value at a tempo: a whole note lasts four beats, and
// the groove stretches it (50 straight, 75 dotted).
double NoteDelayMs(double groove, double note, double bpm) { return groove / 50.0 * 4.0 / note * 60000.0 / bpm; }

std::string NoteDelayText(double groove, double note, double bpm) {
    char text[32];
    std::snprintf(text, sizeof text, "%4.0f ms", NoteDelayMs(groove, note, bpm));
    return text;
}

class SpulvoEditorGui : public modulation_gui::EditorGui<CTapeEchoShell> {
protected:
    void Open() { EditorGui::Open(2, 2, {569, 214, "uv_fx_back_tapedelay_02", {5, 205}}); }
};

class DuplenneEditorGui : public modulation_gui::EditorGui<CDualDelayShell> {
protected:
    void Open() {
        shell_.SetTempo(120.0f);
        EditorGui::Open(2, 2, {465, 318, "uv_fx_back_stereodelay", {5, 310}});
    }
    std::string Text(long id) { return shell_.GetControl(id) ? shell_.GetControl(id)->GetValueText(0) : "?"; }
    bool Shown(long id) { return shell_.GetControl(id) && shell_.GetControl(id)->IsShown(); }
};

TEST_F(SpulvoEditorGui, FadersSlidersAndKnobsReachTheirParameters) {
    Open();
    guitest::saveScreenshot(widget_, kProgram, "spulvo-defaults");
    Drag(FaderAt(11, 22, 30.0f / 99.0f), FaderAt(11, 22, 1.0f) + QPoint(0, -10));
    EXPECT_EQ(Value(T::kFeedback), 99.0f);
    Drag(FaderAt(509, 45, 0.5f), FaderAt(509, 45, 0.0f) + QPoint(0, 10));
    EXPECT_EQ(Value(T::kWet), 0.0f);
    EXPECT_EQ(Value(T::kDry), 50.0f) << "dry and wet have a fader each";
    Drag(FaderAt(236, 45, 0.04f), FaderAt(236, 45, 1.0f) + QPoint(0, -10));
    EXPECT_EQ(Value(T::kSmooth), 1000.0f);
    Drag(SliderAt(294, 169, 0.0f), SliderAt(294, 169, 1.0f) + QPoint(10, 0));
    EXPECT_EQ(Value(T::kFlutterIntensity), 100.0f);
    EXPECT_EQ(Value(T::kFlutterRate), 0.0f) << "the slider above keeps its value";
    TurnKnobUp(370, 26);
    EXPECT_GT(Value(T::kLfoDepth), 0.0f);
    EXPECT_NEAR(Value(T::kLfoRate), 0.2f, 1e-4f) << "the rate knob beside it stays";
    guitest::saveScreenshot(widget_, kProgram, "spulvo-dragged");
}

TEST_F(SpulvoEditorGui, GrooveAndNoteButtonsSetTheFreeDelay) {
    Open();
    // Groove to its triplet end, then the sixteenth: the free delay follows
    // at the Delay Tempo.
    Drag(SliderAt(82, 55, 17.0f / 42.0f), SliderAt(82, 55, 0.0f) + QPoint(-10, 0));
    EXPECT_EQ(Value(T::kGroove), 33.0f);
    QTest::mouseClick(widget_, Qt::LeftButton, {}, ButtonAt(187, 90) + QPoint(1, 1));
    EXPECT_EQ(Value(T::kNote), 16.0f);
    EXPECT_NEAR(Value(T::kDelayTime), NoteDelayMs(33.0, 16.0, Value(T::kDelayTempo)), 0.1);
    QTest::mouseClick(widget_, Qt::LeftButton, {}, ButtonAt(97, 90) + QPoint(1, 1));
    EXPECT_EQ(Value(T::kNote), 2.0f);
    const double delay = NoteDelayMs(33.0, 2.0, Value(T::kDelayTempo));
    EXPECT_NEAR(Value(T::kDelayTime), delay, 0.1);
    // The delay-time label shows it at the next idle step ("%4.1f").
    char shown[16];
    std::snprintf(shown, sizeof shown, "%4.1f", delay);
    GControl* label = shell_.GetControl(T::kDelayTimeLabel);
    ASSERT_TRUE(QTest::qWaitFor([&] { shell_.EditorIdle(); return label->GetValueText(0) == shown; }, 3000))
        << label->GetValueText(0);
    // The note buttons are one radio group: only the half note's is down.
    for (long id : {T::kNoteButton2, T::kNoteButton4, T::kNoteButton8, T::kNoteButton16}) {
        GControl* button = shell_.GetControl(id);
        EXPECT_EQ(button->GetValue(0) == button->GetMaxValue(0), id == T::kNoteButton2) << id;
    }
    guitest::saveScreenshot(widget_, kProgram, "spulvo-half-note-triplet");
}

TEST_F(SpulvoEditorGui, TheCutSlidersFirstThumbIsTheLowCut) {
    Open();
    // Log steps: the thumb stands one pixel per step right of x + 12.
    const long lowStep = shell_.GetController(T::kLowCut)->GetStep();
    const long highStep = shell_.GetController(T::kHighCut)->GetStep();
    const QPoint lowThumb(82 + 12 + static_cast<int>(lowStep), 181 + 12);
    Drag(lowThumb, QPoint(60, 193));
    EXPECT_EQ(Value(T::kLowCut), 20.0f);
    // The slider hands back both thumbs as steps: the high cut keeps its
    // step (its default of 4000 Hz lies between two).
    EXPECT_EQ(shell_.GetController(T::kHighCut)->GetStep(), highStep) << "the second thumb stays";
    guitest::saveScreenshot(widget_, kProgram, "spulvo-low-cut-down");
}

TEST_F(SpulvoEditorGui, FreezeSwitchesButSyncOnlyShowsItsState) {
    Open();
    QTest::mouseClick(widget_, Qt::LeftButton, {}, ButtonAt(24, 181));
    EXPECT_EQ(Value(T::kFreeze), 1.0f);
    QTest::mouseClick(widget_, Qt::LeftButton, {}, ButtonAt(141, 19));
    EXPECT_EQ(Value(T::kSync), 0.0f) << "the Sync button is disabled";
    GControl* sync = shell_.GetControl(T::kSyncButton);
    ASSERT_NE(sync, nullptr);
    EXPECT_FALSE(sync->IsEnabled());
    // The host may still sync the delay. The layout has no control 9, so the
    // sync hooks leave the tempo controls as they are, and nothing breaks.
    EXPECT_EQ(shell_.GetControl(T::kDelayTimeRelated), nullptr);
    shell_.SetParameter(T::kSync, 1.0f);
    ASSERT_TRUE(QTest::qWaitFor([&] { shell_.EditorIdle(); return sync->GetValue(0) == sync->GetMaxValue(0); }, 3000));
    EXPECT_TRUE(shell_.GetDelayTime()->IsSynced());
    EXPECT_TRUE(shell_.GetControl(T::kDelayTempoField)->IsEnabled());
    EXPECT_TRUE(shell_.GetControl(T::kDelayTimeLabel)->IsEnabled());
    guitest::saveScreenshot(widget_, kProgram, "spulvo-synced-by-host");
}

TEST_F(DuplenneEditorGui, MillisecondModeCoversTheGroovesAndNotes) {
    Open();
    guitest::saveScreenshot(widget_, kProgram, "duplenne-defaults");
    for (long id : {D::kLeftDelayField, D::kRightDelayField}) EXPECT_TRUE(Shown(id)) << id;
    for (long id : {D::kLeftNoteDelay, D::kRightNoteDelay}) EXPECT_FALSE(Shown(id)) << id;
    for (long id : {D::kLeftGrooveSlider, D::kRightGrooveSlider, D::kLeftNoteButton2, D::kRightNoteButton16})
        EXPECT_FALSE(shell_.GetControl(id)->IsEnabled()) << id;
    // Neither the covered groove, the greyed note button nor the Beat Sync
    // button answer a user.
    Drag(SliderAt(10, 64, 17.0f / 42.0f), SliderAt(10, 64, 1.0f) + QPoint(10, 0));
    QTest::mouseClick(widget_, Qt::LeftButton, {}, ButtonAt(22, 103) + QPoint(1, 1));
    QTest::mouseClick(widget_, Qt::LeftButton, {}, ButtonAt(245, 7));
    EXPECT_EQ(Value(D::kGrooveLeft), 50.0f);
    EXPECT_EQ(Value(D::kLeftNote), 4.0f);
    EXPECT_EQ(Value(D::kBeatSync), 0.0f);
}

TEST_F(DuplenneEditorGui, MixFadersKnobsAndPhaseSwitchesReachTheirParameters) {
    Open();
    Drag(FaderAt(177, 69, 0.3f), FaderAt(177, 69, 1.0f) + QPoint(0, -10));
    EXPECT_EQ(Value(D::kLeftMix), 100.0f);
    EXPECT_EQ(Value(D::kRightMix), 30.0f) << "the right mix has its own fader";
    TurnKnobUp(384, 169);
    EXPECT_GT(Value(D::kRightFeedback), 40.0f);
    EXPECT_EQ(Value(D::kLeftFeedback), 40.0f);
    TurnKnobUp(83, 169);
    EXPECT_GT(Value(D::kCrossLeftToRight), 10.0f);
    EXPECT_EQ(Value(D::kCrossRightToLeft), 10.0f);
    // Each phase switch inverts its own path ("inv" is -1).
    QTest::mouseClick(widget_, Qt::LeftButton, {}, ButtonAt(29, 278));
    EXPECT_EQ(Value(D::kPhaseLeftFeedback), -1.0f);
    QTest::mouseClick(widget_, Qt::LeftButton, {}, ButtonAt(330, 278));
    EXPECT_EQ(Value(D::kPhaseRightToLeft), -1.0f);
    for (long p : {D::kPhaseRightFeedback, D::kPhaseLeftToRight}) EXPECT_EQ(Value(p), 1.0f) << p;
    guitest::saveScreenshot(widget_, kProgram, "duplenne-dragged");
}

TEST_F(DuplenneEditorGui, BeatSyncShowsNoteDelaysAtTheHostTempo) {
    Open();
    // Beat Sync is hidden from the host's list but a parameter all the same.
    shell_.SetParameter(D::kBeatSync, 1.0f);
    ASSERT_TRUE(QTest::qWaitFor([&] { shell_.EditorIdle(); return Shown(D::kLeftNoteDelay); }, 3000));
    EXPECT_TRUE(Shown(D::kRightNoteDelay));
    EXPECT_FALSE(Shown(D::kLeftDelayField));
    EXPECT_FALSE(Shown(D::kRightDelayField));
    EXPECT_TRUE(shell_.GetControl(D::kLeftGrooveSlider)->IsEnabled());
    EXPECT_EQ(Text(D::kLeftNoteDelay), NoteDelayText(50, 4, 120));
    // The right line's eighth note, then its groove to dotted.
    QTest::mouseClick(widget_, Qt::LeftButton, {}, ButtonAt(386, 103) + QPoint(1, 1));
    EXPECT_EQ(Value(D::kRightNote), 8.0f);
    EXPECT_EQ(Text(D::kRightNoteDelay), NoteDelayText(50, 8, 120));
    Drag(SliderAt(310, 64, 17.0f / 42.0f), SliderAt(310, 64, 1.0f) + QPoint(10, 0));
    EXPECT_EQ(Value(D::kGrooveRight), 75.0f);
    EXPECT_EQ(Text(D::kRightNoteDelay), NoteDelayText(75, 8, 120));
    EXPECT_EQ(Text(D::kLeftNoteDelay), NoteDelayText(50, 4, 120)) << "the left line is its own";
    guitest::saveScreenshot(widget_, kProgram, "duplenne-beat-sync");
    // A frozen tempo keeps the DSP at 120 BPM, but the texts show the host's.
    shell_.SetParameter(D::kTempoFreeze, 1.0f);
    shell_.FlushParameterChanges();
    shell_.SetTempo(60.0f);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        shell_.EditorIdle();
        return Text(D::kRightNoteDelay) == NoteDelayText(75, 8, 60);
    }, 3000));
    EXPECT_EQ(Text(D::kLeftNoteDelay), NoteDelayText(50, 4, 60));
    EXPECT_EQ(shell_.GetDSP()->GetTempo(), 120.0f);
    guitest::saveScreenshot(widget_, kProgram, "duplenne-host-at-60");
}

}  // namespace
