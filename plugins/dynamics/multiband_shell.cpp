#include "plugins/dynamics/multiband_shell.h"

#include <cstdio>
#include <cstring>

#include "plugin-framework/dependency.h"
#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"
#include "plugin-framework/table_controller.h"

namespace {

using Shell = CMultibandCompressorShell;

// Thresholds move by 1 dB below -40 dB, 0.5 dB up to -10 dB and 0.25 dB
// above: 161 steps from -60 to +10 dB.
constexpr float kThresholdSteps[] = {0, 20, 40, 60, 80, 100, 120, 140, 160};
constexpr float kThresholdValues[] = {-60, -40, -30, -20, -10, -5, 0, 5, 10};
constexpr long kThresholdPoints = 9;

constexpr float kCrossoverDefaults[] = {10000.0f, 1000.0f, 100.0f, 50.0f};
constexpr float kAttackDefaults[] = {0.0f, 0.0f, 10.0f, 30.0f};

template <typename T>
T* Flagged(T* controller, uint32_t flags) {
    controller->AddStateFlags(flags);
    return controller;
}

}  // namespace

CMultibandCompressorShell::CMultibandCompressorShell() : CEditorShellBasis("Brenzara", "Brenzar", nullptr, 0) {
    SetPlugInInfo(kPlugInId, 1, "Dynamics");
}

CMultibandCompressorShell::~CMultibandCompressorShell() {
    // The dependencies watch controllers: they go first.
    ClearDependencies();
}

CPlugInShell* CMultibandCompressorShell::Create(int32_t) { return new CMultibandCompressorShell; }

TConfigurationTable CMultibandCompressorShell::GetConfigurations() { return kConfigurationSetA; }

const char* CMultibandCompressorShell::Keep(std::string text) {
    names_.push_back(std::move(text));
    return names_.back().c_str();
}

void CMultibandCompressorShell::AddBandControllers(long k) {
    const long b = CMultibandCompressor::kBands - k;  // the user's band number
    auto named = [&](const char* base) { return Keep(std::string(base) + " " + std::to_string(b)); };
    const std::string edges = std::to_string(b - 1) + "/" + std::to_string(b);
    AddController(new CCTRLLog(Keep("Xover Frequency " + edges), Keep("Xover " + edges), "Hz", 20.0f, 20000.0f, 119,
                               this, 0, "%f", -2));
    AddController(new CCTRLLinear(named("Det. Attack Time"), named("DtAtt"), "ms", 0.0f, 200.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLLinear(named("Reduction"), named("Red"), "dB", -50.0f, 0.0f, 100, this, 0, "%f", 0));
    AddController(new CCTRLTable(named("Exp. Threshold"), named("ExThs"), "dB", kThresholdPoints, kThresholdSteps,
                                 kThresholdValues, this, 0, "#3.2f", 0));
    AddController(new CCTRLPoly(named("Exp. Ratio"), named("ExRat"), "", 1.0f, 10.1f, 4, 100, this, 0, "%2.2f", 3,
                                0.05f));
    AddController(new CCTRLTable(named("Comp. Threshold"), named("CpThs"), "dB", kThresholdPoints, kThresholdSteps,
                                 kThresholdValues, this, 0, "#3.2f", 0));
    AddController(new CCTRLFloat(named("Comp. Ratio"), named("CpRat"), "", 1.0f, 3.0f, 30.0f, 45, 85, this, 0, "%f", 0));
    AddController(new CCTRLLinear(named("Make Up"), named("MakUp"), "dB", -20.0f, 20.0f, 80, this, 0, "%f", 0));
    AddController(new CCTRLFloat(named("Attack"), named("Att"), "ms", 0.0f, 20.0f, 200.0f, 40, 100, this, 0, "%f", 0));
    AddController(new CCTRLLog(named("Release"), named("Rel"), "ms", 2.0f, 2000.0f, 119, this, 0, "%f", -2));
    AddController(new CCTRLMenuOnOff(named("Monitor Band"), named("Band"), this, 0));
}

long CMultibandCompressorShell::InitPlugIn() {
    if (GetInputChannels(0) != GetOutputChannels(0)) return -1002;
    SetEditorSize(kEditorWidth, kEditorHeight, kEditorControls);
    const float rate = GetEngineSampleRate();
    core_ = std::make_unique<CMultibandCompressor>(rate, GetOutputChannels(0), GetMaxBlockSize());
    AddController(Flagged(new CCTRLLinear("Bands", "Bands", "", 2.0f, 4.0f, 2, this, 0, "%f", 0), kCtrlHidden));
    AddController(Flagged(new CCTRLLinear("Lookahead", "Lookad", "ms", 0.0f, 20.0f, 100, this, 0, "%f", 0),
                          kCtrlQuietHostCode));
    for (long k = 0; k < CMultibandCompressor::kBands; ++k) AddBandControllers(k);
    AddController(new CCTRLLinear("Master Gain", "Master", "", -20.0f, 20.0f, 100, this, 0, "%.1f", 0));
    AddController(new CCTRLController("---", this));
    AddController(new CCTRLMenuOnOff("AutoGain", "AG", 1.0f, 0.0f, this, 0));
    for (long k = 0; k < CMultibandCompressor::kBands; ++k) {
        const std::string b = std::to_string(CMultibandCompressor::kBands - k);
        AddController(new CCTRLMenuOnOff(Keep("Bypass " + b), Keep("Byp " + b), this, 0));
    }
    for (long k = 0; k < CMultibandCompressor::kBands; ++k) {
        const std::string b = std::to_string(CMultibandCompressor::kBands - k);
        AddController(new CCTRLMenuOnOff(Keep("Solo " + b), Keep("Solo " + b), this, 0));
    }
    IndexControllers();

    std::vector<double> defaults(kParameterCount, 0.0);
    defaults[kBands] = 4;
    defaults[kLookahead] = 5;
    for (long k = 0; k < CMultibandCompressor::kBands; ++k) {
        const double band[kBandBlock] = {kCrossoverDefaults[k], 200, 0, -50, 3, -20, 1, 0, kAttackDefaults[k], 100, 1};
        for (long i = 0; i < kBandBlock; ++i) defaults[BandController(k, i)] = band[i];
    }
    defaults[kMasterGain] = 0;
    defaults[kProgram] = 1;
    defaults[kAutoGain] = 0;  // "On"
    SetDefaults(defaults.size(), defaults.data());
    for (long k = 0; k < CMultibandCompressor::kBands; ++k)
        GetController(BandController(k, kCrossover))->SetValue(kCrossoverDefaults[k], kReasonSilent, nullptr);
    ResetParameters(0);
    // An expander threshold never passes its compressor threshold.
    for (long k = 0; k < CMultibandCompressor::kBands; ++k)
        AddDependency(new CDEPKeepOrder(this, BandController(k, kExpanderThreshold),
                                        BandController(k, kCompressorThreshold)));
    AllParametersChanged(0);
    return 0;
}

long CMultibandCompressorShell::ProcessBuffers(TBufferList& list) { return core_ ? core_->ProcessBlock(list) : 0; }

void CMultibandCompressorShell::ResetDSP() {
    if (!core_) return;
    PublishCurves();
    core_->Reset();
}

CDataExchange* CMultibandCompressorShell::GetDSPObject() {
    return core_ ? static_cast<CDataExchange*>(core_.get()) : CPlugInShell::GetDSPObject();
}

// What the core's lookahead delays really apply, rounded to the sample.
long CMultibandCompressorShell::GetDelaySamples() { return core_ ? core_->GetDelaySamples() : 0; }

void CMultibandCompressorShell::SetValueIfAbove(long index, float limit) {
    if (Value(index) > limit) GetController(index)->SetValue(limit, kReasonUser, nullptr);
}

void CMultibandCompressorShell::SetValueIfBelow(long index, float limit) {
    if (Value(index) < limit) GetController(index)->SetValue(limit, kReasonUser, nullptr);
}

void CMultibandCompressorShell::ParameterChanged(long index) {
    // Keeps the crossovers in order from the top down; the lowest one is
    // used only while band 1 is off and moves nothing.
    const long x34 = BandController(0, kCrossover), x23 = BandController(1, kCrossover);
    const long x12 = BandController(2, kCrossover), x01 = BandController(3, kCrossover);
    if (index == x34) {
        SetValueIfAbove(x23, Value(x34));
    } else if (index == x23) {
        SetValueIfAbove(x12, Value(x23));
        SetValueIfBelow(x34, Value(x23));
    } else if (index == x12) {
        SetValueIfAbove(x01, Value(x12));
        SetValueIfBelow(x23, Value(x12));
    }
    if (holdCurves_) curvesStale_ = true;
    else PublishCurves();
}

bool CMultibandCompressorShell::SetSetting(const void* data, long size, long flags) {
    // The curves follow also when a value throws and the record is refused.
    struct HeldCurves {
        CMultibandCompressorShell& shell;
        explicit HeldCurves(CMultibandCompressorShell& s) : shell(s) { shell.holdCurves_ = true; }
        ~HeldCurves() {
            shell.holdCurves_ = false;
            if (shell.curvesStale_) shell.PublishCurves();
            shell.curvesStale_ = false;
        }
    } held(*this);
    return CEditorShellBasis::SetSetting(data, size, flags);
}

void CMultibandCompressorShell::CollectBandSettings(CMultibandCompressor::TBandSettings bands[]) {
    bool anySolo = false;
    for (long k = 0; k < CMultibandCompressor::kBands; ++k) {
        CMultibandCompressor::TBandSettings& s = bands[k];
        s.crossover = Value(BandController(k, kCrossover));
        s.detectorAttack = Value(BandController(k, kDetectorAttack));
        s.reduction = Value(BandController(k, kReduction));
        s.expanderThreshold = Value(BandController(k, kExpanderThreshold));
        s.expanderRatio = Value(BandController(k, kExpanderRatio));
        s.compressorThreshold = Value(BandController(k, kCompressorThreshold));
        s.compressorRatio = Value(BandController(k, kCompressorRatio));
        s.makeUp = Value(BandController(k, kMakeUp));
        s.attack = Value(BandController(k, kAttack));
        s.release = Value(BandController(k, kRelease));
        const bool on = Value(BandController(k, kMonitorBand)) != 0.0f;
        const bool bypassed = Value(kFirstBypass + k) != 0.0f;
        s.mode = !on ? 0.0f : (bypassed ? 1.0f : 2.0f);
        anySolo = anySolo || Value(kFirstSolo + k) != 0.0f;
    }
    // A solo mutes the other bands but keeps their crossovers.
    if (anySolo)
        for (long k = 0; k < CMultibandCompressor::kBands; ++k)
            if (Value(kFirstSolo + k) == 0.0f && bands[k].mode > 0.0f) bands[k].mode = kMutedBand;
    // A band switched off joins the active band above it: that band takes
    // over the crossover at the switched-off band's lower edge. With the
    // top band off the band below reaches the top by itself, because an
    // inactive stage passes everything on.
    for (long k = bands[0].mode > 0.0f ? 0 : 1; k < CMultibandCompressor::kBands - 1; ++k) {
        if (!(bands[k].mode > 0.0f)) continue;
        for (long j = k + 1; j < CMultibandCompressor::kBands && bands[j].mode == 0.0f; ++j)
            bands[k].crossover = bands[j].crossover;
    }
}

// Runs on the thread that changed a controller: the gain tables are built
// there, so the audio thread only picks up the finished set.
void CMultibandCompressorShell::PublishCurves() {
    if (!core_) return;
    CMultibandCompressor::TBandSettings bands[CMultibandCompressor::kBands];
    CollectBandSettings(bands);
    core_->PublishCurves(bands, Value(kAutoGain));
}

// Runs between blocks, on the audio thread while playing: builds no table.
void CMultibandCompressorShell::AllParametersChanged(long reason) {
    if (!core_) return;
    CPlugInShell::AllParametersChanged(reason);
    CMultibandCompressor::TBandSettings bands[CMultibandCompressor::kBands];
    CollectBandSettings(bands);
    std::copy(std::begin(bands), std::end(bands), std::begin(applied_));
    appliedAutoGain_ = Value(kAutoGain);
    core_->ApplySettings(Value(kBands), Value(kLookahead), Value(kMasterGain), bands);
    SetLatency(core_->GetDelaySamples());
}

long CMultibandCompressorShell::GetProgramCount() {
    CCTRLController* program = GetController(kProgram);
    return program ? program->GetStepCount() + 1 : 1;
}

long CMultibandCompressorShell::GetProgramName(long index, long size, char* text) {
    if (!text || size <= 0) return 0;
    GetParameterStepText(kProgram, text, size, index);
    return 0;
}

long CMultibandCompressorShell::GetProgram() {
    CCTRLController* program = GetController(kProgram);
    return program ? std::max(0L, program->GetStep()) : 0;
}

long CMultibandCompressorShell::SetProgram(long index) {
    if (CCTRLController* program = GetController(kProgram)) program->SetStep(index, kReasonUser, nullptr);
    return 0;
}
