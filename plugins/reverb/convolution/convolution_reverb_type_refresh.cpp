// What the editor offers for the response type: a sampled response has no
// density envelope (its own decay is what it is) but a start position and
// the recorded waveform; a synthesized one has its density envelope and the
// stereo spread and crossover that shape it, and no start position.

#include "plugins/reverb/convolution/convolution_reverb_shell.h"
#include "toolkit/editors/graphs/vavora_envelope_view.h"
#include "toolkit/views/controls/control.h"

namespace {

void SetActivated(GControl* control, bool on) {
    if (!control) return;
    if (on) control->Activate(true);
    else control->Deactivate(true);
}

}  // namespace

void CConvolutionReverbShell::ActivateStartPositionGroup(bool on) {
    SetActivated(GetControl(144), on);
    SetActivated(GetControl(147), on);
    for (long id : {145L, 146L})
        if (GControl* step = GetControl(static_cast<unsigned long>(id))) {
            if (on) step->Show(true);
            else step->Hide(true);
        }
}

void CConvolutionReverbShell::ActivateStereoGroup(bool on) {
    const bool usable = on && GetOutputChannels(0) != 1;
    for (long id : {54L, 127L, 55L, 56L, 51L, 126L, 52L, 53L}) SetActivated(GetControl(static_cast<unsigned long>(id)), usable);
}

void CConvolutionReverbShell::RefreshForIRType() {
    GVavoraEnvelopeView* view = views_.envelope;
    GControl* group = GetControl(kEnvelopeModeGroup);
    GControl* densityButton = GetControl(kDensityModeButton);
    if (!view || !group || !densityButton) return;
    const bool sampled = irType_ == kSampled;
    ShowTypeLights();
    if (sampled && group->GetValue(0) == 2) group->SetValue(group->GetStartValue(0), true, true, true, 0, 0);
    SetActivated(densityButton, !sampled);
    EnableEnvelopeModeEntry(2, !sampled);
    if (sampled) {
        view->ClearLayerFlag(GVavoraEnvelopeView::kDensity);
        view->SetLayerFlag(GVavoraEnvelopeView::kSampleIn);
    } else {
        view->SetLayerFlag(GVavoraEnvelopeView::kDensity);
        view->ClearLayerFlag(GVavoraEnvelopeView::kSampleIn);
    }
    ShowResponse();
    // A synthesized response for several inputs and outputs shares its tail.
    if (!sampled && GetInputChannels(0) > 1 && GetOutputChannels(0) > 1) ShowChannelPanel(true, true);
    ActivateStereoGroup(!sampled);
    ActivateStartPositionGroup(sampled);
    GraphSync(143);
    view->Invalidate();
}
