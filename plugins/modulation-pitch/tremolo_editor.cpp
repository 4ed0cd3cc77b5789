// Pulvin's editor: a depth fader, knobs for rate, symmetry, smoothing and
// stereo phase, the phase-mode menu in surround, and a graph of every
// channel's gain over three LFO periods, redrawn at the idle step after a
// change the curves show.

#include <cmath>
#include <vector>

#include "dsp/time_constant.h"
#include "plugins/modulation-pitch/tremolo_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/graphs/fx_graph_curve.h"
#include "toolkit/views/controls/image_view.h"

namespace {

constexpr const char* kBackgroundStereo = "uv_fx_back_pulvin_02";
constexpr const char* kBackgroundSurround = "uv_fx_back_pulvin_surround";
constexpr const char* kGraphImage = "uv_fx_graph_pulvin";
constexpr const char* kPhaseDisabled = "uv_fx_graph_disable_01";
// Light blue text, as the other effect editors: the colour word ff 85 d2 f5
// in memory.
constexpr GRGB kTextColour{255, 133, 210, 245};
constexpr float kTextSize = 11.0f;
constexpr long kTextStyle = 4;
constexpr long kGraphX = 86, kGraphY = 10, kGraphWidth = 228, kGraphHeight = 150;
// The curves leave a two-pixel frame on either side.
constexpr long kGraphMargin = 2;
// Three LFO periods across the graph.
constexpr float kPeriodsShown = 3.0f;

// Each curve owns a band of the graph: its height, and the gap between the
// curve's lowest point and the band's floor.
struct TCurveBand {
    long height, gap;
};

TCurveBand BandFor(long curveCount) {
    if (curveCount <= 2) return {60, 5};
    return {120 / curveCount, 10 / curveCount};
}

float WrapPhase(float phase) {
    while (phase > 1.0f) phase -= 1.0f;
    while (phase < -1.0f) phase += 1.0f;
    return phase;
}

}  // namespace

void CTremoloShell::BuildEditor() {
    const bool surround = GetOutputChannels(0) > 2;
    GView* background = CreateBackground(surround ? kBackgroundSurround : kBackgroundStereo, 1, 0, 0);
    GFXCreate factory(this, background, kTextColour, kTextSize, kTextStyle, false, true);

    factory.CreateVerticalFader(kDepthFader, 12, kDepth, 20, 21);
    factory.CreateCenterKnob2(kRateKnob, 13, kRate, 8, 179);
    factory.CreateKnob(kSymmetryKnob, 14, kSymmetry, 89, 179);
    factory.CreateKnob(kSmoothingKnob, 15, kSmoothing, 161, 179);
    // A single channel has no stereo phase: its place shows a blank plate.
    if (GetOutputChannels(0) == 1) factory.CreateImage(0, 242, 178, kPhaseDisabled, 0, 0, 0);
    else factory.CreateCenterKnob(kStereoPhaseKnob, 16, kStereoPhase, 242, 179);

    graph_ = factory.CreateCurveGraph(kGraph, kGraphX, kGraphY, kGraphWidth, kGraphHeight, kGraphImage);
    // Each curve hangs from the floor of its own band, top to bottom.
    const long curves = static_cast<long>(curveChannels_.size());
    const TCurveBand band = BandFor(curves);
    for (long i = 0; i < curves && i < GFXGraphCurve::kSlotCount; ++i) {
        auto origin = graph_->GetCurveOrigin(i);
        origin.x = static_cast<float>(kGraphMargin);
        origin.y = static_cast<float>(kGraphMargin + 3 + (i + 1) * (band.height + 2 * band.gap));
        graph_->SetCurveOrigin(i, origin);
    }
    if (surround) factory.CreateEditField49(kPhaseModeField, kPhaseMode, 251, 285);
    curvesPending_.store(true, std::memory_order_relaxed);
}

void CTremoloShell::EditorOpened() { curvesPending_.store(true, std::memory_order_relaxed); }

// Rate and the seed change no curve: the graph shows periods, not seconds,
// and the seed arrives through the phase mode.
void CTremoloShell::ControlsUpdated(long index, long) {
    switch (index) {
        case kDepth: case kSymmetry: case kSmoothing: case kStereoPhase: case kPhaseMode: case kOffset:
            curvesPending_.store(true, std::memory_order_relaxed);
            break;
        default:
            break;
    }
}

void CTremoloShell::IdleHook() {
    if (!graph_ || !dsp_ || !curvesPending_.exchange(false, std::memory_order_relaxed)) return;
    // Without audio the DSP has not been handed the current thresholds and
    // offsets by a block: hand them over now.
    if (blocksSinceRedraw_.exchange(0, std::memory_order_relaxed) == 0) AllParametersChanged(0);
    DrawCurves();
    graph_->Invalidate();
}

// Each channel's level over one width of settling and then three periods,
// following the audio's rise and fall with the same relative smoothing but
// without the final 25 Hz smoothing. A higher level (more reduction) lies
// lower in the band.
void CTremoloShell::DrawCurves() {
    const long curves = static_cast<long>(curveChannels_.size());
    const TCurveBand band = BandFor(curves);
    const float amplitude = static_cast<float>(band.height) * 0.01f * Value(kDepth);
    const float segmentMs = Value(kSmoothing) * 10.0f / 3.0f;
    const long width = kGraphWidth - 2 * kGraphMargin;
    const float step = kPeriodsShown / static_cast<float>(width);
    std::vector<long> points(static_cast<size_t>(width));
    for (long i = 0; i < curves && i < GFXGraphCurve::kSlotCount; ++i) {
        const long channel = curveChannels_[i];
        const float threshold = dsp_->GetThreshold(channel);
        const float release = TimeConstant(threshold * segmentMs, static_cast<float>(width));
        const float attack = TimeConstant((1.0f - threshold) * segmentMs, static_cast<float>(width));
        float phase = WrapPhase(Value(kOffset) / 360.0f + dsp_->GetPhaseOffset(channel));
        float level = 0.0f;
        for (long j = -width; j < width; ++j) {
            phase += step;
            if (phase > 1.0f) phase -= 1.0f;
            if (phase > threshold) level += (amplitude - level) * attack;
            else level -= release * level;
            if (j >= 0) points[j] = std::lround(level) - (band.height + band.gap);
        }
        graph_->SetCurve(points.data(), width, i);
    }
}
