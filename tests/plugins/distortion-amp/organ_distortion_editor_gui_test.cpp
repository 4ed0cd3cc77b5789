// Krazzel II's editor in the organ look, on its generated artwork in a real
// host view drawn off screen: each knob reaches its own parameter under
// real mouse drags, and the type field shows the type's name.

#include "dsp/organ_distortion_module.h"
#include "plugins/distortion-amp/organ_distortion_dsp.h"
#include "plugins/distortion-amp/organ_distortion_shell.h"
#include "tests/plugins/modulation-pitch/editor_gui_fixture.h"
#include "toolkit/views/controls/pop_up_menu.h"

namespace {

constexpr const char* kProgram = "plugins_distortion_amp_gui_tests";
using P = COrganDistortionShell::Parameter;
// (3, 98) is background: below the knobs and left of the type field.
constexpr modulation_gui::TEditorLook kLook{269, 102, "mpl5_back_04", {3, 98}};

class KrazzelIIEditorGui : public modulation_gui::EditorGui<COrganDistortionShell> {
protected:
    // The organ knob at (x, y), 34 pixels square: a drag up from its centre
    // (17, 17) raises it.
    void RaiseKnob(int x, int y) { Drag(QPoint(x + 17, y + 17), QPoint(x + 17, y + 17 - 40)); }
};

TEST_F(KrazzelIIEditorGui, EachKnobReachesItsOwnParameter) {
    Open(2, 2, kLook);
    guitest::saveScreenshot(widget_, kProgram, "krazzel-ii");
    struct Knob {
        int x, y;
        long parameter;
    };
    for (const Knob& knob : {Knob{57, 21, P::kPreGain}, Knob{117, 21, P::kDrive}, Knob{177, 21, P::kTone}}) {
        float before[P::kParameterCount] = {};
        for (long p = 1; p < P::kParameterCount; ++p) before[p] = Value(p);
        RaiseKnob(knob.x, knob.y);
        for (long p = 1; p < P::kParameterCount; ++p) {
            if (p == knob.parameter) EXPECT_GT(Value(p), before[p]) << "knob at " << knob.x;
            else EXPECT_EQ(Value(p), before[p]) << "knob at " << knob.x << " moved parameter " << p;
        }
    }
    guitest::saveScreenshot(widget_, kProgram, "krazzel-ii-turned");
    // The turned drive reached the chains on the next block.
    shell_.Reset();
    EXPECT_GT(shell_.GetOrganDistortion()->Left().GetStageGain1(), 0.08f);
}

TEST_F(KrazzelIIEditorGui, TypeFieldFollowsTheType) {
    Open(1, 1, kLook);
    auto* field = dynamic_cast<GPopUpMenu*>(shell_.GetControl(10));
    ASSERT_NE(field, nullptr);
    const QImage growl = Shot();
    shell_.SetParameter(P::kDistType, 2.0f);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        shell_.EditorIdle();
        return Shot().copy(112, 64, 38, 12) != growl.copy(112, 64, 38, 12);
    }, 3000));
    guitest::saveScreenshot(widget_, kProgram, "krazzel-ii-nasty");
    EXPECT_EQ(shell_.GetPerformance(), 2.0f);
}

}  // namespace
