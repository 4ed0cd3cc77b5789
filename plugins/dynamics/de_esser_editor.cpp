// Sibrant's editor: knobs for both frequencies, the sensitivity and the
// depth, a smoothing slider, the monitor menu, the activity light and the
// two band responses from 200 Hz to 20 kHz, redrawn at the idle step after
// a change. Everything here runs on the main thread; the DSP is only read.

#include <algorithm>
#include <cmath>

#include "plugin-framework/controller.h"
#include "plugins/dynamics/de_esser_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/graphs/fx_graph_curve.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/core/root_view.h"

namespace {

constexpr const char* kBackground = "uv_fx_back_sibrant";
constexpr const char* kDetectorGraphImage = "uv_fx_graph_sibrant_01";
constexpr const char* kSuppressionGraphImage = "uv_fx_graph_sibrant_02";
constexpr GRGB kTextColour{255, 133, 210, 245};
constexpr float kTextSize = 11.0f;
constexpr long kTextStyle = 4;
constexpr long kGraphWidth = 152, kGraphHeight = 84;
// The plot area lies this far inside the graph's frame.
constexpr float kPlotInset = 2.0f;
constexpr double kPi = 3.14159265358979323846;

// Curves start at the plot's left edge, on its bottom or top row.
void SetUpGraph(GFXGraphCurve& graph, bool fromBottom) {
    const auto bounds = graph.GetBounds();
    const GFXGraphCurve::Rect plot{kPlotInset, kPlotInset, bounds.Width() - kPlotInset, bounds.Height() - kPlotInset};
    graph.SetGraphRect(plot);
    graph.SetCurveOrigin(0, {plot.left, fromBottom ? plot.bottom : plot.top});
    graph.SetCurveColour(0, kTextColour);
    graph.SetFrameColour(0, kTextColour);
    // The curve lies over the editor's own picture of the graph.
    graph.SetDirectDraw(false);
}

}  // namespace

void CDeEsserShell::BuildEditor() {
    GView* background = CreateBackground(kBackground, 1, 0, 0);
    GFXCreate factory(this, background, kTextColour, kTextSize, kTextStyle, false, true);
    factory.CreateKnob(kDetectorKnob, kDetectorValue, kDetectorFrequency, 10, 35);
    factory.CreateKnob(kSensitivityKnob, kSensitivityValue, kSensitivity, 10, 131);
    factory.CreateKnob(kSuppressionFrequencyKnob, kSuppressionFrequencyValue, kSuppressionFrequency, 246, 35);
    factory.CreateKnob(kSuppressionKnob, kSuppressionValue, kSuppression, 246, 131);
    factory.CreateHorizontalSlider(kSmoothingSlider, kSmoothingValue, kSmoothing, 92, 220);
    factory.CreateEditField48(kMonitorField, kMonitor, 19, 247);
    factory.CreateToggleImage09(kActivityLight, 300, 244);
    SetUpGraph(*factory.CreateCurveGraph(kDetectorGraph, 88, 10, kGraphWidth, kGraphHeight, kDetectorGraphImage),
               true);
    SetUpGraph(
        *factory.CreateCurveGraph(kSuppressionGraph, 88, 120, kGraphWidth, kGraphHeight, kSuppressionGraphImage),
        false);
}

void CDeEsserShell::EditorOpened() {
    GView* root = GetRootView();
    for (long i = 0; i < 2; ++i) {
        GView* view = nullptr;
        if (root) root->FindViewById(kDetectorGraph + i, view);
        graphs_[i] = dynamic_cast<GFXGraphCurve*>(view);
    }
    curvesPending_.store(true, std::memory_order_relaxed);
    IdleHook();
}

void CDeEsserShell::EditorClosing() { graphs_[0] = graphs_[1] = nullptr; }

void CDeEsserShell::IdleHook() {
    if (curvesPending_.exchange(false, std::memory_order_relaxed)) RefreshCurves();
    if (GControl* light = GetControl(kActivityLight)) {
        const long active = GetExchangeLong(CDeEsser::kActivity, 0, 2) != 0 ? 1 : 0;
        if (light->GetValue(0) != active) light->SetValue(active, true, false, false, 0, 0);
    }
}

void CDeEsserShell::RefreshCurves() {
    if (!deEsser_ || !graphs_[0] || !graphs_[1]) return;
    const long n = static_cast<long>(graphs_[0]->GetBounds().Width()) - 4;
    const long height = static_cast<long>(graphs_[0]->GetBounds().Height()) - 4;
    if (n <= 0 || height <= 0) return;
    const float rate = GetEngineSampleRate();
    // From the controllers, which the editor has just set: the DSP takes
    // them up only with the next block.
    auto value = [this](long index) {
        CCTRLController* controller = GetController(index);
        return controller ? controller->GetValue() : 0.0f;
    };
    const float depth = value(kSuppression), detectorHz = value(kDetectorFrequency);
    const float suppressionHz = value(kSuppressionFrequency);
    detectorCurve_.assign(static_cast<size_t>(n), 0);
    suppressionCurve_.assign(static_cast<size_t>(n), 0);
    for (long i = 0; i < n; ++i) {
        // 200 Hz to 20 kHz over the width, four pixels per dB of the
        // detector band up from the bottom, three of the suppression band
        // down from the top; both kept inside the plot.
        const double w = (2.0 * kPi * 200.0 / rate) * std::pow(10.0, 2.0 * i / n);
        const float s = static_cast<float>(std::sin(w)), s2 = static_cast<float>(std::sin(2 * w));
        const float c = static_cast<float>(std::cos(w)), c2 = static_cast<float>(std::cos(2 * w));
        const float detectorDb =
            CDeEsser::BandResponse(CDeEsser::kDetectorBand, depth, detectorHz, rate, s, s2, c, c2);
        const float suppressionDb =
            CDeEsser::BandResponse(CDeEsser::kSuppressionBand, depth, suppressionHz, rate, s, s2, c, c2);
        detectorCurve_[i] = std::clamp(10 - height - static_cast<long>(4.0f * detectorDb), -height, 0L);
        suppressionCurve_[i] = std::clamp(static_cast<long>(-3.0f * suppressionDb), 0L, height);
    }
    graphs_[0]->SetCurve(detectorCurve_.data(), n, 0);
    graphs_[1]->SetCurve(suppressionCurve_.data(), n, 0);
    graphs_[0]->Invalidate();
    graphs_[1]->Invalidate();
}
