// Quenta's editor: the sweep range's two thumbs keep floor at or below
// ceiling as a user drags them, the LFO mix slider's left box shows the
// first LFO's share, and the switches toggle their parameters.

#include <cmath>

#include "plugin-framework/controller.h"
#include "plugins/modulation-pitch/phaser_shell.h"
#include "tests/plugins/modulation-pitch/editor_gui_fixture.h"
#include "toolkit/views/controls/control.h"

namespace {

using modulation_gui::kProgram;
using P = CPhaserShell::Parameter;
constexpr modulation_gui::TEditorLook kLook{648, 256, "uv_fx_back_quenta_02", {3, 250}};

class PhaserShell : public CPhaserShell {
public:
    PhaserShell() : CPhaserShell(0) {}
};

class QuentaEditorGui : public modulation_gui::EditorGui<PhaserShell> {
protected:
    // The double fader at (164, 49): its track from (176, 64), a thumb's
    // centre 12 pixels in, from y 64 + 110 (lowest step) to 64 + 11.
    QPoint SweepThumb(long parameter) {
        CCTRLController* c = shell_.GetController(parameter);
        const double share = static_cast<double>(c->GetStep()) / static_cast<double>(c->GetStepCount());
        return QPoint(188, static_cast<int>(std::lround(64 + 110 - 99 * share)));
    }
    long Step(long parameter) { return shell_.GetController(parameter)->GetStep(); }
};

TEST_F(QuentaEditorGui, RaisingTheFloorPastTheCeilingTakesTheCeilingAlong) {
    Open(2, 2, kLook);
    guitest::saveScreenshot(widget_, kProgram, "quenta-defaults");
    const long ceiling = Step(P::kSweepCeiling);
    ASSERT_LT(Step(P::kSweepFloor), ceiling);
    // The floor's thumb to the top of the track.
    Drag(SweepThumb(P::kSweepFloor), QPoint(188, 64 + 11 - 8));
    EXPECT_GT(Step(P::kSweepFloor), ceiling);
    EXPECT_EQ(Step(P::kSweepCeiling), Step(P::kSweepFloor)) << "the ceiling follows the floor up";
    // The ceiling's thumb (now level with the floor's) to the bottom: the
    // floor follows it down.
    shell_.SetParameter(P::kSweepFloor, 40.0f);
    shell_.SetParameter(P::kSweepCeiling, 10000.0f);
    shell_.EditorIdle();
    const long floor = Step(P::kSweepFloor);
    Drag(SweepThumb(P::kSweepCeiling), QPoint(188, 64 + 110 + 8));
    EXPECT_LT(Step(P::kSweepCeiling), floor);
    EXPECT_EQ(Step(P::kSweepFloor), Step(P::kSweepCeiling)) << "the floor follows the ceiling down";
}

TEST_F(QuentaEditorGui, TheLfoMixSliderShowsTheFirstLfosShareBesideIt) {
    Open(2, 2, kLook);
    GControl* share = shell_.GetControl(CPhaserShell::kLfo1ShareLabel);
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->GetValueText(0), "100") << "LFO Mix 0: all of it LFO 1";
    // The slider at (349, 165): its track 13 pixels lower, its thumb's
    // centre from x 361 (0 %) to 480 (100 %), the bar from the middle.
    Drag(QPoint(361, 165 + 25), QPoint(361 + 80, 165 + 25));
    const float mix = Value(P::kLfoMix);
    ASSERT_GT(mix, 50.0f);
    ASSERT_LT(mix, 90.0f);
    shell_.EditorIdle();
    EXPECT_EQ(share->GetValueText(0), std::to_string(100 - std::lround(mix)));
    EXPECT_EQ(share->GetValueUnit(0), "%");
    guitest::saveScreenshot(widget_, kProgram, "quenta-lfo-mix");
}

TEST_F(QuentaEditorGui, TheSwitchesToggleFeedbackFilterAndWarmth) {
    Open(2, 2, kLook);
    ASSERT_EQ(Value(P::kFeedbackFilter), 0.0f);
    ASSERT_EQ(Value(P::kWarmth), 0.0f);
    QTest::mouseClick(widget_, Qt::LeftButton, {}, QPoint(45 + 12, 9 + 8));
    EXPECT_EQ(Value(P::kFeedbackFilter), 1.0f);
    EXPECT_EQ(Value(P::kWarmth), 0.0f);
    QTest::mouseClick(widget_, Qt::LeftButton, {}, QPoint(616 + 12, 221 + 8));
    EXPECT_EQ(Value(P::kWarmth), 1.0f);
    QTest::mouseClick(widget_, Qt::LeftButton, {}, QPoint(45 + 12, 9 + 8));
    EXPECT_EQ(Value(P::kFeedbackFilter), 0.0f);
    guitest::saveScreenshot(widget_, kProgram, "quenta-warmth-on");
}

}  // namespace
