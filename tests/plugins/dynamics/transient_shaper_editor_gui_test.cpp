// The Contorel editor on the program's artwork in a real host view off
// screen: the envelope drawing follows its definition computed here (the
// attack peak from the attack gain, the decay from the release gain and
// time), the graph holds that outline, and faders, knobs and the look-ahead
// slider reach the parameters as a user drags them.

#include <cmath>
#include <cstring>
#include <vector>

#include "plugins/dynamics/transient_shaper_shell.h"
#include "tests/plugins/dynamics/editor_gui_fixture.h"
#include "toolkit/views/drawing/path.h"
#include "toolkit/views/special/fx_graph_envelope.h"

namespace {

using P = CTransientShaperShell::Parameter;
using C = CTransientShaperShell::Control;
using Envelope = CTransientShaperShell::Envelope;

// The drawing by its definition, from the controllers' steps and the
// release gain's value.
Envelope Expected(long attackTimeStep, long attackGainStep, long releaseTimeStep, long releaseTimeSteps,
                  double releaseGain) {
    const double rp = static_cast<double>(releaseTimeStep) / releaseTimeSteps;
    long x, y, w;
    if (releaseGain >= 0) {
        x = 93 + static_cast<long>(releaseGain * 0.01 * static_cast<long>(releaseTimeStep * 0.3 * 0.01 * releaseGain));
        y = 32 - static_cast<long>(rp * releaseGain * 0.2);
        w = 30;
    } else {
        const long k = static_cast<long>((1 - rp) * -0.3 * releaseGain);
        x = 93 + k;
        w = 30 - k;
        y = static_cast<long>((releaseGain * 0.01 + 1) * 32 + releaseGain * -0.01 * 56);
    }
    return {{{0, 56},
             {14, 56},
             {14, 56 - static_cast<long>(attackGainStep * 0.48)},
             {14 + static_cast<long>(attackTimeStep * 0.5), 32},
             {93, 32},
             {x, y},
             {x + w, 56},
             {200, 56}}};
}

class TransientShaperEditorGui : public dynamics_editor_test::EditorGui<CTransientShaperShell> {
protected:
    Envelope ExpectedNow() {
        return Expected(Controller(P::kAttackTime).GetStep(), Controller(P::kAttackGain).GetStep(),
                        Controller(P::kReleaseTime).GetStep(), Controller(P::kReleaseTime).GetStepCount(),
                        Controller(P::kReleaseGain).GetValue());
    }
    // The corners of the outline the graph holds: a move-to, then line-tos.
    std::vector<CTransientShaperShell::Point> Outline() {
        std::vector<CTransientShaperShell::Point> points;
        GFXGraphEnvelope* graph = shell_->GetEnvelopeGraph();
        auto* path = graph ? dynamic_cast<GPath*>(graph->GetDrawable(0)) : nullptr;
        if (!path) return points;
        const uint32_t* words = path->GetWords();
        for (int32_t at = 0; at < path->GetWordCount();) {
            const int32_t code = static_cast<int32_t>(words[at]);
            if (code == GPath::kMoveTo || code == GPath::kLineTo) {
                float x, y;
                std::memcpy(&x, &words[at + 1], sizeof x);
                std::memcpy(&y, &words[at + 2], sizeof y);
                points.push_back({std::lround(x), std::lround(y)});
            }
            at += GPath::ElementSize(code);
        }
        return points;
    }
    bool OutlineIs(const Envelope& envelope) {
        return Outline() == std::vector<CTransientShaperShell::Point>(envelope.begin(), envelope.end());
    }
};

TEST_F(TransientShaperEditorGui, TheDrawingFollowsItsDefinition) {
    EXPECT_EQ(shell_->HasEditor(), 1);
    EXPECT_EQ(widget_->width(), CTransientShaperShell::kEditorWidth);
    EXPECT_EQ(widget_->height(), CTransientShaperShell::kEditorHeight);
    ASSERT_NE(shell_->GetEnvelopeGraph(), nullptr);
    // The defaults: attack gain 0 % is step 50, its peak level with the
    // sustain line.
    ASSERT_EQ(Controller(P::kAttackGain).GetStep(), 50);
    EXPECT_EQ(ExpectedNow()[2].y, 32);
    EXPECT_TRUE(QTest::qWaitFor([&] { return OutlineIs(ExpectedNow()); }, 2000));
    SaveScreenshot("contorel-editor");

    struct Case {
        float attackTime, attackGain, releaseTime, releaseGain;
    };
    const Case cases[] = {
        {20, 0, 200, 0},      {0, 100, 2, 100},   {200, -100, 2000, 100}, {5, 50, 2, -100},
        {150, -40, 2000, -100}, {20, 30, 40, -35}, {60, 100, 700, 60},
    };
    for (const Case& c : cases) {
        Controller(P::kAttackTime).SetValue(c.attackTime, kReasonUser, nullptr);
        Controller(P::kAttackGain).SetValue(c.attackGain, kReasonUser, nullptr);
        Controller(P::kReleaseTime).SetValue(c.releaseTime, kReasonUser, nullptr);
        Controller(P::kReleaseGain).SetValue(c.releaseGain, kReasonUser, nullptr);
        EXPECT_EQ(shell_->ComputeEnvelope(), ExpectedNow()) << c.releaseTime << " ms, " << c.releaseGain << " %";
        EXPECT_TRUE(QTest::qWaitFor([&] { return OutlineIs(ExpectedNow()); }, 2000)) << c.releaseGain;
    }

    // Release gain -100 % at the release time's lowest step: the decay runs
    // straight from the sustain line's end down to the floor 30 pixels on;
    // at its highest step it drops straight down.
    Controller(P::kReleaseGain).SetValue(-100.0f, kReasonUser, nullptr);
    Controller(P::kReleaseTime).SetStep(0, kReasonUser, nullptr);
    Envelope e = shell_->ComputeEnvelope();
    EXPECT_EQ(e[5], (CTransientShaperShell::Point{123, 56}));
    EXPECT_EQ(e[6], (CTransientShaperShell::Point{123, 56}));
    Controller(P::kReleaseTime).SetStep(Controller(P::kReleaseTime).GetStepCount(), kReasonUser, nullptr);
    e = shell_->ComputeEnvelope();
    EXPECT_EQ(e[5], (CTransientShaperShell::Point{93, 56}));
    EXPECT_EQ(e[6], (CTransientShaperShell::Point{123, 56}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return OutlineIs(e); }, 2000));
    SaveScreenshot("contorel-editor-release-cut");
}

TEST_F(TransientShaperEditorGui, FadersKnobsAndSliderReachTheParameters) {
    struct Gesture {
        long id, parameter;
        QPoint from, to;
    };
    const Gesture gestures[] = {
        {C::kThresholdFader, P::kThreshold, Thumb(C::kThresholdFader), Thumb(C::kThresholdFader) - QPoint(0, 30)},
        {C::kAttackGainFader, P::kAttackGain, Thumb(C::kAttackGainFader), Thumb(C::kAttackGainFader) - QPoint(0, 30)},
        {C::kReleaseGainFader, P::kReleaseGain, Thumb(C::kReleaseGainFader),
         Thumb(C::kReleaseGainFader) - QPoint(0, 30)},
        {C::kOutLevelFader, P::kOutLevel, Thumb(C::kOutLevelFader), Thumb(C::kOutLevelFader) - QPoint(0, 30)},
        {C::kLookaheadSlider, P::kLookahead, Thumb(C::kLookaheadSlider), Thumb(C::kLookaheadSlider) + QPoint(30, 0)},
        {C::kAttackTimeKnob, P::kAttackTime, Centre(C::kAttackTimeKnob) + QPoint(0, -24),
         Centre(C::kAttackTimeKnob) + QPoint(24, -4)},
        {C::kReleaseTimeKnob, P::kReleaseTime, Centre(C::kReleaseTimeKnob) + QPoint(0, -24),
         Centre(C::kReleaseTimeKnob) + QPoint(24, -4)},
    };
    for (const Gesture& g : gestures) {
        const float before = Controller(g.parameter).GetValue();
        Drag(g.from, g.to);
        EXPECT_GT(Controller(g.parameter).GetValue(), before) << g.id;
        EXPECT_EQ(Control(g.id)->GetValue(0), Controller(g.parameter).GetStep()) << g.id;
    }
    // The drawing followed the gains and times at the host's pulse.
    EXPECT_TRUE(QTest::qWaitFor([&] { return OutlineIs(ExpectedNow()); }, 2000));
    EXPECT_LT(Outline().at(2).y, 32) << "a raised attack gain peaks over the sustain line";
    // The look-ahead is the latency; the tail is reported apart.
    const float lookahead = Controller(P::kLookahead).GetValue();
    Steady(0.0f, 0.0f, 1);
    EXPECT_EQ(shell_->GetDelaySamples(), static_cast<long>(0.001 * 44100.0 * lookahead));
    SaveScreenshot("contorel-editor-dragged");
}

TEST_F(TransientShaperEditorGui, ClosingTheEditorLetsTheGraphGo) {
    ASSERT_NE(shell_->GetEnvelopeGraph(), nullptr);
    shell_->CloseEditor();
    EXPECT_EQ(shell_->GetEnvelopeGraph(), nullptr);
    Controller(P::kAttackGain).SetValue(100.0f, kReasonUser, nullptr);
    shell_->ControlsUpdated(P::kAttackGain, 0);
    shell_->UpdateEnvelope();
    shell_->CloseEditor();
    EXPECT_FALSE(shell_->HasRootView());
    Open();
    EXPECT_TRUE(QTest::qWaitFor([&] { return OutlineIs(ExpectedNow()); }, 2000));
}

}  // namespace
