#include "plugins/reverb/dual_band_reverb_shell.h"

#include <algorithm>
#include <cstring>

#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/setting_data.h"
#include "plugin-framework/shell_constants.h"
#include "plugins/reverb/reverb_shell_support.h"
#include "toolkit/foundation/exceptions.h"

namespace {

using P = CDualBandReverbShell::Parameter;

constexpr double kDefaults[P::kParameterCount] = {0,   20,   10, 10, 5,    0.2, 50, 10, 100, 2, 50,
                                                 60,  400, 6000, -10, 100, 100, 20, 0,  80,  20};

// The reduced face shows RevTime, Reverb Color, Wet and Dry and fixes
// Predelay (0 ms), the balance (100 %), Density (100 %), the crossover
// (step 72) and Diffusion (100 %). Positions count from 0 after entry 0.
constexpr int32_t kReducedVisible[] = {16, 17, 19, 18};
constexpr TParameterRestriction::FixedStep kReducedFixed[] = {{1, 0}, {5, 100}, {9, 100}, {11, 72}, {14, 100}};

constexpr uint32_t kBalanceFlag = 0x800;

}  // namespace

CDualBandReverbShell::CDualBandReverbShell(bool reducedFace)
    : CEditorShellBasis(reducedFace ? "Aulvo" : "Umbrane", reducedFace ? "Aulvo" : "Umbran", nullptr, 0),
      reducedFace_(reducedFace) {
    SetPlugInInfo(kPlugInId, 1, reverb::kCategory);
}

CDualBandReverbShell::~CDualBandReverbShell() = default;

CPlugInShell* CDualBandReverbShell::Create(int32_t) { return new CDualBandReverbShell(false); }

TConfigurationTable CDualBandReverbShell::GetConfigurations() { return kConfigurationSetB; }

CCTRLController* CDualBandReverbShell::GetController(long index) {
    if (index < 0 || index >= kParameterCount) return nullptr;
    return controllers_[index].get();
}

void CDualBandReverbShell::Put(long index, CCTRLController* controller) {
    controllers_[index].reset(GCheckAlloc(controller));
    controller->SetIndex(index);
}

long CDualBandReverbShell::InitPlugIn() {
    SetEditorSize(556, 345, kControlCount);
    engine_ = std::make_unique<CRoomShapeReverbDSP>(GetEngineSampleRate(), reverb::EngineInputs(*this),
                                                   reverb::EngineOutputs(*this), GetMaxBlockSize());
    MakeControllers();
    for (long i = 1; i < kParameterCount; ++i)
        if (controllers_[i]) controllers_[i]->SetDefault(static_cast<float>(kDefaults[i]), nullptr);
    ResetParameters(0);
    if (reducedFace_) {
        RestrictParameters(kReducedVisible, kReducedFixed);
    }
    // The engine starts with the defaults before the first block.
    AllParametersChanged(0);
    return 0;
}

void CDualBandReverbShell::MakeControllers() {
    Put(kMix, new CCTRLLinear("Mix", "Mix", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    Put(kDry, new CCTRLLinear("Dry", "Dry", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    Put(kWet, new CCTRLLinear("Wet", "Wet", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    Put(kPreDelay, new CCTRLFloat("Predelay", "PreDel", "ms", 0.0f, 50.0f, 200.0f, 50, 125, this, 0, "%f", 0));
    Put(kRoomSize, new CCTRLFloat("Room Size", "Room", "m", 1.0f, 40.0f, 200.0f, 39, 79, this, 0, "%f", 0));
    Put(kRoomShape, new CCTRLLinear("Room Shape", "Shape", "", 3.0f, 7.0f, 4, this, 0, "%f", 0));
    Put(kStereoBase, new CCTRLLinear("Stereo Base", "Base", "m", 0.0f, 2.0f, 20, this, 0, "%f", 0));
    Put(kBalance, new CCTRLLinear("Balance ER/Reverb", "ER/Rev", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    Put(kInitialDelay, new CCTRLFloat("Initial Delay", "Ini", "ms", 0.0f, 50.0f, 200.0f, 50, 125, this, 0, "%f", 0));
    Put(kSpread, new CCTRLLinear("Spread", "Spread", "%", 0.0f, 200.0f, 100, this, 0, "%f", 0));
    Put(kReverbTime, new CCTRLFloat("Reverb Time", "Time", "sec", 0.5f, 5.0f, 20.0f, 90, 120, this, 0, "%f", 0));
    Put(kDensity, new CCTRLLinear("Density", "Dens.", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    Put(kLowRatio, new CCTRLLinear("Low Ratio", "LF-R.", "%", 20.0f, 200.0f, 90, this, 0, "%f", 0));
    Put(kCrossover, new CCTRLLog("Crossover", "Xover", "Hz", 100.0f, 1000.0f, 119, this, 0, "%f", -2));
    Put(kHighCut, new CCTRLLog("Tipsel", "HiCut", "Hz", 1200.0f, 12000.0f, 119, this, 0, "%f", -2));
    Put(kLowLevel, new CCTRLFloat("Low Freq Level", "LowLvl", "dB", -100.0f, -20.0f, 12.0f, 40, 104, this, 1, "%f", 0));
    Put(kDiffusion, new CCTRLLinear("Diffusion", "Diff", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    Put(kErScale, new CCTRLLinear("ER Scale", "ERScal", "%", 1.0f, 100.0f, 99, this, 0, "%f", 0));
    if (reducedFace_) {
        Put(kReverbTimeMacro, new CCTRLLinear("Reverb Time", "RevTime", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
        Put(kColourMacro, new CCTRLLinear("Reverb Color", "RevColor", "%", -100.0f, 100.0f, 200, this, 0, "%f", 0));
        for (long index : {kReverbTimeMacro, kColourMacro}) {
            controllers_[index]->SetDeferredUpdate(true);
            controllers_[index]->AddStateFlags(kCtrlQuietHostCode);
        }
    } else {
        controllers_[kErScale]->AddStateFlags(kCtrlPlugInMark);
    }
    controllers_[kBalance]->AddStateFlags(kBalanceFlag);
}

long CDualBandReverbShell::ProcessBuffers(TBufferList& list) { return engine_ ? engine_->ProcessBlock(list) : 0; }

void CDualBandReverbShell::ResetDSP() {
    if (engine_) engine_->Reset();
}

float CDualBandReverbShell::GetPerformance() {
    const long outputs = reverb::EngineOutputs(*this);
    return 3.0f * static_cast<float>(outputs) + (outputs == 1 ? 0.03f : 0.02f) * Value(kDensity);
}

void CDualBandReverbShell::ParameterChanged(long index) {
    switch (index) {
    case kMix: {
        // Mix moves Dry and Wet together; they reach the engine with the
        // next block's parameter update.
        const float mix = Value(kMix);
        controllers_[kWet]->SetValue(mix, kReasonSilent, nullptr);
        controllers_[kDry]->SetValue(100.0f - mix, kReasonSilent, nullptr);
        break;
    }
    case kDensity:
        PerformanceChanged(reverb::kPerformanceDensity);
        break;
    case kReverbTimeMacro:
        ApplyReverbTimeMacro();
        AllParametersChanged(0);
        break;
    case kColourMacro:
        ApplyColourMacro();
        AllParametersChanged(0);
        break;
    default:
        break;
    }
}

void CDualBandReverbShell::ApplyReverbTimeMacro() {
    CCTRLController* macro = controllers_[kReverbTimeMacro].get();
    if (!macro || macro->GetStepCount() <= 0) return;
    const double d = static_cast<double>(std::max(0L, macro->GetCurrentStep())) / macro->GetStepCount();
    CCTRLController& time = *controllers_[kReverbTime];
    CCTRLController& initial = *controllers_[kInitialDelay];
    CCTRLController& spread = *controllers_[kSpread];
    time.SetStep(static_cast<long>(time.GetStepCount() * d + 0.5), kReasonSilent, nullptr);
    initial.SetStep(static_cast<long>(initial.GetStepCount() * d * 0.5 + 0.5), kReasonSilent, nullptr);
    spread.SetStep(static_cast<long>(spread.GetStepCount() * 0.1 + 0.5 + spread.GetStepCount() * d * 0.9),
                   kReasonSilent, nullptr);
}

void CDualBandReverbShell::ApplyColourMacro() {
    CCTRLController* macro = controllers_[kColourMacro].get();
    if (!macro) return;
    const float a = macro->GetValue() * 0.01f;
    controllers_[kHighCut]->SetStep(static_cast<long>(a * 50.0f) + 50, kReasonSilent, nullptr);
    controllers_[kLowLevel]->SetValue(a * -10.0f, kReasonSilent, nullptr);
    controllers_[kLowRatio]->SetValue(a * -50.0f + 100.0f, kReasonSilent, nullptr);
}

void CDualBandReverbShell::AllParametersChanged(long reason) {
    CEditorShellBasis::AllParametersChanged(reason);
    if (!engine_) return;
    auto value = [this](long index) { return Value(index); };
    CRoomShapeReverbDSP::Parameters p;
    p.dry = value(kDry);
    p.wet = value(kWet);
    p.preDelayMs = value(kPreDelay);
    p.initialDelayMs = value(kInitialDelay);
    p.roomSize = value(kRoomSize) * value(kErScale) * 0.01f;
    p.reverbTime = value(kReverbTime);
    p.density = value(kDensity);
    p.lowRatio = value(kLowRatio);
    p.crossoverHz = value(kCrossover);
    p.lowLevelDb = value(kLowLevel);
    p.balance = value(kBalance);
    p.highCutHz = value(kHighCut);
    p.spread = value(kSpread);
    p.roomShape = static_cast<int>(value(kRoomShape));
    p.stereoBase = value(kStereoBase);
    p.diffusion = value(kDiffusion);
    engine_->SetParameters(p);
    SetTailLength(reverb::TailForHost(engine_->GetTailLength()));
}

// A macro change fades only the reverb out over one block, clears it and
// fades it back in; the dry signal plays on untouched.
void CDualBandReverbShell::BeginDeferredUpdate() {
    if (!engine_) return;
    const int32_t state = engine_->GetFadeState();
    if (state == CRoomShapeReverbDSP::kFadeNone) engine_->SetFadeState(CRoomShapeReverbDSP::kFadeOut);
    else if (state == CRoomShapeReverbDSP::kFadeIn) engine_->SetFadeState(CRoomShapeReverbDSP::kFadeMuted);
}

void CDualBandReverbShell::EndDeferredUpdate() {
    if (!engine_ || engine_->GetFadeState() != CRoomShapeReverbDSP::kFadeMuted) return;
    engine_->SetFadeState(CRoomShapeReverbDSP::kFadeIn);
    engine_->Reset();
}

void CDualBandReverbShell::JumpToGain() {
    CEditorShellBasis::JumpToGain();
    if (engine_) engine_->SetFadeState(CRoomShapeReverbDSP::kFadeNone);
}

bool CDualBandReverbShell::Refuse(const char* reason) const {
    ReportIncompatibleSetting(reason, reducedFace_);
    return false;
}

bool CDualBandReverbShell::SetSetting(const void* data, long size, long flags) {
    if (data == nullptr || size < kSettingHeaderSize) return Refuse("ID mismatch");
    const auto* record = static_cast<const unsigned char*>(data);
    const TSettingHeader header = ReadSettingHeader(record);
    if (header.version != kSettingVersion || header.makerCode != kSettingMakerCode || header.tag != kSettingTag ||
        header.plugInId != kPlugInId)
        return Refuse("ID mismatch");
    const long count = header.count;
    if (count < 0 || count > (size - kSettingHeaderSize) / 4) return Refuse("ID mismatch");
    const long variant = GetVariant() & 0x7F;
    if (reducedFace_ || variant != 0) {
        if (variant != 0 && header.subId != 0 && header.subId != variant) return Refuse("subID mismatch");
        for (long i = 1; i < std::min<long>(count, kParameterCount); ++i) {
            CCTRLController* controller = GetController(i);
            if (!controller || !controller->IsFixed()) continue;
            const float current = controller->GetValue();
            const float stored = SettingSlotValue(record, i);
            if (current != stored && !SettingValueWithinTolerance(current, stored, GetFixedParameterTolerance()))
                return Refuse("value mismatch");
        }
    }
    // The checks passed: the framework's reader takes the values. A short
    // setting sends the controllers it lacks back to their defaults, fixed
    // ones too; the reduced face pins those again, or its next setting
    // would contradict it.
    if (!CEditorShellBasis::SetSetting(data, size, flags)) return false;
    if (reducedFace_) PinFixedSteps();
    return true;
}

void CDualBandReverbShell::PinFixedSteps() {
    for (const TParameterRestriction::FixedStep& fixed : kReducedFixed)
        if (CCTRLController* controller = GetController(fixed.index + 1L))
            controller->SetStep(fixed.step, kReasonRestore, nullptr);
}
