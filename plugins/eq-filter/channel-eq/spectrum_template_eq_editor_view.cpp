// Kopira's spectrum view as the controllers and the engine drive it: which
// layers and channel curves show, the curves fetched from the engine, the
// frequency and level grids, and the progress meter of a file analysis.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "plugin-framework/controller.h"
#include "plugins/eq-filter/channel-eq/spectrum_template_eq_colours.h"
#include "plugins/eq-filter/channel-eq/spectrum_template_eq_dsp.h"
#include "plugins/eq-filter/channel-eq/spectrum_template_eq_shell.h"
#include "toolkit/editors/graphs/fx_graph_spectrum_template.h"
#include "toolkit/editors/meters/level_meter_bar.h"
#include "toolkit/views/controls/text_control.h"

namespace {

using View = GFXGraphSpectrumTemplate;
using Engine = CSpectrumTemplateEQDSP;

constexpr long kLevelStepDb = 5;
constexpr long kMaxLevelLines = 15;
constexpr long kMaxFrequencyLines = 20;
constexpr float kNoProgress = -1.0f;

}  // namespace

// ---- Layers ----

// The level-grid mode follows View with or without an editor.
void CSpectrumTemplateEQShell::EditorParameterHook(long index) {
    if (index == kView) {
        RecolourViewField();
        UpdateLevelGridMode(index);
        return;
    }
    if (!view_) return;
    switch (index) {
        case kAnalyzer:
            dualScale_ = GetController(kAnalyzer)->GetStep() > 0;
            BuildLevelGrid();
            ShowLayer(View::kAnalyzerLayer, dualScale_);
            view_->Invalidate();
            return;
        case kAnalyzerTop: BuildLevelGrid(); return;
        case kModifyAction:
        case kMouseButton:
            ShowLayer(View::kModifyLayer, static_cast<long>(Value(kModifyAction)) == Engine::kModifyStart);
            return;
        default: UpdateLevelGridMode(index); return;
    }
}

void CSpectrumTemplateEQShell::ShowLayer(long id, bool shown) {
    if (!view_) return;
    const bool changed = shown ? view_->SetLayerFlag(id) : view_->ClearLayerFlag(id);
    if (changed) view_->Invalidate();
}

// Each mode shows its own spectrum; the filter brings the curtains while
// the fade range is on.
void CSpectrumTemplateEQShell::ShowModeLayers(long mode) {
    if (mode < kViewTemplate || mode > kViewFilter) return;
    ShowLayer(View::kTemplateLayer, mode == kViewTemplate);
    ShowLayer(View::kCurrentLayer, mode == kViewCurrent);
    ShowLayer(View::kFilterLayer, mode == kViewFilter);
    ShowLayer(View::kCurtainLayer, mode == kViewFilter && Value(kFadeExtremes) > 0.0f);
}

// A channel's curves show while it is selected or all are; the combined
// spectra (View Channels at its first entry) sit in the first curve.
void CSpectrumTemplateEQShell::ShowChannelCurves() {
    if (!view_) return;
    const long selected = static_cast<long>(Value(kSelectChannel));
    const long viewChannels = channels_ > 1 ? static_cast<long>(Value(kViewChannels)) : 0;
    bool changed = false;
    for (long layerId = View::kAnalyzerLayer; layerId <= View::kFilterLayer; ++layerId) {
        GAGLayer* layer = view_->GetLayer(layerId);
        if (!layer) continue;
        for (long c = 0; c < channels_; ++c) {
            GAGShape* shape = layer->GetShape(c + 1);
            // A linked filter is one curve for all channels: it stays
            // whatever channel is selected.
            const bool combined = layerId == View::kFilterLayer ? curveLayout_ == -1 : viewChannels == 0;
            const bool shown = selected == c || selected == -1 || combined;
            if (shape) changed = shape->SetVisible(shown) || changed;
        }
    }
    if (changed) view_->Invalidate();
}

// ---- Curves ----

bool CSpectrumTemplateEQShell::CurveChanged(long type) const {
    const void* flag = dsp_->GetData(Engine::kChangedFlag, sizeof(int32_t), type, false);
    return flag && *static_cast<const int32_t*>(flag) != 0;
}

void CSpectrumTemplateEQShell::RefreshCurves() {
    if (!dsp_ || !view_) return;
    const bool all = curvesPending_;
    const bool channels = refreshChannels_ || all, top = refreshTop_ || all, link = refreshLink_ || all;
    curvesPending_ = refreshChannels_ = refreshTop_ = refreshLink_ = false;
    const long viewChannels = channels_ > 1 ? static_cast<long>(Value(kViewChannels)) : 0;
    RefreshLevelCurve(View::kAnalyzerLayer, Engine::kAnalyzerCurve, channels || link, viewChannels);
    RefreshLevelCurve(View::kTemplateLayer, Engine::kTemplateCurve, channels || top || link, viewChannels);
    RefreshLevelCurve(View::kCurrentLayer, Engine::kCurrentCurve, channels || top || link, viewChannels);
    RefreshModifyCurve(all);
    RefreshFilterCurve(top);
}

// Levels from the top of the scale down over its range, 0..1 of the view;
// a set never learned or cleared reads 0 dB everywhere and is not drawn.
void CSpectrumTemplateEQShell::RefreshLevelCurve(long layer, long type, bool force, long viewChannels) {
    if (!force && !CurveChanged(type)) return;
    const long points = dsp_->DisplayPoints();
    std::vector<float> curve(static_cast<size_t>(points));
    auto show = [&](long channel, long source) {
        const long n = dsp_->GetCurve(type, source, curve.data(), points);
        const bool blank = type != Engine::kAnalyzerCurve &&
                           std::all_of(curve.begin(), curve.begin() + n, [](float v) { return v == 0.0f; });
        if (n <= 0 || blank) {
            view_->SetLayerCurve(layer, channel, nullptr, 0);
            return;
        }
        for (long i = 0; i < n; ++i)
            curve[i] = std::clamp((curve[i] - topLevel_ + kLevelRange) / kLevelRange, 0.0f, 1.0f);
        view_->SetLayerCurve(layer, channel, curve.data(), n);
    };
    if (viewChannels != 0) {
        for (long c = 0; c < channels_; ++c) show(c, c);
        return;
    }
    show(0, -1);
    for (long c = 1; c < channels_; ++c) view_->SetLayerCurve(layer, c, nullptr, 0);
}

// The hand-drawn band, gains about the middle of the view.
void CSpectrumTemplateEQShell::RefreshModifyCurve(bool force) {
    if (!force && !CurveChanged(Engine::kModifyCurve)) return;
    const long points = dsp_->DisplayPoints();
    std::vector<float> curve(static_cast<size_t>(points));
    const long n = dsp_->GetCurve(Engine::kModifyCurve, -1, curve.data(), points);
    for (long i = 0; i < n; ++i) curve[i] = std::clamp(curve[i] / kLevelRange, -0.5f, 0.5f);
    view_->SetLayerCurve(View::kModifyLayer, 0, n > 0 ? curve.data() : nullptr, n);
}

// The filter per channel unless the channels are fully linked; the mouse
// editing measures against what is shown.
void CSpectrumTemplateEQShell::RefreshFilterCurve(bool force) {
    if (!force && !CurveChanged(Engine::kFilterCurve)) return;
    const long points = dsp_->DisplayPoints();
    CCTRLController* linkController = GetController(kChannelLink);
    const bool linked = !linkController || linkController->IsHidden() || channels_ == 1 ||
                        linkController->GetValue() >= 1.0f;
    const long rows = linked ? 1 : channels_;
    std::vector<std::vector<float>> curves(static_cast<size_t>(rows), std::vector<float>(points));
    std::vector<const float*> shown;
    long n = 0;
    for (long c = 0; c < rows; ++c) {
        std::vector<float>& curve = curves[static_cast<size_t>(c)];
        n = dsp_->GetCurve(Engine::kFilterCurve, linked ? -1 : c, curve.data(), points);
        if (n <= 0) return;
        for (long i = 0; i < n; ++i) curve[i] = std::clamp(curve[i] / kLevelRange, -0.5f, 0.5f);
        view_->SetLayerCurve(View::kFilterLayer, c, curve.data(), n);
        shown.push_back(curve.data());
    }
    for (long c = rows; c < channels_; ++c) view_->SetLayerCurve(View::kFilterLayer, c, nullptr, 0);
    SetFilterCurves(shown.data(), rows, n, linked);
    ShowChannelCurves();
}

// ---- Grids ----

// Lines at 1, 2 and 5 times each decade from 20 Hz, the decades brighter.
void CSpectrumTemplateEQShell::BuildFrequencyGrid() {
    if (!view_ || !dsp_) return;
    GGrid& grid = view_->GetGrid();
    const double decades = std::log10(static_cast<double>(dsp_->PositionToFrequency(1.0f)) /
                                      static_cast<double>(dsp_->PositionToFrequency(0.0f)));
    const long n = static_cast<long>(3.0 * decades) + 1;
    grid.ClearVerticalLines();
    grid.RemoveXLabels();
    const double steps[3] = {1.0, 2.0, 5.0};
    double decade = 10.0;
    for (long i = 1; i < n && i < kMaxFrequencyLines; ++i) {
        if (i % 3 == 0) decade *= 10.0;
        const double f = decade * steps[i % 3];
        char label[16];
        if (decade >= 1000.0)
            std::snprintf(label, sizeof label, "%ldk", static_cast<long>(f * 0.001 + 0.5));
        else
            std::snprintf(label, sizeof label, "%ld", static_cast<long>(f + 0.5));
        const float position = dsp_->FrequencyToPosition(static_cast<float>(f));
        grid.AddVerticalLine(i % 3 == 0 ? 2 : 1, position);
        grid.AddLabel(GGrid::kLabelsAcrossMiddle, position, label);
    }
    view_->RenderGrid();
    PlaceCurtains();
}

// The fade frequencies span 20 Hz to 20 kHz in even steps of their
// logarithm, the plot its display points from its lowest frequency, point
// i at i / count: the curtains take the part of the plot the fade range
// covers.
void CSpectrumTemplateEQShell::PlaceCurtains() {
    CCTRLController* fade = GetController(kFadeLow);
    const long count = dsp_->DisplayPoints();
    if (!fade || count < 2) return;
    const float* hz = dsp_->DisplayFrequencies();
    const double decades = std::log10(static_cast<double>(hz[count - 1]) / hz[0]) * count / (count - 1);
    float low = 0.0f, high = 0.0f;
    if (!fade->StepToValue(0, &low) || !fade->StepToValue(fade->GetStepCount(), &high) || low <= 0.0f) return;
    view_->SetCurtainRange(std::log10(low / hz[0]) / decades, std::log10(static_cast<double>(high) / low) / decades);
}

// Lines every 5 dB, brighter every 10 dB and at 0 dB. The left scale reads
// the shown spectrum (the filter about 0 dB); the right one the analyzer's
// levels while it runs, else the same.
void CSpectrumTemplateEQShell::BuildLevelGrid() {
    if (!view_) return;
    const long range = static_cast<long>(kLevelRange);
    GRGB colour;
    long top = static_cast<long>(topLevel_);
    switch (levelGridMode_) {
        case kViewTemplate: colour = kopira_colours::kTemplate; break;
        case kViewCurrent: colour = kopira_colours::kCurrent; break;
        case kViewFilter:
            colour = kopira_colours::kFilter;
            top = range / 2;
            break;
        default: return;
    }
    const long rightTop = dualScale_ ? static_cast<long>(topLevel_) : top;
    GGrid& grid = view_->GetGrid();
    grid.SetLabelTypeColour(GGrid::kLabelsLeft, colour);
    grid.SetLabelTypeColour(GGrid::kLabelsRight, dualScale_ ? kopira_colours::kText : colour);
    grid.ClearHorizontalLines();
    grid.RemoveYLabels();
    const long lines = std::min(range / kLevelStepDb + 1, kMaxLevelLines);
    for (long k = 0; k < lines; ++k) {
        const long left = top - range + kLevelStepDb * k, right = rightTop - range + kLevelStepDb * k;
        const float position = static_cast<float>(kLevelStepDb * k) / static_cast<float>(range);
        grid.AddHorizontalLineFromBottom(left == 0 ? 3 : left % 10 == 0 ? 2 : 1, position);
        grid.AddLabelFromBottom(GGrid::kLabelsLeft, position, left);
        grid.AddLabelFromBottom(GGrid::kLabelsRight, position, right);
    }
    view_->RenderGrid();
}

// ---- Progress of a file analysis ----

// One spectrum's progress: the dark full bar's mark shows while its
// analysis runs, the bright bar shows how far it got. True when a value
// was shown.
bool CSpectrumTemplateEQShell::ShowProgress(long type, long holdLevel, long valueLevel, bool& reported) {
    if (!CurveChanged(type)) return false;
    reported = true;
    float progress = kNoProgress;
    dsp_->GetCurve(type, -1, &progress, 1);
    const bool running = progress != kNoProgress;
    meter_->SetShowHold(holdLevel, running);
    meter_->SetShowHold(valueLevel, running);
    if (running) meter_->SetLevel(valueLevel, progress, false);
    return running;
}

void CSpectrumTemplateEQShell::RefreshProgress() {
    if (!dsp_ || !meter_) return;
    bool reported = false;
    const bool templateShown = ShowProgress(Engine::kTemplateProgress, 0, 1, reported);
    const bool currentShown = ShowProgress(Engine::kCurrentProgress, 2, 3, reported);
    const bool statusShown = !status_ || status_->IsShown();
    if (templateShown || currentShown) {
        if (!meter_->IsShown()) meter_->Show(true);
        if (!statusShown) status_->Show(true);
    } else if (reported) {
        if (meter_->IsShown()) meter_->Hide(true);
        if (status_ && status_->IsShown()) status_->Hide(true);
    }
    if (templateShown || currentShown) {
        meter_->Invalidate();
        if (status_) status_->Invalidate();
    }
}
