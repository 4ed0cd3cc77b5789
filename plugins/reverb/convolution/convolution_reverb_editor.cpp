// Cavelle's editor: the response row (load, reload, create) and the input
// section at the left, the envelope graph in the middle with its mode
// buttons above and the panel of the active envelope's values below, the
// EQ frame in the envelope graph's place in EQ mode, the output section
// and the pre-delay, start, spread and crossover knobs at the right, the
// response filter's knobs at the bottom left. A response file dropped
// anywhere on the editor is taken as the new response.

#include "plugins/reverb/convolution/convolution_reverb_shell.h"
#include "toolkit/editors/factory/vavora_controls.h"
#include "toolkit/editors/factory/vavora_create.h"
#include "toolkit/editors/graphs/vavora_envelope_view.h"
#include "toolkit/editors/meters/level_meter_bar.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/views/controls/image_view.h"

namespace {

constexpr GRGB kTextColour(255, 103, 121, 144);
constexpr GRGB kLengthTextColour(255, 150, 150, 150);
constexpr long kTextSize = 9, kTextStyle = 4;

// Output configurations that carry centre and surround levels: the panel
// of four faders instead of two knobs.
bool HasFourFaderOutput(long code) {
    for (long c : {14, 16, 17, 18, 20, 22, 23, 24, 26, 28, 29, 30, 32, 34, 35, 36, 38, 40, 41, 42, 44, 46, 47, 48})
        if (c == code) return true;
    return false;
}

// A panel whose picture cannot be had is left out with what it holds.
GImageView* Panel(GVavoraCreate& create, long id, long x, long y, const char* image) {
    try {
        return create.CreateImage(id, x, y, image, 0, 0, 0);
    } catch (const GResException&) {
        return nullptr;
    }
}

struct TValueText {
    long id, parameter, x, step;
};

// A value text with its step pair beside it: up above, down below.
void ValueTextWithSteps(GVavoraCreate& create, const TValueText& t) {
    create.CreateValueText(t.id, t.parameter, t.x, 46, 56, 12);
    create.CreateStepButton(t.id + 1, t.parameter, t.x + 55, 47, "vavora_button_23", t.step, 0);
    create.CreateStepButton(t.id + 2, t.parameter, t.x + 55, 51, "vavora_button_24", -t.step, 0);
}

}  // namespace

long CConvolutionReverbShell::ConfigurationCode() {
    const long selected = GetSelectedConfiguration();
    return selected >= 0 && GetConfigurations()[selected] ? GetConfigurations()[selected]->identifier : 0;
}

void CConvolutionReverbShell::BuildEditor() {
    views_ = {};
    GImageView* background = CreateBackground("vavora_back__02", 1, 0, 0);
    if (!background) return;
    views_.background = background;
    GVavoraCreate create(this, background, kTextColour, kTextSize, kTextStyle, false, false);
    BuildInputSection(create);
    BuildResponseRow(create);
    BuildEnvelopeSection(create);
    BuildOutputSection(create);
    BuildRightColumn(create);
}

void CConvolutionReverbShell::BuildInputSection(GVavoraCreate& create) {
    const long inputs = GetInputChannels(0);
    if (inputs == 2) {
        if (GImageView* panel = Panel(create, kInputOutputPanel, 15, 92, "vavora_graph_08__02")) {
            views_.inputOutputPanel = panel;
            create.SetParent(panel);
            create.SetControlOptions(true, false);
            create.CreateArcSlider(kCrossfeedSlider, kInputCrossfeed, 1, 7);
            create.SetControlOptions(false, false);
            create.CreateJumpButton(18, 151, kCrossfeedSlider, 25, 0);
            create.CreateJumpButton(19, 152, kCrossfeedSlider, 18, 43);
            create.CreateJumpButton(20, 153, kCrossfeedSlider, 25, 87);
            create.SetParent(views_.background);
        }
    } else if (inputs > 3) {
        views_.inputOutputPanel = Panel(create, kInputOutputPanel, 15, 92, "vavora_graph_14__02");
        create.SetControlOptions(true, false);
        create.CreateArcSlider(kCrossfeedSlider, kLfeToReverb, 16, 99);
    }
    create.SetControlOptions(true, true);
    create.CreateArcSlider2(kSampleRateSlider, kSampleRate, 49, 112);
    create.SetControlOptions(false, false);
}

void CConvolutionReverbShell::BuildResponseRow(GVavoraCreate& create) {
    create.CreateLightButton2(kLoadAgainLight, kLoadIRAgain, 70, 69, "vavora_button_01", 0, 1);
    create.CreateEditField(kLoadMenu, kLoadIR, 162, 68, 32, 45, 30, 0, 80, 20, 0, 0, "vavora_button_11", 0);
    create.CreateLightButton(kCreateLight, kCreateIR, 70, 181, "vavora_button_02", 0, 0);
    create.CreateButton(kPreserveLengthButton, kPreserveLength, 94, 166, "vavora_button_05", 0, 1);
    // Both switches answer over their whole caption, not only the box.
    create.GrowControl(166 - 94 - 14, 186 - 166 - 14, kPreserveLengthButton);
    create.SetControlOptions(true, false);
    create.CreateButton(kLatencyButton, kLatencyCompensation, 134, 252, "vavora_button_05", 0, 1);
    create.GrowControl(44 - 134, 247 - 252, kLatencyButton);
    create.SetControlOptions(false, false);

    {
        GCreate::TSaver keep(&create);
        create.Text().SetColor(kLengthTextColour);
        Panel(create, 149, 114, 128, "vavora_graph_06");
        create.CreateText(132, 116, 140, 40, 12, "Length:");
        create.CreateDragText(kLengthText, kLength, 146, 140, 48, 12, 200.0f);
        create.CreateStepButton(14, kLength, 194, 141, "vavora_button_21", 1, 0);
        create.CreateStepButton(15, kLength, 194, 145, "vavora_button_22", -1, 0);
    }
    views_.progress = create.CreateProgressBar(kProgressBar, 122, 154);
}

void CConvolutionReverbShell::BuildEnvelopeSection(GVavoraCreate& create) {
    create.CreateButton(kResetEnvelopeButton, kResetEnvelope, 193, 37, "vavora_button_08", 0, 0);
    create.CreateButton(133, 0, 248, 37, "vavora_button_12", 1, 0);
    create.CreateButton(kVolumeModeButton, 0, 271, 37, "vavora_button_03__02", 0, 1);
    create.CreateVavoraImageButton(kFilterModeButton, 0, 349, 37, "vavora_button_04", 0);
    create.CreateButton(kDensityModeButton, 0, 411, 37, "vavora_button_03__02", 1, 1);
    create.CreateButton(kEQModeButton, 0, 490, 39, "vavora_button_09__02", 0, 1);
    create.CreateRemoteGroup(kEnvelopeModeGroup, kEnvelopeMode,
                             {kVolumeModeButton, kFilterModeButton, kDensityModeButton, kEQModeButton});
    create.CreateButton(kReverseButton, kReverse, 514, 39, "vavora_button_10__02", 0, 1);

    static constexpr long kEnvelopeParameters[32] = {62, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                                                     25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 45, 48, 47, 46, 9,  76};
    views_.envelope = create.CreateEnvelopeView(kEnvelopeView, kEnvelopeParameters, 209, 61);
    views_.eqFrame = Panel(create, kEQFrame, 200, 65, "vavora_graph_10");
    if (views_.eqFrame) {
        static constexpr long kEQParameters[17] = {63, 64, 65, 66, 67, 40, 69, 72, 75, 39, 68, 71, 74, 70, 73, 80, 81};
        create.SetParent(views_.eqFrame);
        views_.eqGraph = create.CreateEqGraph(kEQGraph, kEQParameters, 15, 4, 200);
        create.SetParent(views_.background);
    }

    create.CreateButton(kZoomDecayButton, 0, 339, 244, "vavora_button_09__01", 0, 1);
    create.CreateButton(kZoomAttackButton, 0, 400, 244, "vavora_button_10__01", 0, 1);
    create.CreateButton(kZoomAttackDecayButton, 0, 411, 244, "vavora_button_10__01", 1, 1);

    create.CreateDragDropAttachment(kDropTarget, views_.background, "");
    BuildEnvelopePanels(create);
}

void CConvolutionReverbShell::BuildEnvelopePanels(GVavoraCreate& create) {
    GImageView* volume = Panel(create, kVolumePanel, 204, 296, "vavora_graph_05_b1__02");
    if (volume) {
        create.SetParent(volume);
        for (const TValueText& t : {TValueText{22, 10, 6, 1}, {25, 11, 76, 3}, {28, 16, 146, 3}, {31, 21, 288, 1}})
            ValueTextWithSteps(create, t);
        create.CreateButton(129, 0, 224, 45, "vavora_button_07__02", 0, 1);
        create.CreateButton(128, 0, 255, 45, "vavora_button_07__02", 0, 1);
        create.CreateRemoteGroup(57, 43, {128, 129});
        create.SetParent(views_.background);
    }
    GImageView* filter = Panel(create, kFilterPanel, 204, 296, "vavora_graph_05_b2__02");
    if (filter) {
        create.SetParent(filter);
        for (const TValueText& t :
             {TValueText{34, 22, 6, 1}, {37, 23, 76, 3}, {40, 28, 146, 1}, {43, 29, 216, 3}, {46, 34, 288, 1}})
            ValueTextWithSteps(create, t);
        create.SetParent(views_.background);
    }
    GImageView* density = Panel(create, kDensityPanel, 204, 296, "vavora_graph_05_b3__02");
    if (density) {
        create.SetParent(density);
        for (const TValueText& t : {TValueText{61, 45, 6, 1}, {68, 48, 76, 1}, {64, 46, 146, 1}})
            ValueTextWithSteps(create, t);
        create.SetControlOptions(true, true);
        create.CreateFlatSlider(67, 47, 224, 39);
        create.SetControlOptions(false, false);
        create.SetParent(views_.background);
    }
    // The band panel shares its id with the EQ frame; the shell holds both
    // views by pointer.
    GImageView* bands = Panel(create, kEQFrame, 204, 296, "vavora_graph_05_b4");
    if (bands) {
        create.SetParent(bands);
        for (long k = 0; k < 5; ++k) create.CreateButton(71 + k, 63 + k, 1 + 70 * k, 1, "vavora_button_25", k, 1);
        static constexpr long kBandParameters[15] = {63, 64, 65, 66, 67, 40, 69, 72, 75, 39, 68, 71, 74, 70, 73};
        create.CreateBandMatrix(kBandMatrix, kBandParameters, 71, 17);
        create.SetParent(views_.background);
    }
    views_.panels = {volume, filter, density, bands};
    for (GImageView* hidden : {filter, density, bands})
        if (hidden) hidden->Hide(true);
}

void CConvolutionReverbShell::BuildOutputSection(GVavoraCreate& create) {
    const bool faders = HasFourFaderOutput(ConfigurationCode());
    GImageView* panel =
        Panel(create, kInputOutputPanel, 577, 57, faders ? "vavora_graph_12__02" : "vavora_graph_11__02");
    if (!panel) return;
    views_.inputOutputPanel = panel;
    create.SetParent(panel);
    if (faders) {
        create.CreateFader(58, 78, 12, 60);
        create.CreateFader(59, 79, 33, 60);
        create.CreateFader(kReverbOutControl, kReverbOut, 52, 60);
        create.CreateFader(kDirectOutControl, kDirectOut, 71, 60);
    } else {
        create.SetControlOptions(true, true);
        create.CreateLevelKnob(kDirectOutControl, kDirectOut, 27, 8);
        create.CreateLevelKnob2(kReverbOutControl, kReverbOut, 27, 104);
        create.SetControlOptions(false, false);
    }
    create.SetParent(views_.background);
}

void CConvolutionReverbShell::BuildRightColumn(GVavoraCreate& create) {
    create.SetControlOptions(true, false);
    create.CreateButton(60, kRevVolComp, 603, 252, "vavora_button_05", 0, 1);
    create.GrowControl(704 - 603 - 14, 264 - 252 - 14, 60);
    create.SetControlOptions(true, true);
    create.CreateSmallKnob(kResonanceKnob, kFilterResonance, 36, 272);
    create.SetControlOptions(false, false);
    create.CreateBigKnob(kFilterModeKnob, kFilterMode, 81, 301);
    create.CreateButton(kFilterButton, kFilter, 54, 368, "vavora_button_06", 0, 1);
    if (auto* mode = dynamic_cast<GVavoraImageButton*>(GetControl(kFilterModeButton)))
        if (!mode->GetLinkedControl()) mode->SetLinkedControl(GetControl(kFilterButton));

    if (GImageView* definition = Panel(create, kDefinitionPanel, 301, 262, "vavora_graph_13__02")) {
        views_.definitionPanel = definition;
        create.SetParent(definition);
        create.CreateValueText(116, kDefinition, 57, 4, 34, 10);
        create.CreateValueText(kDefinitionText, kDefinition, 102, 4, 40, 10);
        create.CreateStepButton(117, kDefinition, 91, 3, "vavora_button_23", 1, 0);
        create.CreateStepButton(118, kDefinition, 91, 7, "vavora_button_24", -1, 0);
        create.CreateStepButton(120, kDefinition, 141, 3, "vavora_button_23", 1, 0);
        create.CreateStepButton(121, kDefinition, 141, 7, "vavora_button_24", -1, 0);
        create.SetParent(views_.background);
        ShowChannelPanel(dsp_ && dsp_->ProcessMode() == ePM_SharedTail, true);
    }

    struct TLabelledKnob {
        long knob, label, parameter, x, y, up, down;
    };
    for (const TLabelledKnob& k : {TLabelledKnob{9, 12, kPreDelay, 587, 295, 10, 11},
                                   {144, 147, kStartPosition, 587, 352, 145, 146},
                                   {54, 127, kStereoSpread, 655, 295, 55, 56},
                                   {51, 126, kXoverFreq, 655, 352, 52, 53}}) {
        create.CreateLabeledKnob(k.knob, k.label, k.parameter, k.x, k.y);
        create.CreateStepButton(k.up, k.parameter, k.x + 49, k.y + 43, "vavora_button_23", 1, 0);
        create.CreateStepButton(k.down, k.parameter, k.x + 49, k.y + 47, "vavora_button_24", -1, 0);
    }
}

void CConvolutionReverbShell::EditorClosing() {
    // The views go with the editor: none may be reached afterwards.
    views_ = {};
}
