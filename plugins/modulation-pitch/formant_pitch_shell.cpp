#include "plugins/modulation-pitch/formant_pitch_shell.h"

#include <cstdio>
#include <new>

#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"
#include "plugins/modulation-pitch/refused_layout.h"
#include "toolkit/foundation/exceptions.h"

namespace {

using Shell = CFormantPitchShell;

constexpr long kLowestSemitone = -24;
// Entry 0 of a note menu is this many semitones above C 0.
constexpr int kFirstNoteAboveC = 9;
constexpr const char* kLetters[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
constexpr unsigned long kPerformanceReason = 8;
// Grain Size, Glide and Formants have no widget in the editor.
constexpr uint32_t kNoEditorWidget = kCtrlPlugInMark;
constexpr uint32_t kFormantsFlags = 0x46;

float EntryValue(long entry) { return static_cast<float>(entry + kLowestSemitone); }

// Three characters: letter, "#" or a blank, octave digit; the octave
// rises at C.
void NoteName(long entry, char (&text)[8]) {
    const int above = kFirstNoteAboveC + static_cast<int>(entry);
    const char* letter = kLetters[above % 12];
    std::snprintf(text, sizeof text, "%s%s%d", letter, letter[1] ? "" : " ", above / 12);
}

void NumberName(long entry, char (&text)[8]) {
    const int value = static_cast<int>(EntryValue(entry));
    std::snprintf(text, sizeof text, value > 0 ? "+%d" : "%d", value);
}

void FillMenu(CCTRLMenu& menu, bool notes) {
    char text[8];
    for (long e = 0; e < Shell::kPitchEntries; ++e) {
        if (notes) NoteName(e, text);
        else NumberName(e, text);
        menu.SetEntry(e, text, text, EntryValue(e));
    }
}

// A semitone menu of 49 owned entries; the menu bit is cleared so that
// hosts treat it as a stepped value.
CCTRLMenu* SemitoneMenu(const char* name, const char* shortName, Shell* shell, bool notes) {
    auto* menu = new CCTRLMenu(name, shortName, "", Shell::kPitchEntries, shell, 0, true);
    FillMenu(*menu, notes);
    menu->ClearStateFlags(kCtrlMenu);
    return menu;
}

template <typename Controller>
Controller* Flagged(Controller* controller, uint32_t flags) {
    controller->AddStateFlags(flags);
    return controller;
}

}  // namespace

CFormantPitchShell::CFormantPitchShell() : CEditorShellBasis("Larynthe", "Larynth", nullptr, 0) {
    SetPlugInInfo(kPlugInId, 1, "Pitch");
}

CFormantPitchShell::~CFormantPitchShell() = default;

CPlugInShell* CFormantPitchShell::Create(int32_t) { return new CFormantPitchShell; }

TConfigurationTable CFormantPitchShell::GetConfigurations() { return kConfigurationSetA; }

CCTRLController* CFormantPitchShell::GetController(long index) {
    if (index < 0 || index >= kControllerCount) return nullptr;
    return controllers_[index].get();
}

CCTRLMenu* CFormantPitchShell::PitchMenu() { return static_cast<CCTRLMenu*>(GetController(kPitch)); }

void CFormantPitchShell::Put(long index, CCTRLController* controller) {
    controllers_[index].reset(GCheckAlloc(controller));
    controller->SetIndex(index);
}

void CFormantPitchShell::MakeControllers() {
    Put(kPitch, SemitoneMenu("Pitch", "Pitch", this, false));
    Put(kFormant, new CCTRLLinear("Formant", "Formant", "", -24.0f, 24.0f, 48, this, kFormatPlusSign, "%f", 0));
    Put(kMix, new CCTRLLinear("Mix", "Mix", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    Put(kRobotize, new CCTRLMenuOnOff("Robotize", "Robot", this, 0));
    Put(kPitchBase, SemitoneMenu("PitchBase", "PitBase", this, true));
    Put(kPitchTracking, new CCTRLLinear("PitchTracking", "PitTrck", "%", -100.0f, 200.0f, 300, this, 0, "%f", 0));
    // Square law, no linear share: fine steps for short glides.
    Put(kGlide, Flagged(new CCTRLPoly("Glide", "Glide", "ms", 0.0f, 1000.0f, 2, 100, this, 0, "%f", 3, 0.0f),
                        kNoEditorWidget));
    auto* grain = Flagged(new CCTRLLinear("Grain Size", "GS", "ms", 0.0f, 20.0f, 20, this, 0, "%f", 0), kNoEditorWidget);
    // 0 ms: the grains follow the detected period.
    grain->SetSpecial(0.0f, "Auto");
    Put(kGrainSize, grain);
    Put(kFormants, Flagged(new CCTRLMenuToggle("Formants", "Fmts", this, "Process always", "Keep Unvoiced Formants", 0),
                           kFormantsFlags));
}

long CFormantPitchShell::InitPlugIn() {
    SetEditorSize(400, 166, kEditorControls);
    const long channels = GetInputChannels(0);
    const float rate = GetEngineSampleRate();
    try {
        dsp_ = std::make_unique<CFormantPitchDSP>(rate, channels, GetOutputChannels(0), this, GetMaxBlockSize());
        feeder_ = std::make_unique<CWholeStepFeeder>(channels, dsp_->GetControlBlock(), GetMaxBlockSize());
    } catch (const std::bad_alloc&) {
        dsp_.reset();
        feeder_.reset();
        return kRefusedLayout;
    }
    MakeControllers();
    SetDefaults({0.0, 0.0, 0.0, 100.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
    ResetParameters(0);
    RelabelPitchMenu();
    AllParametersChanged(0);
    ResetDSP();
    // The dry voice waits for the grain engine: the host compensates it.
    SetLatency(GetDelaySamples());
    return 0;
}

void CFormantPitchShell::RelabelPitchMenu() {
    CCTRLMenu* menu = PitchMenu();
    if (!menu) return;
    FillMenu(*menu, Value(kRobotize) != 0.0f);
    menu->SetChanged(true);
}

void CFormantPitchShell::ParameterChanged(long index) {
    if (index != kRobotize || !dsp_) return;
    RelabelPitchMenu();
    // Back from robot: the voice follows itself again, from its own pitch.
    if (Value(kRobotize) == 0.0f) {
        SetParameter(kPitchTracking, 0.0f);
        SetParameter(kPitchBase, 0.0f);
    }
    PerformanceChanged(kPerformanceReason);
}

void CFormantPitchShell::AllParametersChanged(long reason) {
    CEditorShellBasis::AllParametersChanged(reason);
    if (!dsp_) return;
    for (long i = 1; i < kControllerCount; ++i) dsp_->SetParameter(static_cast<unsigned long>(i), Value(i));
}

float CFormantPitchShell::GetPerformance() {
    const bool robot = Value(kRobotize) != 0.0f;
    if (GetOutputChannels(0) >= 2) return robot ? 23.0f : 10.0f;
    return robot ? 18.0f : 7.0f;
}

long CFormantPitchShell::ProcessBuffers(TBufferList& list) {
    if (!dsp_ || !feeder_) return 0;
    feeder_->Process(*dsp_, list);
    return list.frameCount;
}

void CFormantPitchShell::ResetDSP() {
    if (dsp_) dsp_->Reset();
    if (feeder_) feeder_->Reset();
}

CDataExchange* CFormantPitchShell::GetDSPObject() {
    return dsp_ ? static_cast<CDataExchange*>(dsp_.get()) : CPlugInShell::GetDSPObject();
}
