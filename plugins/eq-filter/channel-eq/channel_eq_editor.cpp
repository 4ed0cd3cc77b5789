// The channel EQ's editor: band switches, the master fader, the analyzer
// controls, the table of band values and the response graph, whose curves the shell computes and
// pushes in at the idle step after a change, and whose frequency and level
// grid the shell places.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "dsp/analyzer_dsp.h"
#include "plugins/eq-filter/channel-eq/channel_eq_shell_basis.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/factory/image_value_control.h"
#include "toolkit/images/image.h"
#include "toolkit/images/resample.h"
#include "toolkit/shape-graph/controls/channel_eq_four_band.h"
#include "toolkit/shape-graph/controls/channel_eq_graph.h"
#include "toolkit/views/controls/button.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/core/root_view.h"

namespace {

constexpr const char* kBackground = "uv_fx_back_trennik_02";
constexpr const char* kAnalyzerButton = "uv_fx_button_13";
constexpr const char* kCouplingButton = "uv_fx_button_46";
constexpr const char* kBandButtons = "uv_fx_button_12";
constexpr const char* kLinearPhaseBandButtons = "uv_fx_button_23";
constexpr float kTextSize = 11.0f;
constexpr long kTextStyle = 4;
constexpr long kGraphX = 80, kGraphY = 44;
// Frame of each band's switch: low cut, low shelf, four peaks, high shelf,
// high cut.
constexpr long kBandButtonFrames[8] = {0, 1, 2, 2, 2, 2, 3, 4};
constexpr float kGridFrequencies[] = {20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};
// The format of a snapshot picture and the filter that fits it to size.
constexpr int32_t kSnapshotFormat = 2;
constexpr unsigned kSnapshotFilter = 6;
// Idle ticks without analyzer data before the analyzer is restarted.
constexpr int32_t kAnalyzerStallTicks = 50;

// The four-band face: its background, details panel and buttons, and its
// height with the details shown or hidden.
constexpr const char* kFourBandBackground = "uv_ruk5_back_quorvis";
constexpr const char* kDetailsPanel = "uv_ruk5_back_quorvis_02";
constexpr const char* kShowDetailsButton = "uv_ruk5_button_52";
constexpr const char* kFourBandAnalyzerButton = "uv_ruk5_button_51";
constexpr float kDetailsShownHeight = 249, kDetailsHiddenHeight = 201;
constexpr GRGB kFourBandText{255, 133, 210, 245};

// Editor control ids.
enum : long {
    kMasterFader = 7, kMasterValue = 8, kAnalyzerPositionField = 9, kResolutionField = 10, kFirstBandButton = 35,
    kAnalyzerSwitch = 43, kCouplingSwitch = 44, kShowDetailsSwitch = 45, kGraphControl = 46, kValueTable = 47,
    kDetailsControl = 48,
};

}  // namespace

void CChannelEQShellBasis::BuildEditor() {
    graph_ = nullptr;
    if (variant_ == kFourBand) BuildFourBandEditor();
    else BuildEightBandEditor();
    UpdateFrequencyGrid();
    UpdateLevelGrid();
    editorUpdatePending_ = true;
}

void CChannelEQShellBasis::BuildEightBandEditor() {
    GView* background = CreateBackground(kBackground, 1, 0, 0);
    GFXCreate factory(this, background, GRGB(colors_[0], colors_[1], colors_[2], colors_[3]), kTextSize, kTextStyle,
                      false, false);
    factory.SetControlOptions(false, false);
    factory.CreateShortVerticalFader(kMasterFader, kMasterValue, kMasterGain, 14, 36);
    factory.CreateButton(kAnalyzerSwitch, kAnalyzerOn, 12, 170, kAnalyzerButton, 0, GButton::kToggle);
    factory.CreateValueField49(kAnalyzerPositionField, kAnalyzerPosition, 13, 191);
    factory.CreateEditField47(kResolutionField, kAnalyzerResolution, 13, 208);
    factory.CreateButton(kCouplingSwitch, kGainQCoupling, 14, 266, kCouplingButton, 0, GButton::kToggle);
    const char* bandButtons = linearPhase_ ? kLinearPhaseBandButtons : kBandButtons;
    for (long band = 0; band < kBandCount; ++band)
        factory.CreateButton(kFirstBandButton + band, kBands[band].on, 93 + 55 * band, 16, bandButtons,
                             kBandButtonFrames[band], GButton::kToggle);

    GFXCreate::TEQBandGraphParameters p{};
    for (long band = 0; band < kBandCount; ++band) {
        p.on[band] = kBands[band].on;
        p.frequency[band] = kBands[band].frequency;
        p.q[band] = kBands[band].q;
        p.handleHeight[band] = kQCircleRelY0 + band;
        if (band > 0 && band < kBandCount - 1) p.gain[band - 1] = kBands[band].gainOrSlope;
    }
    p.dbWarp = kDbWarp;
    p.analyzerTop = kAnalyzerTop;
    p.analyzerOn = kAnalyzerOn;
    p.bandSelect = kBandSelect;
    graph_ = factory.CreateEQBandGraph(kGraphControl, p, kGraphX, kGraphY, GetDisplayPointCount());

    long tableParameters[4 * kBandCount];
    for (long band = 0; band < kBandCount; ++band) {
        const TBandInfo& b = kBands[band];
        const long values[4] = {b.on, b.frequency, b.gainOrSlope, b.q};
        std::copy(values, values + 4, tableParameters + 4 * band);
    }
    factory.CreateEQValueTable(kValueTable, tableParameters, kBandSelect, 80, 232, 442, 53);
}

void CChannelEQShellBasis::BuildFourBandEditor() {
    GView* background = CreateBackground(kFourBandBackground, 1, 0, 0);
    GFXCreate factory(this, background, kFourBandText, kTextSize, kTextStyle, false, false);
    factory.SetControlOptions(false, false);
    // The panel lies under the controls rather than holding them: a
    // control draws no children here, and the controls must stay usable
    // while the panel is hidden.
    factory.CreateImageControl(kDetailsControl, kShowDetails, 0, 0, kDetailsPanel, true);
    factory.CreateButton(kShowDetailsSwitch, kShowDetails, 24, 181, kShowDetailsButton, 0, GButton::kToggle);
    factory.CreateButton(kAnalyzerSwitch, kAnalyzerOn, 262, 179, kFourBandAnalyzerButton, 0, GButton::kToggle);
    const long parameters[14] = {kLowShelfOn,        kPeak2On,        kPeak3On,        kHighShelfOn,
                                 kLowShelfFrequency, kPeak2Frequency, kPeak3Frequency, kHighShelfFrequency,
                                 kLowShelfGain,      kPeak2Gain,      kPeak3Gain,      kHighShelfGain,
                                 kAnalyzerOn,        kBandSelect};
    graph_ = factory.CreateEQBandGraphCompact(kGraphControl, parameters, 25, 28);
    const long tableParameters[12] = {kLowShelfOn, kLowShelfFrequency, kLowShelfGain, kPeak2On,
                                      kPeak2Frequency, kPeak2Gain, kPeak3On, kPeak3Frequency,
                                      kPeak3Gain, kHighShelfOn, kHighShelfFrequency, kHighShelfGain};
    factory.CreateEQValueTableCompact(kValueTable, tableParameters, kBandSelect, 25, 202, 300, 36);
}

// The four-band editor grows to show its details and shrinks to hide them.
void CChannelEQShellBasis::ShowDetails() {
    GBaseView* root = GetRootView();
    GControl* details = GetControl(kDetailsControl);
    GControl* button = GetControl(kShowDetailsSwitch);
    if (!root || !details || !button) return;
    // The controller, not the button: the button learns the change later.
    const bool shown = Value(kShowDetails) != 0.0f;
    const float height = shown ? kDetailsShownHeight : kDetailsHiddenHeight;
    root->SetSize({root->GetFrame().Width(), height}, true);
    root->GetNativeHost().ResizeWindow(static_cast<long>(root->GetFrame().Width()), static_cast<long>(height));
    if (shown) details->Show(true);
    else details->Hide(true);
}

void CChannelEQShellBasis::EditorOpened() {
    // The editor is built at its full height with the panel up; from the
    // first showing on, both follow the controller, which may hold "off".
    if (variant_ == kFourBand) ShowDetails();
    if (analyzer_)
        for (long index : {0L, 1L}) analyzer_->GetData(CAnalyzerDSP::kStartAnalysing, 0, index, false);
    analyzerIdle_ = 0;
    editorUpdatePending_ = true;
}

void CChannelEQShellBasis::EditorClosing() {
    if (analyzer_)
        for (long index : {0L, 1L}) analyzer_->GetData(CAnalyzerDSP::kStopAnalysing, 0, index, false);
    graph_ = nullptr;
}

void CChannelEQShellBasis::EditorParameterChanged(long index) {
    if (index <= 0) return;
    editorUpdatePending_ = true;
    if (index >= kLowCutOn && index <= kHighCutQ) bandChanged_[(index - kLowCutOn) / 4] = true;
    if (index >= kPeak1RealQ && index <= kPeak4RealQ) bandChanged_[kPeak1 + (index - kPeak1RealQ)] = true;
    if (index == kAnalyzerOn || index == kDbWarp || index == kAnalyzerPosition ||
        (index == kAnalyzerTop && analyzerOn_.load(std::memory_order_relaxed)))
        UpdateLevelGrid();
    if (index == kShowDetails) ShowDetails();
}

void CChannelEQShellBasis::SendCurveToGraph(long which) {
    if (!graph_) return;
    long count = 0;
    float* xs = nullptr;
    float* ys = nullptr;
    if (!GetCurve(which, &count, &xs, &ys) || count < 1 || !xs || !ys) return;
    const long id = which >= 0 ? which : (which == -1 ? -2 : -3);
    graph_->SetBandPoints(id, count, xs, ys);
}

void CChannelEQShellBasis::IdleHook() {
    if (editorUpdatePending_) {
        editorUpdatePending_ = false;
        if (graph_) {
            SendCurveToGraph(-1);
            // Band curves are drawn only for the band in hand.
            for (long band = 0; graph_->GetActionBandID() >= 0 && band < kBandCount; ++band) {
                if (!bandPresent_[band] || !bandChanged_[band]) continue;
                bandChanged_[band] = false;
                SendCurveToGraph(band);
            }
        }
        editorRefreshed_ = true;
    }
    if (!analyzer_) return;
    analyzer_->GetData(CAnalyzerDSP::kStartAnalysing, 0, 1, false);
    const auto newData = [this] {
        return *static_cast<const int32_t*>(analyzer_->GetData(CAnalyzerDSP::kNewData, 0, 0, false)) != 0;
    };
    if (newData()) {
        analyzerIdle_ = 0;
    } else if (analyzerIdle_ < kAnalyzerStallTicks) {
        ++analyzerIdle_;
    } else if (analyzerIdle_ == kAnalyzerStallTicks) {
        // A stalled analysis is restarted once, then waits for data.
        analyzer_->ResetAnalyser();
        analyzer_->GetData(CAnalyzerDSP::kSetNewData, 0, 0, false);
        analyzerIdle_ = kAnalyzerStallTicks + 1;
    }
    if (graph_ && analyzerOn_.load(std::memory_order_relaxed) && newData()) {
        SendCurveToGraph(Value(kAnalyzerMode) != 0.0f ? -3 : -2);
        analyzer_->GetData(CAnalyzerDSP::kTakeNewData, 0, 0, false);
    }
}

void CChannelEQShellBasis::UpdateFrequencyGrid() {
    auto* graph = dynamic_cast<ZUZGraphChannelEQ*>(graph_);
    ZUZToGrid* grid = graph ? graph->GetGrid() : nullptr;
    if (!grid) return;
    bool moved = false;
    size_t k = 0;
    for (const auto& [key, line] : grid->GetLines(ZUZToGrid::kDirectionX)) {
        if (k >= std::size(kGridFrequencies)) break;
        const double position = static_cast<int>(1000.0f * FrequencyToPosition(kGridFrequencies[k++])) / 1000.0;
        moved = line->SetValue(position) || moved;
    }
    if (moved) {
        grid->Invalidate();
        graph->InvalidateFrame(true);
    }
}

void CChannelEQShellBasis::UpdateLevelGrid() {
    auto* graph = dynamic_cast<ZUZGraphChannelEQ*>(graph_);
    ZUZToGrid* grid = graph ? graph->GetGrid() : nullptr;
    if (!grid) return;
    const bool analyzerOn = analyzerOn_.load(std::memory_order_relaxed);
    const GGeoRect<float>& area = grid->GetGridRect();
    const float top = area.top - 5.0f, height = area.bottom - area.top;
    bool changed = false;
    long k = 0;
    for (const auto& [key, line] : grid->GetLines(ZUZToGrid::kDirectionY)) {
        const float dB = -30.0f + 5.0f * static_cast<float>(k);
        changed = line->SetValue(ValueToGraphY(dB, kGraphTop, true)) || changed;
        if (ZUZToGrid::TLabel* label = graph->FindLabel(k)) {
            char text[16];
            std::snprintf(text, sizeof text, "%3ld", static_cast<long>(static_cast<int>(analyzerTop_) - 60 + 5 * k));
            changed = label->SetText(text) || changed;
            const float y = top + (1.0f - ValueToGraphY(dB, kGraphTop, !analyzerOn)) * height;
            // The graph keeps the labels' column; only their heights follow.
            changed = label->SetOffset({label->GetOffset().x, y}) || changed;
        }
        ++k;
    }
    if (changed) {
        grid->Invalidate();
        graph->InvalidateFrame(true);
    }
}

long CChannelEQShellBasis::RenderSnapshot(const char* name, long width, long height) {
    // Numbers run across all instances, so that every picture has a name
    // of its own in the image cache.
    static long snapshotCounter = 0;
    if (!graph_) return 0;
    graph_->ShowSumBandOnly(true);
    editorUpdatePending_ = true;
    IdleHook();
    GRP<GImage> image = graph_->GetFrameImage(kSnapshotFormat);
    graph_->ShowSumBandOnly(false);
    if (!image) return 0;
    const long number = ++snapshotCounter;
    if (image->GetWidth() != width || image->GetHeight() != height)
        GResizeImage(*image, width, height, kSnapshotFilter);
    // Named after resizing, which starts the picture afresh.
    image->SetName(std::string(name ? name : "") + "_" + std::to_string(number));
    // The cache keeps the picture for whoever asks for it by name.
    image->SetCacheFlags(image->GetCacheFlags() | kCacheFileHold);
    GImage::AddToCache(image);
    return number;
}
