// The Drossel editor on the program's artwork in a real host view off
// screen: its fader, slider and knobs reach the compressor as a user drags
// them (the audio matches a twin set through the host's parameter path),
// and its meter shows the engine's gain-reduction position while the
// editor is open, holds when the audio stops and is let go on close.

#include <array>
#include <atomic>
#include <memory>
#include <thread>

#include "plugins/dynamics/simple_compressor_shell.h"
#include "tests/plugins/dynamics/editor_gui_fixture.h"
#include "toolkit/editors/meters/level_meter_image_bar.h"

namespace {

using P = CSimpleCompressorShell::Parameter;
using C = CSimpleCompressorShell::Control;

class SimpleCompressorEditorGui : public dynamics_editor_test::EditorGui<CSimpleCompressorShell> {
protected:
    // A second compressor given the editor's values through the host's
    // parameter path.
    std::unique_ptr<CSimpleCompressorShell> Twin() {
        std::unique_ptr<CSimpleCompressorShell> twin(
            dynamic_cast<CSimpleCompressorShell*>(CPlugTab::CreateByID(CSimpleCompressorShell::kPlugInId)));
        if (!twin) return twin;
        twin->SetSampleRate(44100.0f);
        twin->SetHost(&host_);
        EXPECT_TRUE(twin->SelectConfiguration(twin->FindConfiguration(2, 2)));
        EXPECT_EQ(twin->Init(), 0);
        for (long p = P::kThreshold; p < P::kParameterCount; ++p) twin->SetParameter(p, Controller(p).GetValue());
        return twin;
    }
    // The same loud square through the editor's compressor and the twin;
    // answers both outputs, left then right.
    std::array<std::vector<float>, 4> PlayBoth(CPlugInShell& twin) {
        constexpr long kFrames = 2048;
        std::vector<float> in(kFrames);
        for (long i = 0; i < kFrames; ++i) in[i] = (i / 64) % 2 ? 0.9f : -0.9f;
        std::array<std::vector<float>, 4> outs;
        for (auto& out : outs) out.assign(kFrames, 0.0f);
        CPlugInShell* shells[] = {shell_.get(), &twin};
        for (int which = 0; which < 2; ++which) {
            float* ins[] = {in.data(), in.data(), in.data(), in.data()};
            float* o[] = {outs[2 * which].data(), outs[2 * which + 1].data()};
            TBufferList list{0, static_cast<int32_t>(kFrames), ins, o};
            shells[which]->Process(list);
        }
        return outs;
    }
};

TEST_F(SimpleCompressorEditorGui, ControlsReachTheCompressor) {
    EXPECT_EQ(shell_->HasEditor(), 1);
    EXPECT_EQ(widget_->width(), CSimpleCompressorShell::kEditorWidth);
    EXPECT_EQ(widget_->height(), CSimpleCompressorShell::kEditorHeight);
    SaveScreenshot("drossel-editor");

    const QPoint threshold = Thumb(C::kThresholdFader);
    Drag(threshold, threshold + QPoint(0, 40));
    EXPECT_LT(Controller(P::kThreshold).GetValue(), -20.0f);
    EXPECT_EQ(Control(C::kThresholdFader)->GetValue(0), Controller(P::kThreshold).GetStep());
    const QPoint ratio = Thumb(C::kRatioSlider);
    Drag(ratio, ratio + QPoint(40, 0));
    EXPECT_GT(Controller(P::kRatio).GetValue(), 2.0f);
    EXPECT_EQ(Control(C::kRatioSlider)->GetValue(0), Controller(P::kRatio).GetStep());
    for (long id : {C::kAttackKnob, C::kReleaseKnob}) {
        const long parameter = id == C::kAttackKnob ? P::kAttack : P::kRelease;
        const float before = Controller(parameter).GetValue();
        const QPoint knob = Centre(id);
        Drag(knob + QPoint(0, -24), knob + QPoint(24, -4));
        EXPECT_GT(Controller(parameter).GetValue(), before) << id;
        EXPECT_EQ(Control(id)->GetValue(0), Controller(parameter).GetStep()) << id;
    }

    // A twin given the same values through the host's parameter path
    // compresses a loud square the same way, sample for sample.
    std::unique_ptr<CSimpleCompressorShell> twin = Twin();
    ASSERT_NE(twin, nullptr);
    const auto outs = PlayBoth(*twin);
    EXPECT_EQ(outs[0], outs[2]);
    EXPECT_EQ(outs[1], outs[3]);
}

TEST_F(SimpleCompressorEditorGui, TheMeterShowsTheReductionPositionAndHoldsWhenAudioStops) {
    // A loud square some 20 dB over the threshold at 2:1: a reduction well
    // inside the meter's scale.
    std::unique_ptr<CSimpleCompressorShell> twin = Twin();
    ASSERT_NE(twin, nullptr);
    for (int block = 0; block < 10; ++block) PlayBoth(*twin);
    GLevelMeterImageBar* meter = shell_->GetReductionMeter();
    ASSERT_NE(meter, nullptr);
    shell_->UpdateMeter();
    // The engine's position on the reduction scale, shown as it is: the
    // twin's first reading of the same audio.
    const long position = twin->ReadReductionMeter();
    EXPECT_GT(position, 0);
    EXPECT_LT(position, 216);
    // (The meter keeps its level normalised to its range.)
    EXPECT_FLOAT_EQ(meter->GetLevelValue(0), static_cast<float>(position));
    SaveScreenshot("drossel-editor-compressing");

    // Half a second without audio: the meter holds what it showed.
    const float held = meter->GetLevelValue(0);
    QTest::qWait(600);
    EXPECT_EQ(shell_->ReadReductionMeter(), -1);
    shell_->UpdateMeter();
    EXPECT_EQ(meter->GetLevelValue(0), held);
}

TEST_F(SimpleCompressorEditorGui, ClosingTheEditorWhileAudioRunsDropsTheMeter) {
    std::atomic<bool> running{true};
    std::thread audio([&] {
        while (running.load()) Play(0.9f, 1);
    });
    for (int round = 0; round < 2; ++round) {
        ASSERT_NE(shell_->GetReductionMeter(), nullptr);
        shell_->UpdateMeter();
        shell_->CloseEditor();
        EXPECT_EQ(shell_->GetReductionMeter(), nullptr);
        shell_->UpdateMeter();
        shell_->CloseEditor();
        EXPECT_FALSE(shell_->HasRootView());
        shell_->UpdateMeter();
        Open();
    }
    running = false;
    audio.join();
}

}  // namespace
