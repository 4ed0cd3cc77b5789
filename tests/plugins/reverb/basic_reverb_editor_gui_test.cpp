// Lumco's, Esmora's and Kolvan's editors as a user meets them: opened in a real host
// view drawn off screen on the bundled artwork, their controls found where
// the layout puts them, screenshots kept, and a mouse drag on a fader that
// reaches the reverb engine; Kolvan's envelope outline follows its knobs.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "plugins/reverb/basic_reverb_shell.h"
#include "plugins/reverb/simple_reverb_shell.h"
#include "plugins/reverb/adsr_reverb_shell.h"
#include "tests/plugins/reverb/reverb_editor_gui_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/plugin-framework/test_host.h"
#include "toolkit/editors/sliders/fx_slider_linear.h"
#include "toolkit/foundation/main.h"
#include "toolkit/foundation/resources.h"
#include "toolkit/images/image.h"
#include "toolkit/views/controls/control.h"

namespace {

namespace appkit = platform::appkit;
using reverb_gui::ReverbEditorGui;
using C = CBasicReverbShell::Control;
using P = CBasicReverbShell::Parameter;

constexpr const char* kProgram = "plugins_reverb_gui_tests";

using LumcoEditorGui = ReverbEditorGui<CBasicReverbShell, 309, 174>;
using EsmoraEditorGui = ReverbEditorGui<CSimpleReverbShell, 520, 229>;

TEST_F(LumcoEditorGui, ShowsItsControlsWhereTheLayoutPutsThem) {
    EXPECT_EQ(shell_.GetEditorSize().width, 309);
    EXPECT_EQ(shell_.GetEditorSize().height, 174);
    // Every control of the layout exists, bound to its parameter, at its place.
    struct Place { long id; long x; long y; };
    const Place places[] = {{C::kPreDelayFader, 16, 24}, {C::kReflectivityKnob, 80, 23}, {C::kRoomSizeKnob, 157, 23},
                            {C::kDensitySlider, 82, 127}, {C::kMixFader, 247, 24}};
    for (const Place& p : places) {
        GControl* control = shell_.GetControl(static_cast<unsigned long>(p.id));
        ASSERT_NE(control, nullptr) << p.id;
        EXPECT_NEAR(control->GetFrame().left, p.x, 16) << p.id;
        EXPECT_NEAR(control->GetFrame().top, p.y, 16) << p.id;
    }
    EXPECT_TRUE(Drawn(60));
    EXPECT_TRUE(guitest::saveScreenshot(widget_, kProgram, "lumco-editor"));
}

TEST_F(LumcoEditorGui, DraggingTheMixFaderReachesTheEngine) {
    const float before = shell_.GetEngine()->GetMixTarget();
    EXPECT_FLOAT_EQ(before, 0.2f);
    const QPoint thumb = Thumb(C::kMixFader);
    Drag(thumb, thumb + QPoint(0, -40));
    float mix = 0.0f;
    ASSERT_TRUE(shell_.GetParameter(P::kMix, &mix));
    EXPECT_GT(mix, 20.0f) << "up is more reverb";
    // The next block hands the change to the engine.
    std::vector<float> silence(512, 0.0f), left(512), right(512);
    float* ins[2] = {silence.data(), silence.data()};
    float* outs[2] = {left.data(), right.data()};
    TBufferList list{0, 512, ins, outs};
    shell_.Process(list);
    EXPECT_FLOAT_EQ(shell_.GetEngine()->GetMixTarget(), mix * 0.01f);
    EXPECT_TRUE(guitest::saveScreenshot(widget_, kProgram, "lumco-editor-after-drag"));
}

TEST_F(EsmoraEditorGui, ShowsItsControlsAndItsModulationDepthFaderReachesTheEngine) {
    using E = CSimpleReverbShell::Control;
    EXPECT_EQ(shell_.GetEditorSize().width, 520);
    EXPECT_EQ(shell_.GetEditorSize().height, 229);
    for (long id : {E::kPreDelayFader, E::kReflectivityFader, E::kRoomSizeFader, E::kDensityFader, E::kLowCutSlider,
                    E::kHighCutSlider, E::kRateKnob, E::kPhaseKnob, E::kIntensityFader, E::kMixFader})
        EXPECT_NE(shell_.GetControl(static_cast<unsigned long>(id)), nullptr) << id;
    EXPECT_TRUE(Drawn(80));
    EXPECT_TRUE(guitest::saveScreenshot(widget_, kProgram, "esmora-editor"));

    // Modulation Int starts at 0: dragging its fader up makes the engine
    // smear the head copy, so an impulse sounds different afterwards.
    const QPoint thumb = Thumb(E::kIntensityFader);
    Drag(thumb, thumb + QPoint(0, -50));
    float intensity = 0.0f;
    ASSERT_TRUE(shell_.GetParameter(CSimpleReverbShell::kModulationIntensity, &intensity));
    EXPECT_GT(intensity, 0.1f);
    CTestHost stillHost;
    CSimpleReverbShell still;
    still.SetSampleRate(44100.0f);
    still.SetMaxBlockSize(512);
    still.SetHost(&stillHost);
    ASSERT_TRUE(still.SelectConfiguration(still.FindConfiguration(2, 2)));
    ASSERT_EQ(still.Init(), 0);
    auto render = [](CPlugInShell& shell) {
        std::vector<float> in(32768, 0.0f), left(32768), right(32768);
        in[0] = 1.0f;
        for (size_t at = 0; at < in.size(); at += 512) {
            float* ins[2] = {in.data() + at, in.data() + at};
            float* outs[2] = {left.data() + at, right.data() + at};
            TBufferList list{static_cast<int32_t>(at), 512, ins, outs};
            shell.Process(list);
        }
        return left;
    };
    shell_.ResetDSP();
    EXPECT_NE(render(shell_), render(still));
    EXPECT_TRUE(guitest::saveScreenshot(widget_, kProgram, "esmora-editor-after-drag"));
}

using KolvanEditorGui = ReverbEditorGui<CAdsrReverbShell, 679, 261>;

// Whether a pixel near (x, y) in the window has the outline's colour.
bool OutlineNear(const QImage& shot, int x, int y) {
    const QColor want(0xF5, 0xD2, 0x85);
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            const QColor c = shot.pixelColor(x + dx, y + dy);
            if (std::abs(c.red() - want.red()) < 40 && std::abs(c.green() - want.green()) < 40 &&
                std::abs(c.blue() - want.blue()) < 40)
                return true;
        }
    return false;
}

TEST_F(KolvanEditorGui, EnvelopeOutlineFollowsTheSustainKnobAndTheEngineHearsIt) {
    using K = CAdsrReverbShell::Control;
    using A = CAdsrReverbShell::Parameter;
    ASSERT_NE(shell_.GetEnvelopeGraph(), nullptr);
    EXPECT_TRUE(Drawn(200));
    // The defaults: 10 + 10 + 10 + 10 + 20 ms over 400 pixels, full sustain.
    const CAdsrReverbShell::Outline first = shell_.ComputeOutline(CAdsrReverbShell::kGraphHeight);
    const double scale = 400.0 / 60.0;
    EXPECT_EQ(first.x[1], static_cast<long>(10 * scale) * 2);
    EXPECT_EQ(first.x[4], static_cast<long>(10 * scale) * 4 + static_cast<long>(20 * scale));
    EXPECT_EQ(first.sustainY, 10);
    constexpr int kGraphX = 9, kGraphY = 55;
    const int holdX = kGraphX + static_cast<int>((first.x[2] + first.x[3]) / 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { shell_.EditorIdle(); return OutlineNear(Shot(), holdX, kGraphY + 10); }, 3000));
    EXPECT_TRUE(guitest::saveScreenshot(widget_, kProgram, "kolvan-editor"));

    // Some sound first, so the engine has reverb memory to clear.
    std::vector<float> tone(512), left(512), right(512);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(0.05f * static_cast<float>(i));
    float* ins[2] = {tone.data(), tone.data()};
    float* outs[2] = {left.data(), right.data()};
    TBufferList list{0, 512, ins, outs};
    shell_.Process(list);
    const float weightBefore = shell_.GetEngine()->GetTapWeight(0, 1);

    // Turn the Sustain knob down along its ring (radii 20 to 28 around the
    // knob's centre, 36 pixels into it).
    const QPoint centre(226 + 36, 163 + 36);
    Drag(centre + QPoint(24, -4), centre + QPoint(-24, -4));
    float sustain = 100.0f;
    ASSERT_TRUE(shell_.GetParameter(A::kSustain, &sustain));
    ASSERT_LT(sustain, 90.0f);
    const CAdsrReverbShell::Outline second = shell_.ComputeOutline(CAdsrReverbShell::kGraphHeight);
    EXPECT_GT(second.sustainY, first.sustainY + 5);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        shell_.EditorIdle();
        return OutlineNear(Shot(), holdX, kGraphY + static_cast<int>(second.sustainY));
    }, 3000));
    EXPECT_FALSE(OutlineNear(Shot(), holdX, kGraphY + 10)) << "the hold segment left the top";
    EXPECT_TRUE(guitest::saveScreenshot(widget_, kProgram, "kolvan-editor-after-drag"));

    shell_.Process(list);
    EXPECT_NE(shell_.GetEngine()->GetTapWeight(0, 1), weightBefore) << "the new envelope reached the engine";

    // Hidden and shown again, the kept editor still follows the envelope.
    shell_.CloseEditor();
    ASSERT_EQ(shell_.OpenEditor(view_, 0), CEditorShellBasis::kEditorOpened);
    widget_ = appkit::widgetOf(*view_);
    shell_.SetParameter(A::kSustain, 0.0f);
    const CAdsrReverbShell::Outline third = shell_.ComputeOutline(CAdsrReverbShell::kGraphHeight);
    EXPECT_EQ(third.sustainY, third.floor) << "no sustain: the hold lies on the floor";
    EXPECT_TRUE(QTest::qWaitFor([&] {
        shell_.EditorIdle();
        return OutlineNear(Shot(), holdX, kGraphY + static_cast<int>(third.sustainY)) &&
               !OutlineNear(Shot(), holdX, kGraphY + static_cast<int>(second.sustainY));
    }, 3000));
    EXPECT_TRUE(guitest::saveScreenshot(widget_, kProgram, "kolvan-editor-reopened"));
    (void)K::kSustainKnob;
}

}  // namespace
