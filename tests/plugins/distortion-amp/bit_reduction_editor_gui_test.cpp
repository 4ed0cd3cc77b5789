// Krumblar's editor on its generated artwork in a real host view drawn off
// screen: the faders and the slider reach their parameters under real mouse
// drags, the clip-mode buttons pick the clip mode, and the graph redraws
// the transfer curve when a setting changes.

#include "plugins/distortion-amp/bit_reduction_shell.h"
#include "tests/plugins/modulation-pitch/editor_gui_fixture.h"

namespace {

constexpr const char* kProgram = "plugins_distortion_amp_gui_tests";
using P = CBitReductionShell::Parameter;
using C = CBitReductionShell::Control;
// (3, 178) is background: below the faders, left of the slider.
constexpr modulation_gui::TEditorLook kLook{372, 183, "uv_fx_back_krumblar", {3, 178}};
// The graph at (128, 18), 139 x 118.
const QRect kGraph(128, 18, 139, 118);

class KrumblarEditorGui : public modulation_gui::EditorGui<CBitReductionShell> {
protected:
    QPoint CentreOf(long control) {
        GControl* c = shell_.GetControl(control);
        if (!c) return {};
        const auto r = c->GetFrame();
        return QPoint(int((r.left + r.right) / 2), int((r.top + r.bottom) / 2));
    }
};

TEST_F(KrumblarEditorGui, ControlsReachTheirParametersAndTheCurveFollows) {
    Open(2, 2, kLook);
    guitest::saveScreenshot(widget_, kProgram, "krumblar");
    const QImage before = Shot();
    // The resolution fader: a drag down lowers the bits, and the curve
    // turns into coarser steps.
    const float bits = Value(P::kResolution);
    const QPoint fader = CentreOf(C::kResolutionFader);
    ASSERT_FALSE(fader.isNull());
    Drag(fader, fader + QPoint(0, 200));
    EXPECT_LT(Value(P::kResolution), bits);
    EXPECT_EQ(Value(P::kDrive), 6.0f) << "the drive keeps its value";
    ASSERT_TRUE(QTest::qWaitFor([&] {
        shell_.EditorIdle();
        return Shot().copy(kGraph) != before.copy(kGraph);
    }, 3000));
    guitest::saveScreenshot(widget_, kProgram, "krumblar-coarse");
    // The rate slider: a drag right raises the factor.
    const float factor = Value(P::kDownsampling);
    const QPoint slider = CentreOf(C::kDownsamplingSlider);
    Drag(slider, slider + QPoint(60, 0));
    EXPECT_GT(Value(P::kDownsampling), factor);
}

TEST_F(KrumblarEditorGui, ModeButtonsPickTheClipMode) {
    Open(1, 1, kLook);
    EXPECT_EQ(Value(P::kClipMode), 1.0f);
    std::vector<float> modes;
    for (long button : {C::kFoldButton, C::kWrapButton, C::kClipButton}) {
        const QPoint centre = CentreOf(button);
        ASSERT_FALSE(centre.isNull()) << button;
        QTest::mouseClick(widget_, Qt::LeftButton, {}, centre);
        modes.push_back(Value(P::kClipMode));
    }
    guitest::saveScreenshot(widget_, kProgram, "krumblar-mono");
    // Three different modes, one per button.
    EXPECT_NE(modes[0], modes[1]);
    EXPECT_NE(modes[1], modes[2]);
    EXPECT_NE(modes[0], modes[2]);
}

}  // namespace
