// The Brenzara editor: the band graph with its crossover and level handles,
// every band's settings as value labels, its switch, bypass and solo
// buttons, threshold pair and meters, the master fader and output meters,
// and the auto-gain and lookahead fields. The meters and the graph's band
// gains are fed on the host's pulse from the core's meter exchange. Main
// thread only.

#include <algorithm>

#include "plugins/dynamics/multiband_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/graphs/fx_graph_brenzara.h"
#include "toolkit/editors/meters/level_meter_fill_bar.h"
#include "toolkit/editors/meters/level_meter_image_bar.h"
#include "toolkit/images/colour_constants.h"
#include "toolkit/views/controls/button.h"
#include "toolkit/views/controls/image_view.h"

namespace {

using Shell = CMultibandCompressorShell;
constexpr long kBandCount = CMultibandCompressor::kBands;

constexpr GRGB kTextColour{255, 133, 210, 245};
constexpr float kTextSize = 11.0f;
constexpr float kLabelTextSize = 9.0f;
constexpr long kTextStyle = 4;
constexpr long kHoldTimeMs = 0;
constexpr float kFallRate = 75.0f;
// The meters stand still once no block came for this long.
constexpr float kMeterTimeoutSeconds = 0.5f;
constexpr long kCore = 2;

// The first controller of user band b (1..4): the core numbers the bands
// the other way round.
long BandStart(long userBand) { return Shell::BandController(kBandCount - userBand, 0); }

std::unique_ptr<CLinearTable> Scale(std::initializer_list<float> decibels, std::initializer_list<float> positions) {
    auto table = std::make_unique<CLinearTable>(decibels.begin(), static_cast<long>(decibels.size()));
    table->SetValues(positions.begin());
    return table;
}

float Position(const CLinearTable& scale, float decibels) { return std::clamp(scale.GetValue(decibels), 0.0f, 1.0f); }

void LabelRow(GFXCreate& factory, long firstId, long offset, long y) {
    for (long i = 0; i < kBandCount; ++i)
        factory.CreateValueLabel(firstId + i, BandStart(i + 1) + offset, 100 + 120 * i, y, 49, 9);
}

}  // namespace

GLevelMeter* CMultibandCompressorShell::GetBandMeter(bool output, long userBand) const {
    if (userBand < 1 || userBand > kBandCount) return nullptr;
    return (output ? bandOutputMeters_ : bandInputMeters_)[userBand - 1];
}

void CMultibandCompressorShell::BuildEditor() {
    GView* background = CreateBackground("uv_ruk5_back_brenzara", 1, 0, 0);
    GFXCreate factory(this, background, kTextColour, kTextSize, kTextStyle, false, true);
    factory.GIText::SetColor(GetNamedColour(1));
    factory.SetSize(kLabelTextSize);
    factory.SetControlOptions(false, false);

    outputScale_ = Scale({-60, -40, -10, 10}, {0, 19.0f / 130, 64.0f / 130, 1});
    bandScale_ = Scale({-60, -40, -30, -20, -10, -5, 0, 5, 10},
                       {0, 17.0f / 127, 33.0f / 127, 49.0f / 127, 65.0f / 127, 81.0f / 127, 97.0f / 127,
                        113.0f / 127, 1});
    gainScale_ = Scale({-20, 0, 20}, {0, 64.0f / 129, 1});

    // Graph values: band switches 0..3, crossovers 4..6, band levels 8..11,
    // the bands counted from the lowest.
    auto on = [](long b) { return BandStart(b) + kMonitorBand; };
    auto makeUp = [](long b) { return BandStart(b) + kMakeUp; };
    auto crossover = [](long b) { return BandStart(b) + kCrossover; };
    factory.CreateBrenzaraGraph(kBandGraph, on(1), on(2), on(3), on(4), crossover(2), crossover(3), crossover(4),
                                makeUp(1), makeUp(2), makeUp(3), makeUp(4), 101, 28);
    for (long i = 0; i < 3; ++i)
        factory.CreateValueLabel(kFirstCrossoverLabel + i, crossover(i + 2), 151 + 120 * i, 180, 69, 11);
    for (long i = 0; i < kBandCount; ++i)
        factory.CreateValueLabel(kFirstMakeUpLabel + i, makeUp(i + 1), 100 + 120 * i, 197, 51, 11);
    LabelRow(factory, 19, kCompressorThreshold, 242);
    LabelRow(factory, 23, kCompressorRatio, 262);
    LabelRow(factory, 39, kDetectorAttack, 301);
    LabelRow(factory, 43, kAttack, 321);
    LabelRow(factory, 47, kRelease, 341);
    LabelRow(factory, 27, kExpanderThreshold, 380);
    LabelRow(factory, 31, kExpanderRatio, 400);
    LabelRow(factory, 35, kReduction, 420);

    for (long i = 0; i < kBandCount; ++i) {
        const long b = i + 1, x0 = 100 + 120 * i, start = BandStart(b);
        factory.CreateButton(kFirstOnButton + i, start + kMonitorBand, x0 + 73, 241, "uv_ruk5_button_01_brenzara", i,
                             GButton::kToggle);
        factory.CreateButton(kFirstBypassButton + i, kFirstBypass + kBandCount - b, x0 + 73, 275,
                             "uv_ruk5_button_02_surrcomp", 0, GButton::kToggle);
        factory.CreateButton(kFirstSoloButton + i, kFirstSolo + kBandCount - b, x0 + 73, 293, "uv_ruk5_button_02_brenzara",
                             0, GButton::kToggle);
        factory.CreateBrenzaraDoubleFader(kFirstThresholdPair + i, start + kExpanderThreshold,
                                          start + kCompressorThreshold, x0 + 57, 310);
        factory.CreateBrenzaraMeter(kFirstBandInputMeter + i, x0 + 78, 316);
        factory.CreateBrenzaraFillMeter(kFirstBandOutputMeter + i, x0 + 88, 316);
    }

    factory.CreateTallVerticalFader(kMasterFader, kMasterBox, kMasterGain, 586, 276);
    // A mono editor covers the place of the second output meter, the cover
    // centred on it.
    const bool stereo = GetInputChannels(0) > 1;
    if (!stereo) factory.CreateImage(0, 674, 279, "uv_ruk5_graph_05_brenzara", 0, 0, 0);
    factory.CreateVerticalImageMeter(kFirstOutputMeter, 663, 281);
    if (stereo) factory.CreateVerticalImageMeter(kFirstOutputMeter + 1, 677, 281);
    factory.CreateEditField46(kAutoGainField, kAutoGain, 600, 92);
    factory.CreateValueLabel(kLookaheadLabel, kLookahead, 600, 133, 74, 11);

    for (long id = kFirstBandInputMeter; id <= kFirstOutputMeter + 1; ++id)
        if (auto* meter = dynamic_cast<GLevelMeter*>(GetControl(id))) {
            meter->SetHoldTime(kHoldTimeMs);
            meter->SetHoldFallRate(kFallRate);
        }
}

void CMultibandCompressorShell::EditorOpened() {
    // Held only while the editor is shown: no pointer outlives a closed editor.
    graph_ = dynamic_cast<GFXGraphBrenzara*>(GetControl(kBandGraph));
    for (long i = 0; i < kBandCount; ++i) {
        bandInputMeters_[i] = dynamic_cast<GLevelMeter*>(GetControl(kFirstBandInputMeter + i));
        bandOutputMeters_[i] = dynamic_cast<GLevelMeter*>(GetControl(kFirstBandOutputMeter + i));
    }
    for (long c = 0; c < 2; ++c) outputMeters_[c] = dynamic_cast<GLevelMeter*>(GetControl(kFirstOutputMeter + c));
    FollowBandSwitches();
    UpdateMeters();
}

void CMultibandCompressorShell::EditorClosing() {
    graph_ = nullptr;
    bandInputMeters_.fill(nullptr);
    bandOutputMeters_.fill(nullptr);
    outputMeters_.fill(nullptr);
}

void CMultibandCompressorShell::ControlsUpdated(long index, long) {
    for (long k = 0; k < kBandCount; ++k)
        if (index == BandController(k, kMonitorBand)) FollowBandSwitches();
}

void CMultibandCompressorShell::FollowBandSwitches() {
    if (!graph_) return;
    // A crossover's label is live while a band that is on has it as an edge.
    for (long i = 0; i < 3; ++i) {
        GControl* label = GetControl(kFirstCrossoverLabel + i);
        if (!label) continue;
        const long crossoverId = 4 + i;
        bool used = false;
        for (long band = 0; band < kBandCount; ++band) {
            const GFXGraphBrenzara::TBand* record = graph_->GetBand(band);
            if (record && graph_->IsBandOn(band) &&
                (record->leftId == crossoverId || record->rightId == crossoverId))
                used = true;
        }
        label->Disable(true);
        if (used) label->Enable(true);
    }
}

void CMultibandCompressorShell::UpdateMeters() {
    if (!core_ || !graph_) return;
    if (GetExchangeFloat(CMultibandCompressor::kSecondsSinceBlock, 0, kCore) > kMeterTimeoutSeconds) return;
    ShowBandGains();
    for (long k = 0; k < kBandCount; ++k) {
        const long userBand = kBandCount - k;
        const float input = GetExchangeFloat(CMultibandCompressor::kInputPeak, k, kCore);
        const float output = GetExchangeFloat(CMultibandCompressor::kOutputLevel, k, kCore);
        if (GLevelMeter* meter = GetBandMeter(false, userBand)) meter->SetLevel(0, Position(*bandScale_, input), true);
        if (GLevelMeter* meter = GetBandMeter(true, userBand)) meter->SetLevel(0, Position(*bandScale_, output), true);
    }
    for (long c = 0; c < 2; ++c)
        if (outputMeters_[c]) {
            const float peak = GetExchangeFloat(CMultibandCompressor::kChannelPeak, c, kCore);
            outputMeters_[c]->SetLevel(0, Position(*outputScale_, peak), true);
        }
}

void CMultibandCompressorShell::ShowBandGains() {
    // Graph band i is core band 3 - i.
    for (long k = 0; k < kBandCount; ++k) {
        const float gain = GetExchangeFloat(CMultibandCompressor::kGainMeter, k, kCore);
        GFXGraphBrenzara::TBand* band = graph_->GetBand(kBandCount - 1 - k);
        if (band && band->SetMeterValue(Position(*gainScale_, gain), true)) graph_->Invalidate();
    }
}
