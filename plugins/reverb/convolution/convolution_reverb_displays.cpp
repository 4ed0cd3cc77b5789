// What Cavelle's editor shows as the parameters and the response change:
// the envelope mode's panel and graph, the filter switch's effect on the
// mode buttons, the length and definition texts, the response's captions
// and the envelope graph's zoom. Every step does nothing for a view that
// does not exist, so the shell works the same without an editor.

#include <cmath>
#include <cstdio>

#include "plugins/reverb/convolution/convolution_reverb_shell.h"
#include "plugin-framework/controller.h"
#include "plugin-framework/menu_controllers.h"
#include "toolkit/editors/factory/control_group.h"
#include "toolkit/editors/graphs/vavora_envelope_view.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/image_view.h"

namespace {

void ShowView(GView* view, bool shown) {
    if (!view) return;
    if (shown) view->Show(true);
    else view->Hide(true);
}

void SetActivated(GControl* control, bool on) {
    if (!control) return;
    if (on) control->Activate(true);
    else control->Deactivate(true);
}

bool IsOn(const GControl* control) { return control && control->GetValue(0) > control->GetMinValue(0); }

void SetToMinimum(GControl* control) {
    if (control) control->SetValue(control->GetMinValue(0), true, true, true, 0, 0);
}

// The text alone: the control's value stays as it is.
void SetText(GControl* control, const std::string& text, const char* unit = "") {
    if (!control) return;
    control->SetValueTextAndUnit(text, unit, 0);
    control->Invalidate();
}

}  // namespace

void CConvolutionReverbShell::EditorOpened() {
    for (long index : {22L, 58L, 59L, 35L, 62L, 76L, 63L, 48L}) ControlsUpdated(index, 0);
    SetBusy(true, true);
    ShowBusy();
    if (views_.envelope) views_.envelope->ReanchorControlPoints();
    RefreshForIRType();
    // A new editor shows the overviews the DSP holds already.
    shownOverviewUpdates_ = -1;
    RefreshOverviews();
}

void CConvolutionReverbShell::ControlsUpdated(long index, long controlId) {
    switch (index) {
        case 0:
            HandleResetButton(controlId);
            if (controlId >= kZoomDecayButton && controlId <= kZoomAttackDecayButton) GraphSync(controlId);
            if (controlId == kBandMatrix || controlId == kEQGraph) SyncSelectedBand(controlId);
            return;
        case kSampleRate: case kPreserveLength: case 22: case 28: case 34:
            UpdateStartLabels();
            [[fallthrough]];
        case kLength:
            UpdateLengthMapper();
            UpdateAllTimeTexts();
            UpdateLengthText();
            UpdateCrossoverText();
            UpdateFilterLevelTexts();
            UpdateDefinitionText();
            UpdateRampText();
            break;
        case 48: UpdateRampText(); break;
        case 40: case kXoverFreq: UpdateCrossoverText(); break;
        case kDefinition: UpdateDefinitionText(); break;
        case kFilter: ShowFilterSwitch(); break;
        case kEnvelopeMode: ShowEnvelopeMode(); break;
        case 11: case 16: UpdateTimeTexts(11, 16, 25, 28); GraphSync(142); break;
        case 23: case 29: UpdateTimeTexts(23, 29, 37, 43); GraphSync(142); break;
        case kStartPosition: UpdateAllTimeTexts(); UpdateRampText(); break;
        case kEQ: ShowEQSwitch(); break;
        case kLoadIR: case kCreateIR: ShowLoadLights(); break;
        case kLoadIRAgain: ShowLoadAgainLight(); break;
        default: break;
    }
    const bool eqParameter = index == 39 || index == 40 || (index >= 63 && index <= 75) || index == 80 || index == 81;
    if (eqParameter) UpdateEQCurves();
}

// The response the texts measure: the whole file for a sampled response
// (start and length parameters take their shares of it), the length
// parameter's seconds for a synthesized one.
float CConvolutionReverbShell::ResponseSeconds() {
    if (irType_ == kSynthesized) return Value(kLength);
    return dsp_ ? dsp_->FileSeconds() : 0.0f;
}

std::string CConvolutionReverbShell::ChannelText() const {
    if (!dsp_) return {};
    switch (dsp_->FileChannels()) {
        case 1: return "Mono";
        case 2: return "Stereo";
        default: return dsp_->ModeText();
    }
}

// The length of the response in use: the length parameter as a share of
// the loaded file (a synthesized response's length is the parameter's own).
void CConvolutionReverbShell::UpdateLengthText() {
    const float rate = preserveLength_ ? 1.0f : rateDivider_;
    float factor = rate;
    if (irType_ == kSampled) factor = rate * startFactor_ * 0.01f * ResponseSeconds();
    char text[32];
    std::snprintf(text, sizeof text, "%3.3f", double(factor * Value(kLength)));
    SetText(GetControl(kLengthText), text, "s");
}

void CConvolutionReverbShell::UpdateDefinitionText() {
    const float rate = preserveLength_ ? 1.0f : rateDivider_;
    float factor = rate;
    if (irType_ == kSampled) factor = rate * startFactor_ * 0.01f * ResponseSeconds();
    char text[32];
    std::snprintf(text, sizeof text, "%5.2f", double(factor * Value(kLength) * 0.01f * Value(kDefinition)));
    SetText(GetControl(kDefinitionText), text, "s");
}

void CConvolutionReverbShell::UpdateAllTimeTexts() {
    UpdateTimeTexts(11, 16, 25, 28);
    UpdateTimeTexts(23, 29, 37, 43);
}

// The two "Definition" texts set where each channel's tail begins; they
// mean something only while the channels share one tail, and a single
// input has no channels to share it.
void CConvolutionReverbShell::ShowChannelPanel(bool show, bool redraw) {
    GView* panel = views_.definitionPanel;
    if (!panel) return;
    if (show && GetInputChannels(0) != 1) panel->Show(redraw);
    else panel->Hide(redraw);
}

void CConvolutionReverbShell::ShowResponse() {
    UpdateLengthMapper();
    UpdateAllTimeTexts();
    UpdateLengthText();
    UpdateDefinitionText();
    UpdateRampText();
    UpdateStartLabels();
    if (dsp_) ShowChannelPanel(dsp_->ProcessMode() == ePM_SharedTail, true);
    GVavoraEnvelopeView* view = views_.envelope;
    if (!view) return;
    // The overview strip highlights the part of the file in use.
    float start = 0.0f, end = 0.0f;
    if (dsp_) dsp_->GetDisplayRange(start, end);
    view->SetTimeRange(start, end);
    if (irType_ == kSynthesized) {
        view->SetCaption1Seconds("Synthesized IR", ResponseSeconds(), true);
        view->SetCaption2("", true);
    } else {
        view->SetCaption1Seconds(irName_, ResponseSeconds(), true);
        view->SetCaption2(ChannelText(), true);
    }
}

// Volume, filter and density modes show the envelope graph with their own
// panel; EQ mode shows the EQ frame and the band panel instead.
void CConvolutionReverbShell::ShowEnvelopeMode() {
    const CCTRLController* controller = GetController(kEnvelopeMode);
    if (!controller || !views_.envelope) return;
    const long mode = controller->GetCurrentStep();
    GControl* zoom[3] = {GetControl(kZoomDecayButton), GetControl(kZoomAttackButton),
                         GetControl(kZoomAttackDecayButton)};
    ShowView(zoom[0], mode != 3);
    ShowView(zoom[1], mode < 2);
    ShowView(zoom[2], mode < 2);
    // Density has no attack: a zoom that needs one becomes zoom to the end.
    if (mode == 2 && (IsOn(zoom[1]) || IsOn(zoom[2])) && zoom[0])
        zoom[0]->SetValue(zoom[0]->GetMaxValue(0), true, true, true, 0, 0);
    for (long k = 0; k < 4; ++k) ShowView(views_.panels[size_t(k)], k == mode);
    ShowView(views_.envelope, mode != 3);
    ShowView(views_.eqFrame, mode == 3);
    SetActivated(GetControl(kReverseButton), mode != 3);
    GraphSync(143);
}

// The filter envelope means something only while the filter is on: its
// layer, its mode button and the filter knobs follow the switch.
void CConvolutionReverbShell::ShowFilterSwitch() {
    GControl* filter = GetControl(kFilterButton);
    GControl* group = GetControl(kEnvelopeModeGroup);
    GControl* modeButton = GetControl(kFilterModeButton);
    GVavoraEnvelopeView* view = views_.envelope;
    if (!filter || !group || !modeButton || !view) return;
    const bool on = IsOn(filter);
    SetActivated(GetControl(kResonanceKnob), on);
    SetActivated(GetControl(kFilterModeKnob), on);
    if (!on && group->GetValue(0) == 1) group->SetValue(group->GetStartValue(0), true, true, true, 0, 0);
    EnableEnvelopeModeEntry(1, on);
    modeButton->SetAuxState(on ? 2 : 0, true);
    if (on ? view->SetLayerFlag(GVavoraEnvelopeView::kFilter) : view->ClearLayerFlag(GVavoraEnvelopeView::kFilter))
        view->Invalidate();
}

void CConvolutionReverbShell::EnableEnvelopeModeEntry(long mode, bool enabled) {
    if (auto* menu = dynamic_cast<CCTRLMenu*>(GetController(kEnvelopeMode)))
        menu->EnableEntryByValue(static_cast<float>(mode), enabled);
    if (auto* group = dynamic_cast<GControlGroup*>(GetControl(kEnvelopeModeGroup))) group->EnableEntry(mode, enabled);
}

// 134 zooms to the decay's end, 135 to the attack's end, 136 from one to
// the other; pressing one releases the others. 142 re-applies the zooms
// that a decay change moves, 143 whichever is on.
bool CConvolutionReverbShell::GraphSync(long code) {
    GVavoraEnvelopeView* view = views_.envelope;
    if (!view) return false;
    GControl* decay = GetControl(kZoomDecayButton);
    GControl* attack = GetControl(kZoomAttackButton);
    GControl* between = GetControl(kZoomAttackDecayButton);
    bool changed = false;
    if (!IsOn(decay) && !IsOn(attack) && !IsOn(between)) {
        changed = view->ZoomWhole();
    } else {
        if ((code & 0x88) == 0x88 && IsOn(between)) {
            SetToMinimum(decay);
            SetToMinimum(attack);
            changed |= view->ZoomAttackToDecay();
        }
        if ((code & 0x87) == 0x87 && IsOn(attack)) {
            SetToMinimum(decay);
            SetToMinimum(between);
            changed |= view->ZoomToAttackEnd();
        }
        if ((code & 0x86) == 0x86 && IsOn(decay)) {
            SetToMinimum(attack);
            SetToMinimum(between);
            changed |= view->ZoomToDecayEnd();
        }
    }
    view->Invalidate();
    return changed;
}

// The EQ graph and the band matrix show one selected band (both hold the
// band + 1, 0 for none): the one the user touched leads.
void CConvolutionReverbShell::SyncSelectedBand(long leader) {
    GControl* matrix = GetControl(kBandMatrix);
    GControl* graph = GetControl(kEQGraph);
    if (!matrix || !graph) return;
    constexpr long kMatrixValue = 1, kGraphValue = 2;
    if (leader == kBandMatrix)
        graph->SetValue(matrix->GetValue(kMatrixValue), true, false, false, kGraphValue, 0);
    else
        matrix->SetValue(graph->GetValue(kGraphValue), true, false, false, kMatrixValue, 0);
}
