// Zirkolan's editor: the mode buttons switch the operating mode, and without
// an own oscillator the dial and its faders are disabled and the dial reads
// "Off"; the section switches activate their sections; the LFO view shows
// the waveform; the strip under the dial and the curve buttons pick the
// frequency curve.

#include <cmath>

#include "plugin-framework/controller.h"
#include "plugins/modulation-pitch/ring_freq_shift_shell.h"
#include "tests/plugins/modulation-pitch/editor_gui_fixture.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/drawing/text_info_mixin.h"

namespace {

using modulation_gui::kProgram;
using P = CRingFreqShiftShell::Parameter;
constexpr modulation_gui::TEditorLook kLook{605, 382, "qdr71_back_zirkol", {300, 20}};

class ZirkolanEditorGui : public modulation_gui::EditorGui<CRingFreqShiftShell> {
protected:
    std::string DialText() { return shell_.GetControl(CRingFreqShiftShell::kFrequencyText)->GetValueText(0); }
    bool Enabled(long id) { return shell_.GetControl(id)->IsEnabled(); }
    int Active(long id) { return shell_.GetControl(id)->GetActiveState(); }
    // A mode button's middle: buttons of 32 x 16 at these corners.
    void ClickMode(int x, int y) { QTest::mouseClick(widget_, Qt::LeftButton, {}, QPoint(x + 16, y + 8)); }
};

TEST_F(ZirkolanEditorGui, ModeButtonsSwitchTheOscillatorAndTheDialText) {
    Open(2, 2, kLook);
    shell_.EditorIdle();
    guitest::saveScreenshot(widget_, kProgram, "zirkolan-defaults");
    // The default dial: -0.7 on the exponential curve.
    const double hz = (std::pow(10.0, -3.5) - std::pow(10.0, 3.5)) / (1e5 - 1e-5) * 5000.0;
    char expected[32];
    std::snprintf(expected, sizeof expected, "%3.1f Hz", hz);
    EXPECT_EQ(DialText(), expected);
    ClickMode(125, 34);  // "Ringmodulation Sidechain"
    EXPECT_EQ(Value(P::kOperatingMode), 1.0f);
    shell_.EditorIdle();
    EXPECT_EQ(DialText(), "Off");
    for (long id : {12L, 14L, 16L, 17L, 18L}) EXPECT_FALSE(Enabled(id)) << id;
    guitest::saveScreenshot(widget_, kProgram, "zirkolan-sidechain");
    ClickMode(91, 34);  // "Ringmodulation Sine"
    EXPECT_EQ(Value(P::kOperatingMode), 0.0f);
    shell_.EditorIdle();
    EXPECT_EQ(DialText(), expected);
    for (long id : {12L, 14L, 16L, 17L, 18L}) EXPECT_TRUE(Enabled(id)) << id;
    ClickMode(55, 34);  // "Frequency Shift Dual"
    EXPECT_EQ(Value(P::kOperatingMode), 3.0f);
}

TEST_F(ZirkolanEditorGui, SectionSwitchesActivateTheirControlsAndTheLfoViewDraws) {
    Open(2, 2, kLook);
    shell_.EditorIdle();
    EXPECT_EQ(Active(36), 0) << "the follower starts off";
    EXPECT_EQ(Active(CRingFreqShiftShell::kLfoView), 0);
    const QImage before = Shot();
    QTest::mouseClick(widget_, Qt::LeftButton, {}, QPoint(21 + 15, 285 + 7));
    QTest::mouseClick(widget_, Qt::LeftButton, {}, QPoint(219 + 15, 285 + 7));
    EXPECT_EQ(Value(P::kEnvOn), 1.0f);
    EXPECT_EQ(Value(P::kLfoOn), 1.0f);
    shell_.EditorIdle();
    EXPECT_EQ(Active(36), 2);
    EXPECT_EQ(Active(CRingFreqShiftShell::kLfoView), 2);
    // The square wave's view differs from the inactive one it replaced.
    const QImage after = Shot();
    long changed = 0;
    for (int y = 282; y < 282 + 84; ++y)
        for (int x = 313; x < 313 + 116; ++x) changed += before.pixel(x, y) != after.pixel(x, y);
    EXPECT_GT(changed, 100);
    guitest::saveScreenshot(widget_, kProgram, "zirkolan-sections-on");
}

// The dial's mode strip runs from (220, 196) to (265, 206): its left half
// is the menu's first entry ("Exponential", 1), its right half the second
// ("Linear", 0). The buttons under their captions pick the same.
TEST_F(ZirkolanEditorGui, TheDialsStripAndTheCurveButtonsPickTheCurve) {
    Open(2, 2, kLook);
    shell_.EditorIdle();
    ASSERT_EQ(Value(P::kShiftMode), 1.0f) << "exponential by default";
    const auto click = [this](int x, int y) { QTest::mouseClick(widget_, Qt::LeftButton, {}, QPoint(x, y)); };
    const long dialValue = shell_.GetControl(CRingFreqShiftShell::kFrequencyDial)->GetValue(0);
    click(258, 201);
    EXPECT_EQ(Value(P::kShiftMode), 0.0f);
    EXPECT_EQ(shell_.GetControl(CRingFreqShiftShell::kFrequencyDial)->GetValue(0), dialValue) << "the knob stays";
    shell_.EditorIdle();
    // -0.7 of 5000 Hz on the straight curve.
    EXPECT_EQ(DialText(), "-3500 Hz");
    guitest::saveScreenshot(widget_, kProgram, "zirkolan-linear");
    click(226, 201);
    EXPECT_EQ(Value(P::kShiftMode), 1.0f);
    click(197 + 16, 206 + 8);  // under "Lin"
    EXPECT_EQ(Value(P::kShiftMode), 0.0f);
    click(241 + 16, 206 + 8);  // under "Exp"
    EXPECT_EQ(Value(P::kShiftMode), 1.0f);
}

// The spot of 7 x 9 at the top of the dial, (238, 57), sets the frequency
// halfway along its range of -1 to 1: no shift at all.
TEST_F(ZirkolanEditorGui, TheSpotAtTheDialsTopSetsTheFrequencyHalfway) {
    Open(2, 2, kLook);
    shell_.EditorIdle();
    ASSERT_NEAR(Value(P::kFrequency), -0.7f, 1e-6f);
    QTest::mouseClick(widget_, Qt::LeftButton, {}, QPoint(147 + 91 + 3, 40 + 17 + 4));
    EXPECT_NEAR(Value(P::kFrequency), 0.0f, 1e-6f);
    shell_.EditorIdle();
    EXPECT_EQ(DialText(), "0.000 Hz");
}

// The dial's frequency and the value texts are written in the standard
// outline font, not in the bitmap font the program starts its texts with,
// and are not cut off at their boxes.
TEST_F(ZirkolanEditorGui, TheDialAndTheValueTextsAreWrittenInTheOutlineFont) {
    Open(2, 2, kLook);
    // The sections on, so that every value text is drawn at full strength.
    QTest::mouseClick(widget_, Qt::LeftButton, {}, QPoint(21 + 15, 285 + 7));
    QTest::mouseClick(widget_, Qt::LeftButton, {}, QPoint(219 + 15, 285 + 7));
    shell_.EditorIdle();
    const long outline = GStandardFontId(kStandardOutlineFont);
    ASSERT_NE(outline, 0);
    ASSERT_NE(outline, fonts_.bitmap);
    guitest::saveScreenshot(widget_, kProgram, "zirkolan-outline-font");
    const long valueTexts[] = {13, 15, 21, 23, 26, 28, 30, 32, 34, 37, 39, 41, 44, 46, 48,
                               CRingFreqShiftShell::kFrequencyText};
    for (long id : valueTexts) {
        SCOPED_TRACE(id);
        auto* text = dynamic_cast<GTextInfoMixin*>(shell_.GetControl(id));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetTextInfo(0, 0).GetTextFont(), outline);
    }
    struct TText {
        long id;
        const char* name;
        QRect box;  // where the editor's layout puts it
    };
    const TText drawn[] = {
        {CRingFreqShiftShell::kFrequencyText, "dial", {204, 126, 78, 14}},
        {13, "env-to-osc", {60, 194, 35, 12}},
        {48, "lfo-rate", {528, 358, 33, 12}},
    };
    for (const TText& t : drawn) {
        SCOPED_TRACE(t.name);
        ASSERT_EQ(FrameOf(t.id), t.box);
        const TTextShots shots = ShotsOfOwnFontText(t.id, t.box);
        const auto edges = shots.AtTheEdges(t.box);
        // A letter's tip may touch a side; a letter cut there crosses it.
        EXPECT_LE(edges.left, 2) << "cut off at the left";
        EXPECT_LE(edges.right, 2) << "cut off at the right";
        EXPECT_EQ(edges.top + edges.bottom, 0) << "cut off at the top or bottom";
        SaveEnlarged(shots.asDrawn, t.box, std::string("zirkolan-") + t.name + "-outline");
        SaveEnlarged(shots.inBitmapFont, t.box, std::string("zirkolan-") + t.name + "-bitmap");
    }
}

}  // namespace
