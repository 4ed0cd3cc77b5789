// The Grondo editor: per band a ratio, centre and width knob, the frequency
// mix fader between the bands, the dry and wet faders, and the band graph:
// a wave per band whose cycles fall as its ratio rises, and each band's
// centre and width as a box.

#include <algorithm>
#include <cmath>

#include "plugin-framework/controller.h"
#include "plugins/metering-utility/sub_octave_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/graphs/fx_graph_sub_bass.h"
#include "toolkit/views/controls/image_view.h"

namespace {

constexpr GRGB kTextColour{255, 133, 210, 245};
constexpr float kTextSize = 11.0f;
constexpr long kTextStyle = 4;
constexpr double kTwoPi = 6.28318530718;
constexpr float kWaveHeight = -20.0f;
constexpr long kGraphMargin = 4;

}  // namespace

void CSubOctaveShell::BuildEditor() {
    GView* background = CreateBackground("uv_fx_back_grondo", 1, 0, 0);
    GFXCreate factory(this, background, kTextColour, kTextSize, kTextStyle, false, true);
    factory.CreateKnob(kRatioHighKnob, kRatioHighBox, kRatioHigh, 10, 35);
    factory.CreateKnob(kCenterHighKnob, kCenterHighBox, kCenterHigh, 88, 35);
    factory.CreateKnob(kBandwidthHighKnob, kBandwidthHighBox, kBandwidthHigh, 166, 35);
    factory.CreateKnob(kRatioLowKnob, kRatioLowBox, kRatioLow, 10, 314);
    factory.CreateKnob(kCenterLowKnob, kCenterLowBox, kCenterLow, 88, 314);
    factory.CreateKnob(kBandwidthLowKnob, kBandwidthLowBox, kBandwidthLow, 166, 314);
    factory.CreateVerticalFader(kFreqMixFader, kFreqMixBox, kFreqMix, 178, 142);
    factory.CreateVerticalFader(kDryFader, kDryBox, kDry, 258, 39);
    factory.CreateVerticalFader(kWetFader, kWetBox, kWet, 258, 239);
    graph_ = factory.CreateSubBassGraph(kBandGraph, 9, 130, 158, 149, "uv_fx_graph_grondo");
    // The high band's wave in the upper half, the low band's in the lower.
    const auto bounds = graph_->GetBounds();
    graph_->SetCurveOrigin(0, {bounds.left + 2.0f, bounds.top + bounds.Height() * 0.25f});
    graph_->SetCurveOrigin(1, {bounds.left + 2.0f, bounds.top + bounds.Height() * 0.75f});
}

void CSubOctaveShell::EditorOpened() {
    for (long index : {kRatioHigh, kCenterHigh, kBandwidthHigh, kCenterLow, kBandwidthLow}) ControlsUpdated(index, 0);
}

void CSubOctaveShell::ControlsUpdated(long index, long) {
    uint32_t part = 0;
    switch (index) {
    case kRatioHigh:
    case kRatioLow: part = kRatiosStale; break;
    case kCenterHigh: part = kCenterHighStale; break;
    case kBandwidthHigh: part = kWidthHighStale; break;
    case kCenterLow: part = kCenterLowStale; break;
    case kBandwidthLow: part = kWidthLowStale; break;
    default: return;
    }
    SetStateFlags(GetStateFlags() | part);
}

std::vector<long> CSubOctaveShell::RatioCurve(long width, float ratio) {
    const long n = std::max(0L, width - kGraphMargin);
    std::vector<long> curve(static_cast<size_t>(n));
    if (n == 0) return curve;
    const double step = (kTwoPi / n) * (9.0 - ratio);
    for (long i = 0; i < n; ++i)
        curve[static_cast<size_t>(i)] = static_cast<long>(static_cast<float>(std::sin(i * step) * kWaveHeight) + 0.5f);
    return curve;
}

float CSubOctaveShell::Position(long index) {
    CCTRLController* controller = GetController(index);
    if (!controller || controller->GetStepCount() <= 0) return 0.0f;
    return static_cast<float>(std::max(0L, controller->GetStep())) / static_cast<float>(controller->GetStepCount());
}

void CSubOctaveShell::RefreshGraph(uint32_t stale) {
    if (stale & kRatiosStale) {
        const long width = static_cast<long>(graph_->GetBounds().Width());
        for (long band : {0L, 1L}) {
            CCTRLController* ratio = GetController(band == 0 ? kRatioHigh : kRatioLow);
            const std::vector<long> curve = RatioCurve(width, ratio ? ratio->GetValue() : 1.0f);
            graph_->SetCurve(curve.data(), static_cast<long>(curve.size()), band);
        }
    }
    if (stale & kCenterHighStale) graph_->SetBandCentre(Position(kCenterHigh), 0);
    if (stale & kCenterLowStale) graph_->SetBandCentre(Position(kCenterLow), 1);
    if (stale & kWidthHighStale) graph_->SetBandWidth(Position(kBandwidthHigh), 0);
    if (stale & kWidthLowStale) graph_->SetBandWidth(Position(kBandwidthLow), 1);
    graph_->Invalidate();
}

void CSubOctaveShell::IdleHook() {
    constexpr uint32_t kAllParts = kRatiosStale | kCenterHighStale | kCenterLowStale | kWidthHighStale | kWidthLowStale;
    const uint32_t stale = GetStateFlags() & kAllParts;
    if (stale == 0 || !graph_) return;
    SetStateFlags(GetStateFlags() & ~kAllParts);
    RefreshGraph(stale);
}
