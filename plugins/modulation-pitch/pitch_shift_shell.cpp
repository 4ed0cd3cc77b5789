#include "plugins/modulation-pitch/pitch_shift_shell.h"

#include <algorithm>
#include <new>

#include "plugin-framework/controller.h"
#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"
#include "plugins/modulation-pitch/refused_layout.h"

namespace {

// The grain delay the DSP can run, in ms.
constexpr float kShortestDelay = 4.5f;
constexpr float kLongestDelay = 80.0f;

struct TimingPreset {
    float delayMs;
    float crossfade;
};
constexpr TimingPreset kPresets[] = {{10.0f, 50.0f}, {20.0f, 50.0f}, {30.0f, 66.0f}};

CCTRLMenu* Menu(const char* name, const char* shortName, CPlugInShell* shell, std::initializer_list<const char*> entries) {
    auto* menu = new CCTRLMenu(name, shortName, "", static_cast<long>(entries.size()), shell, 0, false);
    long i = 0;
    for (const char* entry : entries) {
        menu->SetEntry(i, entry, static_cast<float>(i));
        ++i;
    }
    return menu;
}

// Timing settings that have no widget of this editor and are marked so.
CCTRLController* Marked(CCTRLController* controller) {
    controller->AddStateFlags(kCtrlPlugInMark);
    return controller;
}

}  // namespace

CPitchShiftShell::CPitchShiftShell() : CEditorShellBasis("Hobrel II", "Hobr II", nullptr, 0) {
    SetPlugInInfo(kPlugInId, 1, "Pitch");
}

CPitchShiftShell::~CPitchShiftShell() = default;

CPlugInShell* CPitchShiftShell::Create(int32_t) { return new CPitchShiftShell; }

TConfigurationTable CPitchShiftShell::GetConfigurations() { return kConfigurationSetA; }

long CPitchShiftShell::InitPlugIn() {
    SetEditorSize(270, 177, 17);
    const float rate = GetEngineSampleRate();
    try {
        dsp_ = std::make_unique<CPitchShiftDSP>(rate, GetInputChannels(0), GetOutputChannels(0));
    } catch (const std::bad_alloc&) {
        dsp_.reset();
        return kRefusedLayout;
    }
    AddController(new CCTRLLinear("Mix", "Mix", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Semitones", "Semi", "", -12.0f, 12.0f, 24, this, 0, "%f", 0));
    AddController(new CCTRLLinear("Cents", "Cents", "", -50.0f, 50.0f, 100, this, 0, "%f", 0));
    AddController(Menu("Timing Precision", "Prec", this, {"Drums", "Speech", "Vocals"}));
    // "auto" keeps its two trailing blanks: settings and host lists know
    // the entry by that text.
    AddController(Marked(Menu("Timing", "Timing", this, {"Preset", "manual", "auto  "})));
    AddController(Marked(new CCTRLLog("Delay", "Delay", "ms", 2.0f, 200.0f, 38, this, 0, "%f", -2)));
    AddController(Marked(new CCTRLLinear("Crossfade", "Xfade", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0)));
    AddController(Marked(Menu("Stereo Link", "Link", this, {"Normal", "Inv."})));
    IndexControllers();
    SetDefaults({0.0, 50.0, 7.0, 0.0, kSpeech, kPreset, 10.0, 1.0, 0.0});
    ResetParameters(0);
    AllParametersChanged(0);
    dsp_->Reset();
    return 0;
}

void CPitchShiftShell::AllParametersChanged(long reason) {
    if (!dsp_) return;
    CPlugInShell::AllParametersChanged(reason);
    const float timing = Value(kTiming);
    float delay = Value(kDelay), crossfade = Value(kCrossfade);
    if (static_cast<long>(timing) == kPreset) {
        const long precision = static_cast<long>(Value(kPrecision));
        if (precision >= kDrums && precision <= kVocals) {
            delay = kPresets[precision].delayMs;
            crossfade = kPresets[precision].crossfade;
        }
    }
    handed_.mix = Value(kMix);
    handed_.semitones = Value(kSemitones) + 0.01f * Value(kCents);
    handed_.delayMs = delay;
    handed_.crossfade = crossfade;
    handed_.timingMode = static_cast<long>(timing) == kAuto ? 1.0f : 0.0f;
    handed_.link = Value(kStereoLink);
    dsp_->SetParameters(handed_.mix, handed_.semitones, handed_.delayMs, handed_.crossfade, handed_.timingMode,
                        handed_.link);
    // The delay the DSP really runs: a Delay beyond its range is clamped there.
    const float running = std::clamp(delay, kShortestDelay, kLongestDelay);
    grainDelay_ = static_cast<long>(static_cast<double>(running) * GetSampleRate() / 1000.0);
    // The dry share passes undelayed, so the grain delay is answered when
    // asked for but not compensated; the line's length is how long the
    // output can go on: a tail.
    SetTailLength(dsp_->GetLatency());
}

long CPitchShiftShell::ProcessBuffers(TBufferList& list) { return dsp_ ? dsp_->ProcessBlock(list) : 0; }

void CPitchShiftShell::ResetDSP() {
    if (dsp_) dsp_->Reset();
}

CDataExchange* CPitchShiftShell::GetDSPObject() {
    return dsp_ ? static_cast<CDataExchange*>(dsp_.get()) : CPlugInShell::GetDSPObject();
}
