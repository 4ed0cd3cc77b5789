#include "plugins/eq-filter/wah/wah_pedal_shell.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "dsp/compressor_base.h"
#include "dsp/dynamics_detector.h"
#include "dsp/fuzz_distortion.h"
#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"
#include "plugins/eq-filter/wah/wah_dsp.h"
#include "plugins/eq-filter/wah/wah_filter_network.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr double kDefaults[CWahPedalShell::kParameterCount] = {
    0, 0, -2, 0, 0, 1, 0, 0, 50, 150, 0.4, 1, 0, 6000, 0,
};

// Host hint bits, stored for the host and read by nothing here.
constexpr uint32_t kHint = 0x400;
constexpr uint32_t kHints = 0x400 | 0x800;
constexpr unsigned long kMenuFlags = 2;
constexpr unsigned long kPerformanceParameterChanged = 8;
constexpr long kSetValueFromShell = 3;

// The compressor in front of or behind the fuzz: a gentle fixed setting of
// which only the ratio is the user's.
constexpr float kCompressorThresholdDb = -8.0f;
constexpr float kCompressorAttackMs = 10.0f;
constexpr float kCompressorReleaseMs = 330.0f;
constexpr float kFuzzLevelDb = -6.0f;
// Below this fuzz gain the tone filter opens towards half the sample rate.
constexpr float kFuzzFullToneGainDb = 2.0f;
// The resonant filters ring out within a second at the lowest pitches.
constexpr float kTailSeconds = 1.0f;

template <typename T>
T* Flagged(T* controller, uint32_t flags) {
    controller->AddStateFlags(flags);
    return controller;
}

template <typename T>
T* WithOff(T* controller, float value) {
    controller->SetSpecial(value, "Off");
    return controller;
}

}  // namespace

CWahPedalShell::CWahPedalShell() : CEditorShellBasis("Grelvo", "Grelvo", nullptr, 0) {
    SetPlugInInfo(kPlugInId, 1, "Filter");
}

CWahPedalShell::~CWahPedalShell() = default;

CPlugInShell* CWahPedalShell::Create(int32_t) { return new CWahPedalShell; }

TConfigurationTable CWahPedalShell::GetConfigurations() { return kConfigurationSetE; }

CWahFilterNetwork* CWahPedalShell::GetNetwork() const { return wah_ ? wah_->GetNetwork() : nullptr; }

long CWahPedalShell::InitPlugIn() {
    SetEditorSize(kEditorWidth, kEditorHeight, kEditorControls);
    const long mainIn = GetInputChannels(0);
    const long sideIn = GetInputChannels(1);
    const long mainOut = GetOutputChannels(0);
    if (mainOut > 2) return kTooManyOutputs;
    if (mainIn != mainOut) return kUnequalChannels;
    const long channels = std::max(1L, mainOut);
    const float rate = GetEngineSampleRate();

    wah_.reset(GCheckAlloc(new (std::nothrow) CWahDSP(rate, sideIn, channels, CWahDSP::kMaxBlock)));

    compressor_.reset(GCheckAlloc(new (std::nothrow) CDynamicsDetector(rate, 0, channels, this, GetMaxBlockSize())));
    if (channels == 2) compressor_->Link(0, 1, true);
    compressor_->SetControlBlock(1);
    const std::pair<long, float> compressorSettings[] = {
        {CCompressorBase::kThreshold, kCompressorThresholdDb},
        {CCompressorBase::kRatio, 1.0f},
        {CCompressorBase::kAttack, kCompressorAttackMs},
        {CCompressorBase::kRelease, kCompressorReleaseMs},
        {CCompressorBase::kMakeUp, 0.0f},
        {CCompressorBase::kKnee, 1.0f},
        {CCompressorBase::kRms, 0.0f},
        {CCompressorBase::kAutoGain, 0.0f},
        {CCompressorBase::kUnused12, 0.0f},
        {CCompressorBase::kOutputDistortion, 0.0f},
    };
    for (auto [type, value] : compressorSettings) compressor_->SetParameter(-1, type, value);

    fuzz_.reset(GCheckAlloc(new (std::nothrow) CFuzzDistortion(rate, channels)));

    MakeControllers();
    IndexControllers();
    SetDefaults(kParameterCount, kDefaults);
    ResetParameters(0);
    return 0;
}

void CWahPedalShell::MakeControllers() {
    auto* mode = new CCTRLMenu("Wah Mode", "Mode", "", 7, this, kMenuFlags, false);
    const std::pair<const char*, float> modes[] = {{"Off", -1.0f}, {"ResoLP", 3.0f}, {"ResoHP", 4.0f}, {"Peak", 5.0f},
                                                   {"CryB", 0.0f}, {"Morl1", 1.0f},  {"Morl2", 2.0f}};
    long entry = 0;
    for (auto [text, value] : modes) mode->SetEntry(entry++, text, value);
    // A model change resets the filters: it waits for the end of a block.
    mode->SetDeferredUpdate(true);
    AddController(mode);
    AddController(Flagged(new CCTRLLinear("Wah Level", "Level", "dB", -50.0f, 10.0f, 120, this, 0, "%f", 0), kHint));
    AddController(Flagged(new CCTRLLinear("Pedal Position", "PedPos", "", 0.0f, 1.0f, 200, this, 0, "%f", 0), kHint));
    AddController(
        Flagged(new CCTRLLinear("Pedal Range Start", "PdStrt", "", -0.5f, 1.5f, 100, this, 0, "%f", 0), kHints));
    AddController(new CCTRLLinear("Pedal Range End", "PdlEnd", "", -0.5f, 1.5f, 100, this, 0, "%f", 0));
    AddController(Flagged(new CCTRLLinear("relative Q", "rel Q", "", -1.0f, 1.0f, 100, this, 0, "%f", 0), kHints));
    AddController(Flagged(
        WithOff(new CCTRLPoly("Wobrix Depth", "AW Dep", "", 0.0f, 100.0f, 4, 127, this, 0, "#3.2f", 2, 0.000125f),
                0.0f),
        kHint));
    AddController(Flagged(
        new CCTRLPoly("Wobrix Attack", "AW Atk", "ms", 10.0f, 10000.0f, 4, 127, this, 0, "#3.2f", 2, 0.1f), kHint));
    AddController(Flagged(
        new CCTRLPoly("Wobrix Release", "AW Rel", "ms", 10.0f, 10000.0f, 4, 127, this, 0, "#3.2f", 2, 0.1f), kHint));
    AddController(new CCTRLMenuOnOff("AutoGain", "AutoGn", 0.0f, 0.4f, this, 0));
    AddController(Flagged(
        WithOff(new CCTRLFloat("Comp Ratio", "CompRa", ":1", 1.0f, 10.0f, 30.0f, 45, 85, this, 0, "%f", 0), 1.0f),
        kHint));
    AddController(
        Flagged(WithOff(new CCTRLLinear("Fuzz Gain", "FuzzGn", "dB", 0.0f, 20.0f, 100, this, 0, "%f", 0), 0.0f),
                kHint));
    AddController(Flagged(new CCTRLLog("Fuzz Tone", "FuzzTn", "Hz", 200.0f, 20000.0f, 100, this, 0, "%f", -2), kHint));
    auto* order = new CCTRLMenu("FX Order", "FxOrdr", "", 2, this, kMenuFlags, false);
    order->SetEntry(0, "Wah->Fuzz", 0.0f);
    order->SetEntry(1, "Fuzz->Wah", 1.0f);
    AddController(order);
}

bool CWahPedalShell::HostIsSetting() const { return (GetStateFlags() & kStateHostSetting) != 0; }

void CWahPedalShell::ParameterChanged(long index) {
    if (!wah_ || index <= 0 || index >= kParameterCount) return;
    CWahFilterNetwork& network = *wah_->GetNetwork();
    const float v = Value(index);
    switch (index) {
        case kWahMode:
            network.SetModel(static_cast<long>(v));
            // A lone mode change arrives here alone, after its block.
            ReportTail();
            PerformanceChanged(kPerformanceParameterChanged);
            break;
        case kWahLevel: network.SetLevel(v); break;
        case kPedalPosition: wah_->SetPedalPosition(v); break;
        case kRangeStart:
            rangeStart_ = v;
            network.SetRangeStart(v);
            network.SetRangeSpan(rangeEnd_ - v);
            // A host that moves the start past the end takes the end along;
            // the user may run the pedal backwards on purpose.
            if (HostIsSetting() && v > Value(kRangeEnd)) GetController(kRangeEnd)->SetValue(v, kSetValueFromShell, nullptr);
            break;
        case kRangeEnd:
            rangeEnd_ = v;
            network.SetRangeSpan(v - rangeStart_);
            if (HostIsSetting() && v < Value(kRangeStart)) {
                GetController(kRangeStart)->SetValue(v, kSetValueFromShell, nullptr);
            }
            break;
        case kRelativeQ: network.SetRelativeQ(std::pow(4.0f, v)); break;
        case kDepth:
            network.SetDepth(v);
            PerformanceChanged(kPerformanceParameterChanged);
            break;
        case kAttack: network.SetFollowerAttack(v); break;
        case kRelease: network.SetFollowerRelease(v); break;
        case kAutoGain: network.SetAutoGain(v); break;
        case kCompRatio:
            // Ratio 1 switches the compressor off and leaves its last ratio.
            compressorOn_ = v != 1.0f;
            if (compressorOn_) compressor_->SetParameter(-1, CCompressorBase::kRatio, v);
            PerformanceChanged(kPerformanceParameterChanged);
            break;
        case kFuzzGain:
            fuzzGain_ = v;
            UpdateFuzz();
            PerformanceChanged(kPerformanceParameterChanged);
            break;
        case kFuzzTone:
            fuzzTone_ = v;
            UpdateFuzz();
            break;
        case kFxOrder: wahFirst_ = v == 0.0f; break;
        default: break;
    }
}

void CWahPedalShell::UpdateFuzz() {
    fuzzOn_ = fuzzGain_ != 0.0f;
    if (!fuzzOn_) return;
    float tone = fuzzTone_;
    if (fuzzGain_ <= kFuzzFullToneGainDb) {
        // Little gain: the tone filter opens towards half the sample rate.
        tone = (fuzzGain_ * fuzzTone_ + (kFuzzFullToneGainDb - fuzzGain_) * GetSampleRate() * 0.5f) * 0.5f;
    }
    fuzzToneSent_ = tone;
    fuzz_->SetParameters(fuzzGain_, tone, kFuzzLevelDb);
}

void CWahPedalShell::AllParametersChanged(long reason) {
    CEditorShellBasis::AllParametersChanged(reason);
    ReportTail();
}

void CWahPedalShell::ReportTail() {
    if (!wah_) return;
    const bool wahOn = wah_->GetNetwork()->GetModel() != CWahFilterNetwork::kOff;
    SetTailLength(wahOn ? static_cast<long>(GetSampleRate() * kTailSeconds) : 0);
}

long CWahPedalShell::ProcessBuffers(TBufferList& list) {
    if (!wah_) return 0;
    const long inputs = std::min<long>(GetTotalInputChannels(), 4);
    std::copy_n(list.inputs, inputs, stageInputs_);
    TBufferList stage{list.blockPosition, list.frameCount, stageInputs_, list.outputs};
    const bool extras = compressorOn_ || fuzzOn_;
    if (wahFirst_ || !extras) {
        wah_->ProcessBlock(stage);
        UseOutputsAsInputs(stage);
    }
    // The compressor always runs right before the fuzz.
    if (compressorOn_) {
        compressor_->ProcessBlock(stage);
        UseOutputsAsInputs(stage);
    }
    if (fuzzOn_) {
        fuzz_->ProcessBlock(stage);
        UseOutputsAsInputs(stage);
    }
    if (!wahFirst_ && extras) wah_->ProcessBlock(stage);
    return list.frameCount;
}

void CWahPedalShell::ResetDSP() {
    if (wah_) wah_->Reset();
    if (compressor_) compressor_->Reset();
    if (fuzz_) fuzz_->Reset();
}

CDataExchange* CWahPedalShell::GetDSPObject() {
    return wah_ ? static_cast<CDataExchange*>(wah_.get()) : CPlugInShell::GetDSPObject();
}

float CWahPedalShell::GetPerformance() {
    const long mode = static_cast<long>(Value(kWahMode));
    const float modelCost = mode == kModeMorl1 || mode == kModeMorl2 ? 2.0f : 1.0f;
    const long outputs = GetOutputChannels(0);
    const float k = outputs == 1 ? 0.5f : 1.0f;
    const float depth = Value(kDepth) != 0.0f ? 1.0f : 0.0f;
    const float extras = (Value(kCompRatio) != 1.0f ? 1.0f : 0.0f) + (Value(kFuzzGain) != 0.0f ? 1.0f : 0.0f);
    return modelCost + static_cast<float>(outputs) + depth + k * extras;
}
