// Vorquen's editor in the organ look: the speed buttons set "Rotor Speed"
// and show it (also when the speed changes elsewhere), and each slider
// reaches its own parameter.

#include "plugins/modulation-pitch/rotary_speaker_shell.h"
#include "tests/plugins/modulation-pitch/editor_gui_fixture.h"
#include "toolkit/views/controls/control.h"

namespace {

using modulation_gui::kProgram;
using S = CRotarySpeakerShell;
constexpr modulation_gui::TEditorLook kLook{269, 134, "mpl5_back_05", {3, 130}};

class VorquenEditorGui : public modulation_gui::EditorGui<CRotarySpeakerShell> {
protected:
    // A group member is on at its own position (its highest value) and
    // off below it.
    bool Lit(long id) {
        GControl* button = shell_.GetControl(id);
        return button->GetValue(0) == button->GetMaxValue(0);
    }
    void ExpectLit(long id) {
        for (long button : {S::kChoraleButton, S::kBrakeButton, S::kTremoloButton})
            EXPECT_EQ(Lit(button), button == id) << "button " << button;
    }
};

TEST_F(VorquenEditorGui, SpeedButtonsSetTheSpeedAndShowIt) {
    Open(1, 2, kLook);
    guitest::saveScreenshot(widget_, kProgram, "vorquen-defaults");
    // Each button 40 x 16; a click in its middle.
    struct TCase {
        long button;
        int x;
        float speed;
    };
    const TCase cases[] = {{S::kTremoloButton, 157, 2.0f}, {S::kBrakeButton, 110, 1.0f}, {S::kChoraleButton, 64, 0.0f}};
    for (const TCase& c : cases) {
        QTest::mouseClick(widget_, Qt::LeftButton, {}, QPoint(c.x + 20, 7 + 8));
        EXPECT_EQ(Value(S::kRotorSpeed), c.speed) << "button " << c.button;
        shell_.EditorIdle();
        ExpectLit(c.button);
    }
    // A speed set from outside the editor lights its button.
    shell_.SetParameter(S::kRotorSpeed, 2.0f);
    ASSERT_TRUE(QTest::qWaitFor([&] { shell_.EditorIdle(); return Lit(S::kTremoloButton); }, 3000));
    ExpectLit(S::kTremoloButton);
    guitest::saveScreenshot(widget_, kProgram, "vorquen-tremolo");
}

TEST_F(VorquenEditorGui, EachSliderReachesItsOwnParameter) {
    Open(1, 2, kLook);
    // The sliders (89 x 10 at x 132) run from x 139 to 213 on row y + 6.
    const long parameters[] = {S::kFastRate, S::kInertiaScale, S::kMicDistance, S::kMicAngle};
    const int rows[] = {36, 54, 72, 90};
    for (int i = 0; i < 4; ++i) {
        float others[4];
        for (int j = 0; j < 4; ++j) others[j] = Value(parameters[j]);
        // Along the track to its left end, then to its right end: the
        // slider follows the pointer from wherever its thumb stood.
        Drag(QPoint(176, rows[i] + 6), QPoint(120, rows[i] + 6));
        const float low = Value(parameters[i]);
        Drag(QPoint(139, rows[i] + 6), QPoint(230, rows[i] + 6));
        EXPECT_GT(Value(parameters[i]), low) << "slider " << i;
        for (int j = 0; j < 4; ++j)
            if (j != i) EXPECT_EQ(Value(parameters[j]), others[j]) << "slider " << i << " moved parameter " << j;
    }
    guitest::saveScreenshot(widget_, kProgram, "vorquen-sliders");
}

}  // namespace
