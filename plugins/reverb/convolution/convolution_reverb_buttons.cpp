// Cavelle's response lights and reset buttons. The "load IR again" light
// is lit while a sampled response is in use and the "create IR" light while
// a synthesized one is; pressing one puts the other out. The start
// position, which only a sampled response has, follows the load light. The
// reset buttons put the envelope on show (or the EQ) or all of them back
// to their defaults and the graph back to the whole response.

#include "plugin-framework/controller.h"
#include "plugins/reverb/convolution/convolution_reverb_shell.h"
#include "toolkit/editors/graphs/vavora_envelope_view.h"
#include "toolkit/graph-layer/core/graph_layer.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/light_button.h"

namespace {

bool IsAtMaximum(const GControl* control) { return control && control->GetValue(0) == control->GetMaxValue(0); }

void SetToMinimum(GControl* control) {
    if (control) control->SetValue(control->GetMinValue(0), true, true, true, 0, 0);
}

void SetLight(GControl* control, bool on) {
    if (auto* light = dynamic_cast<GLightButton*>(control)) light->SetLight(on, true);
}

bool IsLit(const GControl* control) {
    const auto* light = dynamic_cast<const GLightButton*>(control);
    return light && light->IsLightOn();
}

constexpr long kResetAllButton = 133;

}  // namespace

void CConvolutionReverbShell::ShowTypeLights() {
    GControl* again = GetControl(kLoadAgainLight);
    GControl* create = GetControl(kCreateLight);
    if (!again || !create) return;
    SetLight(again, irType_ == kSampled);
    SetLight(create, irType_ == kSynthesized);
}

// Creating a response puts the load light out and empties the captions
// until the new response has been built.
void CConvolutionReverbShell::ShowLoadLights() {
    GControl* again = GetControl(kLoadAgainLight);
    if (!again || !IsAtMaximum(GetControl(kCreateLight))) return;
    SetToMinimum(again);
    SetLight(again, false);
    if (GVavoraEnvelopeView* view = views_.envelope) {
        view->SetCaption1("", true);
        view->SetCaption2("", true);
    }
}

// The pressed light stays lit after the idle work has put its parameter
// back to 0 (so that the next press loads again): the light, not only the
// value, tells whether a sampled response is in use.
void CConvolutionReverbShell::ShowLoadAgainLight() {
    GControl* again = GetControl(kLoadAgainLight);
    GControl* create = GetControl(kCreateLight);
    GControl* menu = GetControl(kLoadMenu);
    if (!again || !create || !menu) return;
    const bool sampled = IsAtMaximum(again) || IsLit(again);
    if (sampled) {
        SetToMinimum(create);
        SetLight(create, false);
    }
    ActivateStartPositionGroup(sampled);
    menu->SetValueTextAndUnit("", "", 0);
    menu->Invalidate();
}

void CConvolutionReverbShell::HandleResetButton(long controlId) {
    GVavoraEnvelopeView* view = views_.envelope;
    if (controlId == kResetEnvelopeButton) {
        if (!view || !IsAtMaximum(GetControl(kResetEnvelopeButton))) return;
        const GControl* mode = GetControl(kEnvelopeModeGroup);
        if (!mode || mode->GetValue(0) > 2) {
            ResetEQ();
        } else {
            const GAGLayer* layer = view->GetCurrentLayer();
            ResetEnvelope(layer ? layer->GetId() : GVavoraEnvelopeView::kVolume);
            ResyncEnvelopeGraphs();
        }
        view->Invalidate();
    } else if (controlId == kResetAllButton) {
        if (!IsAtMaximum(GetControl(kResetAllButton))) return;
        for (long kind = 0; kind < 3; ++kind) ResetEnvelope(kind);
        if (view) ResyncEnvelopeGraphs();
        ResetEQ();
        if (view) view->Invalidate();
    }
}

// Kind 0 the volume envelope, 1 the filter envelope, 2 the density (its
// reflection shape stays).
void CConvolutionReverbShell::ResetEnvelope(long kind) {
    switch (kind) {
        case 0: for (long k = 10; k <= 21; ++k) ResetParameters(k); break;
        case 1: for (long k = 22; k <= 34; ++k) ResetParameters(k); break;
        case 2: for (long k : {45L, 46L, 48L}) ResetParameters(k); break;
        default: return;
    }
    if (views_.envelope) reanchorPoints_ = true;
}

// Frequencies, gains, Q values and the shelves' Y values; the band
// switches stay as they are.
void CConvolutionReverbShell::ResetEQ() {
    for (long k : {40L, 69L, 72L, 75L, 39L, 68L, 71L, 74L, 70L, 73L, 80L, 81L}) ResetParameters(k);
}

void CConvolutionReverbShell::ResyncEnvelopeGraphs() {
    for (long id : {long(kZoomDecayButton), long(kZoomAttackButton), long(kZoomAttackDecayButton)})
        SetToMinimum(GetControl(static_cast<unsigned long>(id)));
    GraphSync(0);
}
