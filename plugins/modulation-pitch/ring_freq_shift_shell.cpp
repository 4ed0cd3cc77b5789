#include "plugins/modulation-pitch/ring_freq_shift_shell.h"

#include <new>

#include "plugin-framework/dependency.h"
#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"
#include "plugin-framework/tempo_sync_controllers.h"
#include "toolkit/foundation/exceptions.h"

namespace {

using DSP = CRingFreqShiftDSP;
using Shell = CRingFreqShiftShell;

constexpr long kDelayNoteValues = 21;

// Shell index to DSP parameter; the rate and time of the LFO and delay are
// chosen by their sync state in ParameterChanged.
struct TRoute {
    long index;
    long parameter;
};
constexpr TRoute kRoutes[] = {
    {Shell::kFrequency, DSP::kFrequency},       {Shell::kShiftMode, DSP::kFrequencyCurve},
    {Shell::kEnvToOsc, DSP::kEnvToOsc},         {Shell::kLfoToOsc, DSP::kLfoToOsc},
    {Shell::kOperatingMode, DSP::kOperatingMode}, {Shell::kFeedback, DSP::kFeedback},
    {Shell::kStereoWidth, DSP::kStereoWidth},   {Shell::kDryWet, DSP::kDryWet},
    {Shell::kEnvToDryWet, DSP::kEnvToDryWet},   {Shell::kLfoToDryWet, DSP::kLfoToDryWet},
    {Shell::kEnvOn, DSP::kEnvOn},               {Shell::kEnvSensitivity, DSP::kEnvSensitivity},
    {Shell::kEnvAttack, DSP::kEnvAttack},       {Shell::kEnvRelease, DSP::kEnvRelease},
    {Shell::kLfoOn, DSP::kLfoOn},               {Shell::kLfoSymmetry, DSP::kLfoSymmetry},
    {Shell::kLfoSmooth, DSP::kLfoSmooth},       {Shell::kDelayAmount, DSP::kDelayAmount},
    {Shell::kLowCut, DSP::kLowCut},             {Shell::kHighCut, DSP::kHighCut},
};

CCTRLLinear* Linear(const char* name, float min, float max, long steps, CPlugInShell* shell,
                    const char* format = "%f", const char* unit = "") {
    return new CCTRLLinear(name, nullptr, unit, min, max, steps, shell, 0, format, 0);
}

}  // namespace

long CRingFreqShiftShell::DspParameterOf(long index) {
    for (const TRoute& r : kRoutes)
        if (r.index == index) return r.parameter;
    if (index == kLfoSync || index == kDelaySync) return kNotForDsp;
    if (index == kLfoRate) return DSP::kLfoRateHz;
    if (index == kDelayTime) return DSP::kDelayTimeMs;
    return DSP::kParameterCount;  // captions and empty slots: ignored by the DSP
}

CRingFreqShiftShell::CRingFreqShiftShell() : CEditorShellBasis("Zirkolan", "Zirkol", nullptr, 0) {
    SetPlugInInfo(kPlugInId, 1, "Modulation");
    SetEditorSize(605, 382, kEditorControls);
}

CRingFreqShiftShell::~CRingFreqShiftShell() {
    // The dependencies watch controllers: they go first.
    ClearDependencies();
}

CPlugInShell* CRingFreqShiftShell::Create(int32_t) { return new CRingFreqShiftShell; }

TConfigurationTable CRingFreqShiftShell::GetConfigurations() { return kConfigurationSetF; }

CCTRLController* CRingFreqShiftShell::GetController(long index) {
    if (index < 0 || index >= kControllerCount) return nullptr;
    return controllers_[index].get();
}

void CRingFreqShiftShell::Put(long index, CCTRLController* controller) {
    controllers_[index].reset(GCheckAlloc(controller));
    controller->SetIndex(index);
}

void CRingFreqShiftShell::MakeControllers() {
    Put(kFrequency, new CCTRLLinear("Frequency", "Freq", "", -1.0f, 1.0f, 1000, this, 0, "%f", 0));
    auto* curve = new CCTRLMenu("Freq. Shift Mode", nullptr, "", 2, this, 2, false);
    curve->SetEntry(0, "Exponential", 1.0f);
    curve->SetEntry(1, "Linear", 0.0f);
    Put(kShiftMode, curve);
    Put(kEnvToOsc, Linear("Env->Osc Modulation", -1.0f, 1.0f, 1000, this, "%4.3f"));
    Put(kLfoToOsc, Linear("LFO->Osc Modulation", -1.0f, 1.0f, 1000, this, "%4.3f"));
    auto* mode = new CCTRLMenu("Operating Mode", nullptr, "", 4, this, 6, false);
    mode->SetEntry(0, "Ringmodulation Sine", 0.0f);
    mode->SetEntry(1, "Ringmodulation Sidechain", 1.0f);
    mode->SetEntry(2, "Frequency Shift Single", 2.0f);
    mode->SetEntry(3, "Frequency Shift Dual", 3.0f);
    Put(kOperatingMode, mode);
    Put(kFeedback, Linear("Feedback", 0.0f, 1.0f, 100, this));
    Put(kStereoWidth, Linear("Stereo Width", 0.0f, 1.0f, 100, this));
    Put(kDryWet, Linear("Dry/Wet", 0.0f, 1.0f, 100, this));
    Put(kEnvToDryWet, Linear("Env->Dry/Wet Modulation", -1.0f, 1.0f, 100, this));
    Put(kLfoToDryWet, Linear("LFO->Dry/Wet Modulation", -1.0f, 1.0f, 100, this));
    Put(kEnvOn, new CCTRLMenuOnOff("Env Follower On", nullptr, this, 0));
    Put(kEnvSensitivity, Linear("Env Sensivity", -10.0f, 20.0f, 60, this, "%f", "dB"));
    Put(kEnvAttack, new CCTRLLog("Env Attack", nullptr, "ms", 0.1f, 1000.0f, 100, this, 0, "#4.2f", -2));
    Put(kEnvRelease, new CCTRLLog("Env Release", nullptr, "ms", 0.1f, 1000.0f, 100, this, 0, "#4.2f", -2));
    Put(kLfoOn, new CCTRLMenuOnOff("LFO On", nullptr, this, 0));
    Put(kLfoSync, new CCTRLMenuOnOff("LFO Sync", nullptr, this, kCtrlHidden));
    Put(kLfoRate, new CCTRLPolySync("LFO Rate", "Rate", "Hz", 0.01f, 20.0f, 4, 102, this, 0, "#3.2f", 2, 0.05f,
                                    CCTRLPolySync::kBuiltInEntryCount, nullptr, 1.0f, true, false));
    Put(kLfoSymmetry, Linear("LFO Symmetry", -1.0f, 1.0f, 100, this));
    Put(kLfoSmooth, Linear("LFO Smooth", 0.0f, 1.0f, 100, this));
    Put(kDelayAmount, Linear("Delay Amount", 0.0f, 1.0f, 100, this));
    Put(kDelaySync, new CCTRLMenuOnOff("Delay Sync", "DlySync", this, kCtrlHidden));
    Put(kDelayTime, new CCTRLPolySync("Delay Time", nullptr, "ms", 0.0f, 2000.0f, 2, 300, this, 0, "#4.2f", 3, 0.0f,
                                      kDelayNoteValues, nullptr, 1.0f, false, false));
    Put(kHighCut, new CCTRLLog("Tipsel", nullptr, "Hz", 20.0f, 20000.0f, 100, this, 0, "%f", -2));
    Put(kLowCut, new CCTRLLog("Sobrel", nullptr, "Hz", 20.0f, 20000.0f, 100, this, 0, "%f", -2));
}

long CRingFreqShiftShell::InitPlugIn() {
    const float rate = GetEngineSampleRate();
    dsp_.reset(GCheckAlloc(new (std::nothrow) CRingFreqShiftDSP(rate, GetInputChannels(0), GetInputChannels(1),
                                                                 GetOutputChannels(0), this, GetMaxBlockSize())));
    MakeControllers();
    for (long sync : {kLfoSync, kDelaySync}) {
        auto* group = new CDEPSwitchGroup(this, sync);
        group->AddController(static_cast<CCTRLPolySync*>(GetController(sync + 1)));
        AddDependency(group);
    }
    // The low cut never passes the high cut: moving either past the other
    // takes the other along.
    AddDependency(new CDEPKeepOrder(this, kLowCut, kHighCut));
    const char* captions[][2] = {{"Oscillator", nullptr}, {"General", nullptr}, {"Mix", nullptr},
                                 {"Envelope Follower", nullptr}, {"Lfo", nullptr}, {"Delay", nullptr}};
    const long captionIndex[] = {kOscillatorCaption, kGeneralCaption, kMixCaption, kEnvelopeCaption, kLfoCaption,
                                 kDelayCaption};
    for (long i = 0; i < 6; ++i) Put(captionIndex[i], new CCTRLController(captions[i][0], this));
    SetDefaults({0.0, 0.0, -0.7, 0.0, 1.0, 0.0, 0.0, 0.0, 2.0, 0.0, 0.25, 0.0, 1.0, 0.0, 0.0, 0.0,
                 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 20.0, 10000.0});
    ResetParameters(0);
    AllParametersChanged(0);
    dsp_->Reset();
    return 0;
}

float CRingFreqShiftShell::GetPerformance() {
    const long mode = static_cast<long>(Value(kOperatingMode));
    if (mode == CRingFreqShiftDSP::kRingSidechain) return 15.0f;
    return mode > CRingFreqShiftDSP::kRingSidechain ? 19.0f : 13.0f;
}

void CRingFreqShiftShell::ParameterChanged(long index) {
    if (!dsp_) return;
    long parameter = DspParameterOf(index);
    if (parameter == kNotForDsp) return;
    float value = Value(index);
    if (index == kLfoRate || index == kDelayTime) {
        auto* poly = static_cast<CCTRLPolySync*>(GetController(index));
        const long base = poly->IsSynced() ? poly->GetSyncBase(value) : 0;
        if (base == 1) {
            parameter += 1;  // bars
            value /= poly->GetSyncRatio();
        } else if (base == 2) {
            parameter += 2;  // whole notes
        }
    }
    dsp_->SetParameter(static_cast<unsigned long>(parameter), value);
    if (index == kOperatingMode) PerformanceChanged(8);
}

void CRingFreqShiftShell::AllParametersChanged(long reason) {
    CEditorShellBasis::AllParametersChanged(reason);
    for (long i = 1; i < kControllerCount; ++i) ParameterChanged(i);
}

bool CRingFreqShiftShell::SetSetting(const void* data, long size, long flags) {
    if (!CEditorShellBasis::SetSetting(data, size, flags)) return false;
    for (long sync : {kLfoSync, kDelaySync}) {
        CCTRLController* controller = GetController(sync);
        if (controller && controller->GetValue() == 1.0f) controller->SetValue(0.0f, kReasonUser, nullptr);
    }
    return true;
}

long CRingFreqShiftShell::ProcessBuffers(TBufferList& list) { return dsp_ ? dsp_->ProcessBlock(list) : 0; }

void CRingFreqShiftShell::ResetDSP() {
    if (dsp_) dsp_->Reset();
}

CDataExchange* CRingFreqShiftShell::GetDSPObject() {
    return dsp_ ? static_cast<CDataExchange*>(dsp_.get()) : CPlugInShell::GetDSPObject();
}
