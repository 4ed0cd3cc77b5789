// What Cavelle's editor shows of the response being built: the raw and
// shaped outlines in the envelope graph, the overview strip of the whole
// file (or of the synthesized response), the build's progress bar, and a
// response file dropped on the editor. The DSP's loader writes the
// overviews and the progress; the editor reads copies under its lock at
// every idle pass, and redraws only when an overview was written since.

#include <algorithm>
#include <cmath>
#include <vector>

#include "plugin-framework/controller.h"
#include "plugins/reverb/convolution/convolution_reverb_shell.h"
#include "plugins/reverb/convolution/response_file_search.h"
#include "plugins/reverb/convolution/response_limits.h"
#include "toolkit/editors/graphs/vavora_envelope_view.h"
#include "toolkit/editors/meters/level_meter_bar.h"
#include "toolkit/foundation/file_ref.h"
#include "toolkit/views/core/drag.h"

namespace {

// x positions j / count for j = 0 .. count - 1.
std::vector<float> EvenPositions(long count) {
    std::vector<float> xs(static_cast<size_t>(count));
    for (long j = 0; j < count; ++j) xs[size_t(j)] = float(j) / float(count);
    return xs;
}

void Scale(std::vector<float>& values, float factor) {
    for (float& v : values) v *= factor;
}

}  // namespace

void CConvolutionReverbShell::IdleHook() {
    if (responsePending_.exchange(false, std::memory_order_acq_rel)) ShowResponse();
    RefreshOverviews();
    RefreshProgress();
    ShowBusy();
    if (startLabelsChanged_.exchange(false)) {
        if (CCTRLController* start = GetController(kStartPosition)) start->SetChanged(true);
    }
    // Points of a reset envelope sit where their new values put them.
    if (reanchorPoints_) {
        reanchorPoints_ = false;
        if (views_.envelope) views_.envelope->ReanchorControlPoints();
    }
    if (syncGraphs_.exchange(false)) GraphSync(143);
}

void CConvolutionReverbShell::RefreshOverviews() {
    GVavoraEnvelopeView* view = views_.envelope;
    if (!dsp_ || !view) return;
    const long updates = dsp_->OverviewUpdates();
    if (updates == shownOverviewUpdates_) return;
    shownOverviewUpdates_ = updates;

    std::vector<float> curves;
    const long bins = dsp_->OverviewBins();
    if (dsp_->GetOverview(curves) && static_cast<long>(curves.size()) == 4 * bins) {
        // The raw and shaped outlines share one scale: the largest value
        // either met reaches half the graph's height.
        const float peak = dsp_->GetOverviewPeak();
        Scale(curves, peak > 0.0f ? 0.5f / peak : 0.5f);
        if (dsp_->Parameter(58) != 0.0f) {
            std::reverse(curves.begin() + 2 * bins, curves.begin() + 3 * bins);
            std::reverse(curves.begin() + 3 * bins, curves.end());
        }
        const std::vector<float> xs = EvenPositions(bins);
        for (long i = 0; i < 4; ++i)
            view->SetInOutCurve(i, xs.data(), curves.data() + i * bins, static_cast<unsigned long>(bins));
    }
    const long envBins = dsp_->EnvelopeBins();
    if (dsp_->GetEnvelopeOverview(curves) && static_cast<long>(curves.size()) == 2 * envBins) {
        float largest = 0.0f;
        for (float v : curves) largest = std::max(largest, std::fabs(v));
        Scale(curves, largest > 0.0f ? 0.45f / largest : 0.45f);
        const std::vector<float> xs = EvenPositions(envBins);
        for (long i = 0; i < 2; ++i)
            view->SetOverviewCurve(i, xs.data(), curves.data() + i * envBins, static_cast<unsigned long>(envBins));
    }
    // The outlines lie on cached layers: they are drawn anew, not only shown.
    view->UpdateLayerCache(true);
}

// The square root spreads the build's fixed steps more evenly over the bar.
void CConvolutionReverbShell::RefreshProgress() {
    GLevelMeterBar* bar = views_.progress;
    if (!dsp_ || !bar) return;
    const float q = dsp_->GetProgress();
    if (q > 0.0f) bar->SetLevel(0, std::sqrt(q), true);
    else if (bar->GetLevelValue(0) > 0.0f) bar->SetLevel(0, 0.0f, true);
}

// A file dropped anywhere on the editor becomes the response, when it is
// a sound file the reader takes and the reverb can play; a drop starts
// afresh, so parameters 2 to 55 return to their defaults.
bool CConvolutionReverbShell::TakeDroppedFile(const std::string& url) {
    GFileRef ref;
    if (!ref.FromURLString(url)) return false;
    return AcceptFile(ref.Path(), true);
}

bool CConvolutionReverbShell::AcceptFile(const std::filesystem::path& path, bool resetControllers) {
    if (!AcceptableResponseFile(path, true)) return false;
    refusal_ = ResponseFileRefusal(path);
    if (!refusal_.empty()) {
        // Where the file was dropped or chosen: over the response's picture.
        if (views_.envelope) views_.envelope->SetCaption2("Refused: " + refusal_, true);
        return false;
    }
    if (irType_ != kSampled) SetIRType(kSampled);
    if (resetControllers) ResetControllers();
    return SetIRFile(path);
}

void CConvolutionReverbShell::OnControlMessage(GChangeMessage& message) {
    GDrag* drag = GDrag::FromMessage(message);
    if (!drag || message.GetId() != kDropTarget) {
        TrackBusy(message);
        CEditorShellBasis::OnControlMessage(message);
        return;
    }
    switch (drag->GetTask()) {
        case GDrag::kTaskGetTypes:
            drag->SetTypes({GDrag::UrlsType()});
            break;
        case GDrag::kTaskTest:
        case GDrag::kTaskEnter:
        case GDrag::kTaskUpdate:
            drag->SetOperation(drag->GetOperation() & platform::appkit::kDragCopy);
            break;
        case GDrag::kTaskPerform: {
            const std::vector<std::string> urls = GDrag::GetStringList(drag->GetData(GDrag::UrlsType()));
            drag->SetAccepted(!urls.empty() && TakeDroppedFile(urls.front()));
            break;
        }
        default: break;
    }
}
