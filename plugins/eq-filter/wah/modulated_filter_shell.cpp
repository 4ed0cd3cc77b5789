#include "plugins/eq-filter/wah/modulated_filter_shell.h"

#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "plugin-framework/bipolar_curve_controller.h"
#include "plugin-framework/c_locale_numbers.h"
#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/plugin_dependencies.h"
#include "plugin-framework/shell_constants.h"
#include "plugin-framework/tempo_sync_controllers.h"
#include "plugins/eq-filter/channel-eq/modulated_filter_dsp.h"
#include "toolkit/foundation/exceptions.h"

namespace {

using S = CModulatedFilterShell;

constexpr double kDefaults[S::kControllerCount] = {
    0, 0, 0, 50, 0, 0, 3, 1, 100, 0, 0, 3, 50, 0, 0, 0, -20, 0, 50, 50, 50, 50, 50, 0, 1, 0, 0, 180, 0, 0, 0,
};

// The controllers whose values the filter takes, in its order.
constexpr long kFilterOrder[S::kValueCount] = {
    S::kInputDistortion, S::kOutputDistortion, S::kCutoff, S::kResonance, S::kFatness, S::kFilterMode, S::kMainOut,
    S::kRateCoarse, S::kRateFine, S::kRateModulation, S::kStereophase, S::kWaveform, S::kPulseWidth, S::kLfoCutoff,
    S::kRetrigger, S::kDecayDelay, S::kThreshold, S::kAttack, S::kDecay, S::kSustain, S::kRelease, S::kAdsrCutoff,
    S::kEnvelopeAdsr, S::kRegionGate, S::kBeatSync, S::kRate, S::kSyncPhase, S::kDrySignal,
};

constexpr const char* kDegrees = "\xC2\xB0";
constexpr unsigned char kPlusSign = kFormatPlusSign;
constexpr long kSetValueFromShell = 3;

CCTRLController* Linear(const char* name, const char* shortName, const char* unit, float min, float max, long steps,
                        CPlugInShell* shell, unsigned char format = 0) {
    return new CCTRLLinear(name, shortName, unit, min, max, steps, shell, format, "%f", 0);
}

CCTRLController* Time(const char* name, const char* shortName, CPlugInShell* shell) {
    return new CCTRLFloat(name, shortName, "ms", 0.0f, 200.0f, 1000.0f, 50, 100, shell, 0, "%f", 0);
}

CCTRLMenu* Menu(CCTRLMenu* menu, std::initializer_list<std::pair<const char*, float>> entries) {
    long index = 0;
    for (auto [text, value] : entries) menu->SetEntry(index++, text, value);
    return menu;
}

// Back to the default value; a controller without steps to step 0.
void ResetToDefault(CCTRLController* controller) {
    if (!controller) return;
    if (controller->GetStepCount() > 0) {
        controller->SetValue(controller->GetDefault(), kSetValueFromShell, nullptr);
    } else {
        controller->SetStep(0, kSetValueFromShell, nullptr);
    }
}

}  // namespace

CModulatedFilterShell::CModulatedFilterShell() : CEditorShellBasis("Movikelor", "Movikel", nullptr, 0) {
    SetPlugInInfo(kPlugInId, 1, "Filter");
}

CModulatedFilterShell::~CModulatedFilterShell() {
    // The dependency watches controllers: it goes first.
    ClearDependencies();
}

CPlugInShell* CModulatedFilterShell::Create(int32_t) { return new CModulatedFilterShell; }

TConfigurationTable CModulatedFilterShell::GetConfigurations() { return kConfigurationSetF; }

CCTRLController* CModulatedFilterShell::GetController(long index) {
    if (index < 0 || index >= kControllerCount) return nullptr;
    return controllers_[index].get();
}

void CModulatedFilterShell::Put(long index, CCTRLController* controller) {
    controllers_[index].reset(GCheckAlloc(controller));
}

long CModulatedFilterShell::InitPlugIn() {
    SetEditorSize(kEditorWidth, kEditorHeight, kEditorControls);
    const float rate = GetEngineSampleRate();
    filter_.reset(GCheckAlloc(new (std::nothrow) CModulatedFilterDSP(rate, GetInputChannels(0), GetInputChannels(1),
                                                                     GetOutputChannels(0), this)));
    MakeControllers();
    AddDependency(new CDEPDelayDecayReworked(this, kLegacyDelay, kDecayDelay));
    for (long i = 1; i < kControllerCount; ++i) {
        if (controllers_[i]) controllers_[i]->SetIndex(i);
    }
    SetDefaults(kControllerCount, kDefaults);
    ResetParameters(0);
    return 0;
}

void CModulatedFilterShell::MakeControllers() {
    Put(kInputDistortion, Linear("Input Distortion", "InDist", "%", 0, 400, 100, this));
    Put(kOutputDistortion, Linear("Output Distortion", "OutDst", "%", 0, 400, 100, this));
    Put(kCutoff, Linear("Cutoff", "Cutoff", "%", 0, 100, 100, this));
    Put(kResonance, Linear("Resonance", "Res", "%", 0, 100, 100, this));
    Put(kFatness, Linear("Fatness", "Fat", "%", 0, 100, 100, this));
    Put(kFilterMode, Menu(new CCTRLMenu("Filter Mode", "Mode", "", 9, this, 0, false),
                          {{"6dB", 0}, {"12dB", 1}, {"18dB", 2}, {"24dB", 3}, {"MM HP", 4}, {"MM BP", 5},
                           {"MM LP", 6}, {"Peak", 7}, {"Notch", 8}}));
    Put(kRateCoarse, new CCTRLLog("LFO Rate Coarse", "LfoCrs", "Hz", 0.01f, 10000.0f, 100, this, 0, "%f", -2));
    Put(kRateFine, Linear("LFO Rate Fine", "LfoFne", "%", 87, 113, 127, this));
    Put(kRateModulation, Linear("Rate Modulation", "SpdMod", "%", 0, 100, 100, this));
    Put(kStereophase, Linear("Stereophase", "Phase", kDegrees, -180, 180, 36, this, kPlusSign));
    Put(kWaveform, Menu(new CCTRLMenu("Waveform", "Wave", "", 5, this, 0, false),
                        {{"Up", 0}, {"Down", 1}, {"Tri", 2}, {"PW", 3}, {"RND", 4}}));
    Put(kPulseWidth, Linear("Pulsewidth", "PW", "%", 0, 100, 100, this));
    Put(kLfoCutoff, Linear("LFO->Cutoff Modulation", "Mod.", "%", 0, 100, 100, this));
    Put(kRetrigger, new CCTRLMenuOnOff("Retrigger", "Retrig", this, 0));
    Put(kLegacyDelay, Linear("LFO Delay (Legacy)", "LfoDel", "", -50, 50, 100, this, kPlusSign));
    Put(kThreshold, Linear("Threshold", "Thrshd", "dB", -100, 0, 100, this));
    Put(kAttack, Time("Attack", "Attack", this));
    Put(kDecay, Time("Decay", "Decay", this));
    Put(kSustain, Linear("Sustain", "Sus", "%", 0, 100, 100, this));
    Put(kRelease, Time("Release", "Rel", this));
    Put(kAdsrCutoff, Linear("ADSR->Cutoff Modulation", "EnvMod", "%", 0, 100, 100, this));
    Put(kEnvelopeAdsr, Linear("Env->ADSR Modulation", "LfoMod", "%", 0, 100, 100, this));
    Put(kMainOut, Linear("Main Out", "Main", "dB", -50, 0, 100, this));
    Put(kRegionGate, Menu(new CCTRLMenu("Region Gate", "Gate", "", 2, this, 0, false), {{"On", 0}, {"Off", 1}}));
    auto* beatSync = new CCTRLMenuOnOff("Beat Sync.", "Beat", this, 0);
    beatSync->AddStateFlags(kCtrlHidden);
    Put(kBeatSync, beatSync);
    Put(kRate, new CCTRLTempoSync("Rate", "Rate", "Hz", 0.01f, 10000.0f, 100, this, "%f", 3, true));
    Put(kSyncPhase, Linear("Sync Phase", "Sync", kDegrees, -180, 180, 32, this));
    Put(kDrySignal, new CCTRLPoly("Dry Signal", "DrySig", "%", 0.0f, 200.0f, 2, 150, this, 0, "%f", 3, 0.0f));
    // Fade-in times above "Off", fade-out times mirrored below it, so that
    // the longest of either lies at the ends.
    auto* decayDelay = new CCTRLBipolarCurve("LFO Decay/Delay", "LfoDcyDly", "ms", 0.1f, 10000.0f, 4.0f, 200, false,
                                             true, this, 0, "#3.2f", 2);
    Put(kDecayDelay, decayDelay);
}

void CModulatedFilterShell::AllParametersChanged(long reason) {
    CEditorShellBasis::AllParametersChanged(reason);
    if (!filter_) return;
    std::array<float, kValueCount> values{};
    for (long i = 0; i < kValueCount; ++i) values[i] = Value(kFilterOrder[i]);
    if (values != cache_) {
        cache_ = values;
        filter_->SetParameters(values.data(), GetSampleRate(), false);
        ++updates_;
    }
    // The filter's endless ring-out is the framework's endless tail.
    const long tail = filter_->GetTailLength();
    SetTailLength(tail == CModulatedFilterDSP::kEndless ? -1 : tail);
}

bool CModulatedFilterShell::SetSetting(const void* data, long size, long flags) {
    if (!CEditorShellBasis::SetSetting(data, size, flags)) return false;
    CCTRLController* retrigger = GetController(kRetrigger);
    if (retrigger && retrigger->GetValue() == 1.0f) {
        retrigger->SetValue(0.0f, kSetValueFromShell, nullptr);
        ResetToDefault(GetController(kRateCoarse));
        ResetToDefault(GetController(kRateFine));
    }
    return true;
}

void CModulatedFilterShell::SetRateFromHz(float hz) {
    CCTRLController* coarse = GetController(kRateCoarse);
    CCTRLController* fine = GetController(kRateFine);
    if (!coarse || !fine || !(hz > 0.0f) || !std::isfinite(hz)) return;
    long step = 0;
    float c = 0.0f;
    if (!coarse->ValueToStep(hz, &step) || !coarse->StepToValue(step, &c) || !(c > 0.0f)) return;
    coarse->SetValue(c, kSetValueFromShell, nullptr);
    fine->SetValue(hz / c * 100.0f, kSetValueFromShell, nullptr);
}

bool CModulatedFilterShell::SetRateFromText(const char* text) {
    if (!text || !*text) return false;
    std::string typed(text);
    // "2,5" from a desktop that writes a decimal comma means 2.5.
    if (typed.find('.') == std::string::npos) {
        const size_t comma = typed.find(',');
        if (comma != std::string::npos && typed.find(',', comma + 1) == std::string::npos) typed[comma] = '.';
    }
    char* end = nullptr;
    const float hz = ParseFloatC(typed.c_str(), &end);
    if (end == typed.c_str() || !(hz > 0.0f) || !std::isfinite(hz)) return false;
    SetRateFromHz(hz);
    return true;
}

long CModulatedFilterShell::ProcessBuffers(TBufferList& list) { return filter_ ? filter_->ProcessBlock(list) : 0; }

void CModulatedFilterShell::ResetDSP() {
    if (filter_) filter_->Reset();
}

CDataExchange* CModulatedFilterShell::GetDSPObject() {
    return filter_ ? static_cast<CDataExchange*>(filter_.get()) : CPlugInShell::GetDSPObject();
}

float CModulatedFilterShell::GetPerformance() { return GetOutputChannels(0) == 1 ? 2.0f : 5.0f; }
