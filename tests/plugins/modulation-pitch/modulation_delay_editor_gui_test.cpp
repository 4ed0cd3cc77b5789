// Wobbelon's editor: the stereo switch frees the rates and a plate covers
// the LFO phase knob until they are linked again; the LFO mix fader's upper
// label shows the first LFO's share.

#include <cmath>
#include <string>

#include "plugins/modulation-pitch/modulation_delay_shell.h"
#include "tests/plugins/modulation-pitch/editor_gui_fixture.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/image_view.h"

namespace {

using modulation_gui::kProgram;
using W = CLfoDelayShell;
constexpr modulation_gui::TEditorLook kLook{679, 256, "uv_fx_back_wobbelon_02", {3, 250}};

class WobbelonEditorGui : public modulation_gui::EditorGui<CLfoDelayShell> {};

TEST_F(WobbelonEditorGui, TheStereoSwitchCoversThePhaseKnobWhileTheRatesRunFree) {
    Open(2, 2, kLook);
    GImageView* cover = shell_.GetPhaseCover();
    ASSERT_NE(cover, nullptr);
    GControl* phaseKnob = shell_.GetControl(W::kLfoPhaseKnob);
    ASSERT_NE(phaseKnob, nullptr);
    ASSERT_EQ(Value(W::kStereo), 0.0f) << "linked at first";
    EXPECT_TRUE(phaseKnob->IsShown());
    EXPECT_FALSE(cover->IsShown());
    guitest::saveScreenshot(widget_, kProgram, "wobbelon-linked");

    const QPoint stereoSwitch(364 + 12, 119 + 8);
    QTest::mouseClick(widget_, Qt::LeftButton, {}, stereoSwitch);
    EXPECT_EQ(Value(W::kStereo), 1.0f) << "free";
    ASSERT_TRUE(QTest::qWaitFor([&] { shell_.EditorIdle(); return cover->IsShown(); }, 3000));
    EXPECT_FALSE(phaseKnob->IsShown());
    // Free rates: the right rate moves apart from the left.
    const float right = Value(W::kRate1Right);
    shell_.SetParameter(W::kRate1Left, 3.0f);
    EXPECT_EQ(Value(W::kRate1Right), right);
    guitest::saveScreenshot(widget_, kProgram, "wobbelon-free");

    QTest::mouseClick(widget_, Qt::LeftButton, {}, stereoSwitch);
    EXPECT_EQ(Value(W::kStereo), 0.0f);
    ASSERT_TRUE(QTest::qWaitFor([&] { shell_.EditorIdle(); return !cover->IsShown(); }, 3000));
    EXPECT_TRUE(phaseKnob->IsShown());
}

TEST_F(WobbelonEditorGui, TheLfoMixFaderShowsTheFirstLfosShareAboveIt) {
    Open(2, 2, kLook);
    GControl* share = shell_.GetControl(W::kLfo1ShareLabel);
    ASSERT_NE(share, nullptr);
    const float before = Value(W::kLfoMix);
    EXPECT_EQ(share->GetValueText(0), std::to_string(100 - std::lround(before)));
    // The fader at (250, 54): its track from (262, 68), the thumb's centre
    // 12 pixels in, from y 80 (LFO Mix 0, all LFO 1) down to y 179.
    ASSERT_EQ(before, 0.0f);
    Drag(QPoint(274, 80), QPoint(274, 80 + 60));
    const float mix = Value(W::kLfoMix);
    ASSERT_GT(mix, 30.0f);
    ASSERT_LT(mix, 90.0f);
    shell_.EditorIdle();
    EXPECT_EQ(share->GetValueText(0), std::to_string(100 - std::lround(mix)));
    guitest::saveScreenshot(widget_, kProgram, "wobbelon-lfo-mix");
}

TEST_F(WobbelonEditorGui, MonoHasNoStereoControls) {
    Open(1, 1, kLook);
    EXPECT_EQ(shell_.GetPhaseCover(), nullptr);
    for (long id : {long{W::kLfoPhaseKnob}, long{W::kStereoButton}, 20L, 26L}) EXPECT_EQ(shell_.GetControl(id), nullptr) << id;
    guitest::saveScreenshot(widget_, kProgram, "wobbelon-mono");
}

}  // namespace
