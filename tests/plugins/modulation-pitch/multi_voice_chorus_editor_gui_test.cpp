// Plurvo's editor: every control sits where its layout puts it and moves
// its own parameter only, and the voice picture follows the LFO, random and
// voice controls: its settings on every change, its pixels on the next
// pulse.

#include <cmath>
#include <optional>

#include "plugins/modulation-pitch/multi_voice_chorus_shell.h"
#include "tests/plugins/modulation-pitch/editor_gui_fixture.h"
#include "toolkit/views/controls/control.h"

namespace {

using modulation_gui::kProgram;
using P = CMultiVoiceChorusShell::Parameter;
using C = CMultiVoiceChorusShell::Control;

// The factory's vertical fader at (x, y): the thumb's centre runs from
// y + 111 (minimum) up to y + 12 (maximum), 24 pixels right of x.
QPoint FaderAt(long x, long y, float share) {
    return QPoint(static_cast<int>(x) + 24, static_cast<int>(std::lround(y + 111 - 99.0f * share)));
}
// The horizontal slider at (x, y): the thumb's centre from x + 12 to
// x + 131, 24 pixels below y.
QPoint SliderAt(long x, long y, float share) {
    return QPoint(static_cast<int>(std::lround(x + 12 + 119.0f * share)), static_cast<int>(y) + 24);
}

constexpr QRect kGraphArea(234, 54, 149, 148);

class PlurvoEditorGui : public modulation_gui::EditorGui<CMultiVoiceChorusShell> {
protected:
    void OpenPlurvo() { Open(1, 2, {476, 348, "uv_fx_back_plurvo", {470, 340}}); }
    float Word(int word) {
        const std::optional<float> value = shell_.GetVoiceGraphWord(word);
        EXPECT_TRUE(value.has_value()) << word;
        return value.value_or(NAN);
    }
    // Runs pulses until the picture has been redrawn.
    void Redraw() {
        ASSERT_TRUE(QTest::qWaitFor([&] {
            shell_.EditorIdle();
            return !shell_.IsVoiceGraphMarked();
        }, 3000));
    }
};

TEST_F(PlurvoEditorGui, ControlsAreLaidOutOnTheirParametersAndThePictureStartsFromTheDefaults) {
    OpenPlurvo();
    guitest::saveScreenshot(widget_, kProgram, "plurvo-defaults");
    struct Placed { long control; long parameter; QPoint corner; };
    const Placed placed[] = {
        {C::kIntensity1Fader, P::kIntensity1, {22, 52}},    {C::kIntensity2Fader, P::kIntensity2, {94, 52}},
        {C::kRandomIntensityFader, P::kRandomIntensity, {166, 52}}, {C::kRate1Knob, P::kRate1, {10, 213}},
        {C::kRate2Knob, P::kRate2, {82, 213}},              {C::kRandomRateKnob, P::kRandomRate, {154, 213}},
        {C::kVoicesSlider, P::kVoices, {236, 15}},          {C::kPhaseKnob, P::kPhase, {258, 211}},
        {C::kSpreadSlider, P::kSpread, {237, 299}},         {C::kMixFader, P::kMix, {409, 52}},
        {C::kVolumeKnob, P::kEffectVolume, {397, 213}},
    };
    for (const Placed& p : placed) {
        GControl* control = shell_.GetControl(p.control);
        ASSERT_NE(control, nullptr) << p.control;
        const auto bound = shell_.GetBoundControls(p.parameter);
        EXPECT_NE(std::find(bound.begin(), bound.end(), control), bound.end()) << p.control;
        // Each control lies within a few pixels of its layout position
        // (sliders and knobs are offset inside their factory box).
        const QPoint centre = p.corner + QPoint(20, 20);
        EXPECT_EQ(shell_.GetParameterAtPoint(centre.x(), centre.y() + (p.control == C::kVoicesSlider ||
                                                                       p.control == C::kSpreadSlider ? 10 : 0)),
                  p.parameter)
            << p.control;
    }
    ASSERT_NE(shell_.GetVoiceGraph(), nullptr);
    // Defaults: 3 voices of 1..8, LFO intensities 20 % and 5 %, rate 1 at
    // 0.7 Hz (step 21 of 120: 0..2 Hz over steps 0..60), random rate 2 Hz
    // (step 10 of 90 over 1..10 Hz), random intensity 0.
    EXPECT_FLOAT_EQ(Word(13), 1.0f + 7.0f * (2.0f / 7.0f));
    EXPECT_FLOAT_EQ(Word(15), -0.5f * 0.20f);
    EXPECT_FLOAT_EQ(Word(56), -0.5f * 0.05f);
    EXPECT_FLOAT_EQ(Word(16), 0.7f * (21.0f / 120.0f));
    EXPECT_FLOAT_EQ(Word(46), 1.0f - 0.4f * (10.0f / 90.0f));
    EXPECT_FLOAT_EQ(Word(45), 0.0f);
    // Settings no control writes keep the picture's starting values.
    EXPECT_FLOAT_EQ(Word(35), -0.66f);
    EXPECT_FLOAT_EQ(Word(2), 0.41f);
}

TEST_F(PlurvoEditorGui, VoicesSliderAtItsMaximumSetsEightVoicesAndRedrawsThePicture) {
    OpenPlurvo();
    Redraw();
    const QImage before = Shot().copy(kGraphArea);
    Drag(SliderAt(236, 15, 2.0f / 7.0f), SliderAt(236, 15, 1.0f) + QPoint(10, 0));
    EXPECT_EQ(Value(P::kVoices), 8.0f);
    EXPECT_EQ(Value(P::kMix), 50.0f) << "the mix stays";
    ASSERT_TRUE(QTest::qWaitFor([&] {
        shell_.EditorIdle();
        return shell_.GetVoiceGraphWord(13) == 8.0f;
    }, 3000));
    Redraw();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Shot().copy(kGraphArea) != before; }, 3000))
        << "eight voices draw another picture";
    guitest::saveScreenshot(widget_, kProgram, "plurvo-eight-voices");
    // A pulse without a change leaves the picture unmarked.
    shell_.EditorIdle();
    EXPECT_FALSE(shell_.IsVoiceGraphMarked());
}

TEST_F(PlurvoEditorGui, FadersKnobsAndSpreadReachTheirParametersAndTheLfoSettings) {
    OpenPlurvo();
    Drag(FaderAt(22, 52, 0.2f), FaderAt(22, 52, 1.0f) + QPoint(0, -10));
    EXPECT_EQ(Value(P::kIntensity1), 100.0f);
    Drag(FaderAt(166, 52, 0.0f), FaderAt(166, 52, 1.0f) + QPoint(0, -10));
    EXPECT_EQ(Value(P::kRandomIntensity), 100.0f);
    Drag(FaderAt(409, 52, 0.5f), FaderAt(409, 52, 0.0f) + QPoint(0, 10));
    EXPECT_EQ(Value(P::kMix), 0.0f);
    const float rate2 = Value(P::kRate2), volume = Value(P::kEffectVolume), phase = Value(P::kPhase);
    TurnKnobUp(82, 213);
    EXPECT_GT(Value(P::kRate2), rate2);
    TurnKnobUp(397, 213);
    EXPECT_GT(Value(P::kEffectVolume), volume);
    EXPECT_EQ(Value(P::kPhase), phase) << "the phase stays";
    const float spread = Value(P::kSpread);
    Drag(SliderAt(237, 299, 0.75f), SliderAt(237, 299, 1.0f) + QPoint(10, 0));
    EXPECT_NE(Value(P::kSpread), spread);
    EXPECT_EQ(Value(P::kIntensity1), 100.0f) << "the other controls keep their values";
    EXPECT_EQ(Value(P::kVoices), 3.0f);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        shell_.EditorIdle();
        return shell_.GetVoiceGraphWord(15) == -0.5f && shell_.GetVoiceGraphWord(45) == 0.2f;
    }, 3000)) << "LFO 1 and random intensities at their maxima";
    // Rate 2's default 5.5 Hz lies on the upper segment, 2..20 Hz over
    // steps 60..120.
    const float defaultRate2Step = std::round(60.0f + (5.5f - 2.0f) / 18.0f * 60.0f);
    EXPECT_GT(Word(57), 0.7f * defaultRate2Step / 120.0f) << "rate 2 turned up";
    Redraw();
    guitest::saveScreenshot(widget_, kProgram, "plurvo-dragged");
}

}  // namespace
