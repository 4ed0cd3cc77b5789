// The Contorel editor: threshold, attack gain, release gain and output
// faders, attack and release time knobs, the look-ahead slider and a small
// drawing of the envelope the settings give, rebuilt on the host's pulse
// after a change. Main thread only.

#include <algorithm>

#include "plugin-framework/controller.h"
#include "plugins/dynamics/transient_shaper_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/special/fx_graph_envelope.h"

namespace {

constexpr GRGB kTextColour{255, 133, 210, 245};
constexpr float kTextSize = 11.0f;
constexpr long kTextStyle = 4;
constexpr float kLineWidth = 2.0f;
// The drawing's floor, sustain line, release start and release width.
constexpr long kFloor = 56;
constexpr long kSustain = 32;
constexpr long kReleaseStart = 93;
constexpr long kReleaseWidth = 30;
constexpr long kAttackStart = 14;
constexpr long kRightEdge = 200;

}  // namespace

void CTransientShaperShell::BuildEditor() {
    GView* background = CreateBackground("uv_fx_back_contorel", 1, 0, 0);
    GFXCreate factory(this, background, kTextColour, kTextSize, kTextStyle, false, true);
    factory.CreateVerticalFader(kThresholdFader, kThresholdBox, kThreshold, 12, 26);
    factory.CreateVerticalFaderNoScale(kAttackGainFader, kAttackGainBox, kAttackGain, 74, 26);
    factory.CreateShortHorizontalSlider(kLookaheadSlider, kLookaheadBox, kLookahead, 6, 176);
    factory.CreateKnob(kAttackTimeKnob, kAttackTimeBox, kAttackTime, 137, 121);
    factory.CreateKnob(kReleaseTimeKnob, kReleaseTimeBox, kReleaseTime, 213, 121);
    factory.CreateVerticalFaderNoScale(kReleaseGainFader, kReleaseGainBox, kReleaseGain, 297, 26);
    factory.CreateVerticalFader(kOutLevelFader, kOutLevelBox, kOutLevel, 361, 26);
    GFXGraphEnvelope* graph = factory.CreateContorelGraph(kEnvelopeGraph, 137, 21);
    graph->AddPath();
    graph->SetDrawableLineColor(0, kTextColour);
    graph->SetDrawableLineWidth(0, kLineWidth);
}

void CTransientShaperShell::EditorOpened() {
    // Held only while the editor is shown: no pointer outlives a closed editor.
    graph_ = dynamic_cast<GFXGraphEnvelope*>(GetControl(kEnvelopeGraph));
    envelopeDirty_ = true;
    UpdateEnvelope();
}

void CTransientShaperShell::EditorClosing() { graph_ = nullptr; }

CTransientShaperShell::Envelope CTransientShaperShell::ComputeEnvelope() {
    auto step = [this](long index) {
        CCTRLController* controller = GetController(index);
        return controller ? std::max(0L, controller->GetStep()) : 0L;
    };
    CCTRLController* releaseGain = GetController(kReleaseGain);
    CCTRLController* releaseTime = GetController(kReleaseTime);
    const float rg = releaseGain ? releaseGain->GetValue() : 0.0f;
    const long releaseSteps = releaseTime ? releaseTime->GetStepCount() : 0;
    const float rp = releaseSteps > 0 ? static_cast<float>(step(kReleaseTime)) / releaseSteps : 0.0f;
    // A raised release lifts the decay's start and moves it right with a
    // longer release; a lowered one pulls it down towards the floor and
    // narrows the decay with a shorter release.
    long x = kReleaseStart, y = kSustain, w = kReleaseWidth;
    if (rg >= 0.0f) {
        const long shift = static_cast<long>(step(kReleaseTime) * 0.3 * 0.01 * rg);
        x = kReleaseStart + static_cast<long>(rg * 0.01 * shift);
        y = kSustain - static_cast<long>(rp * rg * 0.2);
    } else {
        const long k = static_cast<long>((1.0 - rp) * -0.3 * rg);
        x = kReleaseStart + k;
        w = kReleaseWidth - k;
        y = static_cast<long>((rg * 0.01 + 1.0) * kSustain + rg * -0.01 * kFloor);
    }
    const long peak = kFloor - static_cast<long>(step(kAttackGain) * 0.48);
    const long attackEnd = kAttackStart + static_cast<long>(step(kAttackTime) * 0.5);
    return {{{0, kFloor},
             {kAttackStart, kFloor},
             {kAttackStart, peak},
             {attackEnd, kSustain},
             {kReleaseStart, kSustain},
             {x, y},
             {x + w, kFloor},
             {kRightEdge, kFloor}}};
}

void CTransientShaperShell::UpdateEnvelope() {
    if (!envelopeDirty_ || !graph_) return;
    envelopeDirty_ = false;
    const Envelope envelope = ComputeEnvelope();
    graph_->ClearPath(0);
    graph_->AddMoveTo(0, static_cast<float>(envelope[0].x), static_cast<float>(envelope[0].y));
    for (long i = 1; i < kEnvelopePoints; ++i)
        graph_->AddLineTo(0, static_cast<float>(envelope[i].x), static_cast<float>(envelope[i].y));
    graph_->Invalidate();
}
