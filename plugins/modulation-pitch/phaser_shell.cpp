#include "plugins/modulation-pitch/phaser_shell.h"

#include <array>
#include <cmath>

#include "plugin-framework/dependency.h"
#include "plugin-framework/host.h"
#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/setting_data.h"
#include "plugin-framework/shell_constants.h"
#include "plugin-framework/full_wet_mix.h"
#include "plugins/modulation-pitch/refused_layout.h"
#include "plugins/modulation-pitch/surround_phase.h"
#include "plugins/modulation-pitch/surround_phase_menu.h"

namespace {

// The reduced variant's visible parameters (zero-based) and fixed steps.
constexpr int32_t kReducedVisible[] = {CPhaserShell::kRate1 - 1, CPhaserShell::kFeedback - 1,
                                       CPhaserShell::kIntensity - 1};
constexpr TParameterRestriction::FixedStep kReducedFixed[] = {
    {CPhaserShell::kLfoMix - 1, 0},     {CPhaserShell::kSweepCeiling - 1, 81}, {CPhaserShell::kOrder - 1, 4},
    {CPhaserShell::kLfoFollow - 1, 50}, {CPhaserShell::kPhase - 1, 0},         {CPhaserShell::kOutputMix - 1, 75},
    {CPhaserShell::kFollow - 1, 50},    {CPhaserShell::kWarmth - 1, 0},        {CPhaserShell::kFeedbackFilter - 1, 0},
    {CPhaserShell::kLowPass - 1, 119},  {CPhaserShell::kHighPass - 1, 0},      {CPhaserShell::kPhaseMode - 1, 0},
};
// The step of the sweep floor that the reduced variant's ceiling sits on.
constexpr float kReducedFloorSteps = 81.0f;

}  // namespace

CPhaserShell::CPhaserShell(long variant)
    : CEditorShellBasis(variant == kReducedVariant ? "Quentolo" : "Quenta",
                        variant == kReducedVariant ? "Quentolo" : "Quenta", nullptr,
                        variant == kReducedVariant ? kReducedVariant : 0) {
    SetPlugInInfo(kPlugInId, IsReduced() ? 0 : 1, "Modulation");
    SetEditorSize(648, 256, 43);
}

CPhaserShell::~CPhaserShell() {
    // Dependencies still point at the controllers: they go first.
    ClearDependencies();
}

CPlugInShell* CPhaserShell::Create(int32_t variant) { return new CPhaserShell(variant); }

TConfigurationTable CPhaserShell::GetConfigurations() { return kConfigurationSetH; }

CCTRLController* CPhaserShell::GetController(long index) {
    if (index <= 0 || index >= kControllerCount) return nullptr;
    return controllers_[index].get();
}

void CPhaserShell::Put(long index, CCTRLController* controller) {
    controllers_[index].reset(controller);
    controller->SetIndex(index);
}

void CPhaserShell::AddParameters() {
    const bool reduced = IsReduced();
    Put(kRate1, new CCTRLFloat(reduced ? "LFO Rate" : "Rate LFO 1", reduced ? "LFO Rate" : "Rate1", "Hz", 0.0f, 1.0f,
                               10.0f, 50, 100, this, 0, "%f", 0));
    Put(kRate2, new CCTRLFloat("Rate LFO 2", "Rate2", "Hz", 0.0f, 1.0f, 10.0f, 50, 100, this, 0, "%f", 0));
    Put(kLfoMix, new CCTRLLinear("LFO Mix", "LfoMix", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    Put(kFeedback, new CCTRLLinear("Feedback", reduced ? "Fdback" : "Feedback", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    Put(kSweepFloor, new CCTRLLog("Sweep Floor", "Floor", "Hz", 20.0f, 20000.0f, 100, this, 0, "%f", -2));
    Put(kSweepCeiling, new CCTRLLog("Sweep Ceiling", "Ceilng", "Hz", 20.0f, 20000.0f, 100, this, 0, "%f", -2));
    Put(kOrder, new CCTRLLinear("Order", "Order", "", 4.0f, 12.0f, 8, this, 0, "%f", 0));
    Put(kLfoFollow, new CCTRLLinear("LFO Env Follow", "EnvFol", "%", -100.0f, 100.0f, 100, this, 0, "%f", 0));
    Put(kPhase, new CCTRLLinear("Phase", "Phase", "°", -180.0f, 180.0f, 36, this, kFormatPlusSign, "%f", 0));
    Put(kOutputMix, new CCTRLLinear("Output Mix", "OutMix", "%", -100.0f, 100.0f, 100, this, kFormatPlusSign, "%f", 0));
    Put(kFollow, new CCTRLLinear("Env Follow", "Follow", "%", -100.0f, 100.0f, 100, this, 0, "%f", 0));
    Put(kWarmth, new CCTRLMenuOnOff("Warmth", "Warmth", this, 0));
    Put(kFeedbackFilter, new CCTRLMenuOnOff("FB Filter", "Fb Flt", this, 0));
    Put(kLowPass, new CCTRLLog("LP Cutoff", "LP Cut", "Hz", 20.0f, 20000.0f, 119, this, 0, "%f", -2));
    Put(kHighPass, new CCTRLLog("HP Cutoff", "HP Cut", "Hz", 20.0f, 2000.0f, 119, this, 0, "%f", -2));
    if (reduced) Put(kIntensity, new CCTRLLinear("Intensity", "Int", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    Put(kPhaseMode, NewSurroundPhaseMenu(this, GetOutputChannels(0) > 2));
    auto* seed = new CCTRLLinear("Random Seed", "Seed", "", 0.0f, 10000.0f, 10000, this, 0, "%.0f", 0);
    seed->AddStateFlags(kCtrlHidden);
    Put(kRandomSeed, seed);
}

long CPhaserShell::InitPlugIn() {
    const long inputs = GetInputChannels(0), outputs = GetOutputChannels(0);
    const float rate = GetEngineSampleRate();
    try {
        if (outputs < 3) {
            dsp_ = std::make_unique<CPhaserDSP>(rate, inputs, outputs, 0, nullptr);
        } else {
            std::array<float, CPhaserDSP::kMaxChannels> angles{};
            for (long c = 0; c < outputs && c < CPhaserDSP::kMaxChannels; ++c)
                angles[c] = GetHost() ? GetHost()->GetChannelPosition(GetOutputLayout(0), c) : CHost::kNoChannelPosition;
            dsp_ = std::make_unique<CPhaserDSP>(rate, inputs, outputs, GetMaxBlockSize(), angles.data());
        }
    } catch (const std::bad_alloc&) {
        dsp_.reset();
        return kRefusedLayout;
    }
    AddParameters();
    if (outputs > 2) AddNewRandomSeedDependency(*this, kPhaseMode, kRandomSeed);
    // The floor never passes the ceiling: moving either past the other takes
    // the other along.
    AddDependency(new CDEPKeepOrder(this, kSweepFloor, kSweepCeiling));
    SetDefaults({0.0, 0.1, 0.5, 0.0, 0.0, 40.0, 10000.0, 4.0, 0.0, 0.0, 50.0, 0.0, 0.0, 0.0, 20000.0, 20.0});
    ResetParameters(0);
    if (IsReduced()) {
        RestrictParameters(kReducedVisible, kReducedFixed);
        ParameterChanged(kIntensity);
    }
    AllParametersChanged(0);
    dsp_->Reset();
    return 0;
}

void CPhaserShell::ParameterChanged(long index) {
    if (index != kIntensity || !IsReduced()) return;
    const long step = static_cast<long>((1.0f - Value(kIntensity) / 100.0f) * kReducedFloorSteps + 0.5f);
    if (CCTRLController* floor = GetController(kSweepFloor)) floor->SetStep(step, kReasonCompleting, nullptr);
}

void CPhaserShell::AllParametersChanged(long reason) {
    if (!dsp_) return;
    CPlugInShell::AllParametersChanged(reason);
    CPhaserDSP::Values v;
    v.rate1 = Value(kRate1);
    v.rate2 = Value(kRate2);
    v.lfoMix = Value(kLfoMix);
    v.feedback = Value(kFeedback);
    v.sweepFloor = Value(kSweepFloor);
    v.sweepCeiling = Value(kSweepCeiling);
    v.order = Value(kOrder);
    v.lfoFollow = Value(kLfoFollow);
    v.phase = Value(kPhase);
    v.outputMix = Value(kOutputMix);
    v.follow = Value(kFollow);
    v.warmth = Value(kWarmth);
    v.feedbackFilter = Value(kFeedbackFilter);
    v.lowPass = Value(kLowPass);
    v.highPass = Value(kHighPass);
    v.phaseMode = static_cast<float>(WholeSurroundSetting(Value(kPhaseMode)));
    v.randomSeed = static_cast<float>(WholeSurroundSetting(Value(kRandomSeed)));
    dsp_->SetParameters(v);
    // Feedback through the all-pass chain rings on: a tail, not a latency.
    SetTailLength(dsp_->GetTailFrames());
}

long CPhaserShell::ProcessBuffers(TBufferList& list) { return dsp_ ? dsp_->ProcessBlock(list) : 0; }

void CPhaserShell::ResetDSP() {
    if (dsp_) dsp_->Reset();
}

CDataExchange* CPhaserShell::GetDSPObject() {
    return dsp_ ? static_cast<CDataExchange*>(dsp_.get()) : CPlugInShell::GetDSPObject();
}

// The reduced variant takes only its own settings: a full phaser's setting
// would carry values the variant keeps fixed.
bool CPhaserShell::SubIdAccepted(const void* data, long size) const {
    if (!IsReduced()) return true;
    // The sub-ID is a single byte: the same in either byte order.
    if (data == nullptr || size < kSettingHeaderSize) return false;
    return ReadSettingHeader(data).subId == kReducedVariant;
}

bool CPhaserShell::AcceptsSetting(const void* data, long size) {
    return CPlugInShell::AcceptsSetting(data, size) && SubIdAccepted(data, size);
}

bool CPhaserShell::SetSetting(const void* data, long size, long flags) {
    return SubIdAccepted(data, size) && CEditorShellBasis::SetSetting(data, size, flags);
}

bool CPhaserShell::ApplyWetOnly() { return SetMixFullyWet(*this, kOutputMix); }
