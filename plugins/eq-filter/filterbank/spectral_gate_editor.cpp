// Prismak's editor: faders for the threshold, the speed, both modulations,
// the two outer levels and the gain; knobs for centre, bandwidth and both
// energies; and the graph of the band, given new values at the idle step
// after a change of anything it shows.

#include <cstdint>

#include "plugin-framework/controller.h"
#include "plugins/eq-filter/filterbank/spectral_gate_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/graphs/fx_graph_spectral_gate.h"
#include "toolkit/views/controls/image_view.h"

namespace {

constexpr const char* kBackground = "uv_fx_back_prismak";
// Light blue text: the colour word ff 85 d2 f5 in memory.
constexpr GRGB kTextColour{255, 133, 210, 245};
constexpr float kTextSize = 11.0f;
constexpr long kTextStyle = 4;
constexpr long kGraphId = 28;

using S = CFreqBandGateShell;

struct TPlacedControl {
    long id, valueId, parameter, x, y;
};

// The graph's values 1..7 and the parameter whose step count scales each.
constexpr long kGraphParameters[] = {S::kLowLevel, S::kHighLevel, S::kSuperEnergy, S::kSubEnergy,
                                     S::kThreshold, S::kBandwidth, S::kCentre};

// A level of -100..20 dB as a whole number 0..120, rounded to the nearest.
int32_t LevelValue(float db) { return static_cast<int32_t>(100.0f + db + 0.5f); }

}  // namespace

void CFreqBandGateShell::BuildEditor() {
    GView* background = CreateBackground(kBackground, 1, 0, 0);
    GFXCreate factory(this, background, kTextColour, kTextSize, kTextStyle, false, true);
    const TPlacedControl faders[] = {{12, 13, kThreshold, 15, 48},           {29, 19, kSpeed, 77, 48},
                                     {15, 16, kCentreModulation, 137, 48},   {8, 11, kBandwidthModulation, 197, 48},
                                     {26, 17, kLowLevel, 422, 48},           {7, 9, kHighLevel, 558, 48}};
    for (const TPlacedControl& c : faders) factory.CreateVerticalFader(c.id, c.valueId, c.parameter, c.x, c.y);
    factory.CreateKnob(24, 18, kCentre, 256, 125);
    factory.CreateKnob(25, 23, kBandwidth, 336, 125);
    factory.CreateKnob07(27, 10, kSuperEnergy, 478, 19);
    factory.CreateKnob07(14, 20, kSubEnergy, 478, 125);
    factory.CreateVerticalFader(21, 22, kGain, 625, 48);
    graph_ = factory.CreatePrismakGraph(kGraphId, 257, 12);
    for (long i = 0; i < 7; ++i) {
        CCTRLController* controller = GetController(kGraphParameters[i]);
        graph_->SetStepCount(i + 1, controller ? static_cast<int32_t>(controller->GetStepCount()) : 0);
    }
    graphStale_.store(true, std::memory_order_relaxed);
}

void CFreqBandGateShell::EditorOpened() { ControlsUpdated(kThreshold, 0); }

void CFreqBandGateShell::ControlsUpdated(long index, long) {
    switch (index) {
        case kThreshold: case kSubEnergy: case kSuperEnergy: case kCentre: case kBandwidth: case kLowLevel:
        case kHighLevel:
            graphStale_.store(true, std::memory_order_relaxed);
            break;
        default:
            break;
    }
}

void CFreqBandGateShell::IdleHook() {
    if (!graph_ || !graphStale_.exchange(false, std::memory_order_relaxed)) return;
    UpdateGraph();
}

void CFreqBandGateShell::UpdateGraph() {
    graph_->SetMarkerValue(GFXGraphSpectralGate::kLeftLevel, LevelValue(Value(kLowLevel)));
    graph_->SetMarkerValue(GFXGraphSpectralGate::kRightLevel, LevelValue(Value(kHighLevel)));
    graph_->SetMarkerValue(GFXGraphSpectralGate::kUpperMarker, LevelValue(Value(kSuperEnergy)));
    graph_->SetMarkerValue(GFXGraphSpectralGate::kLowerMarker, LevelValue(Value(kSubEnergy)));
    graph_->SetMarkerValue(GFXGraphSpectralGate::kBandLevel, LevelValue(Value(kThreshold)));
    graph_->SetMarkerValue(GFXGraphSpectralGate::kBandWidth, static_cast<int32_t>(Value(kBandwidth)));
    CCTRLController* centre = GetController(kCentre);
    graph_->SetMarkerValue(GFXGraphSpectralGate::kBandCentre,
                           centre ? static_cast<int32_t>(centre->GetStep()) : 0);
    graph_->Invalidate();
}
