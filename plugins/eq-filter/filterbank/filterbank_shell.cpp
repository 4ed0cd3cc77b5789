#include "plugins/eq-filter/filterbank/filterbank_shell.h"

#include <array>
#include <utility>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>

#include "plugin-framework/controller.h"
#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"
#include "plugin-framework/tempo_sync_controllers.h"
#include "plugins/eq-filter/filterbank/band_interpolator.h"
#include "plugins/eq-filter/filterbank/filterbank_dsp.h"
#include "toolkit/foundation/exceptions.h"

namespace {

using P = CZellFilterbankDSP;

constexpr unsigned long kInfoFlags = 0x20001;
constexpr long kLevelSteps = 120;
constexpr long kFirstRoleA = 21;
constexpr long kFirstRoleB = 46;

// Names of the level controllers: two spaces after "Level" for the
// one-digit bands so the names line up ("Level  1 A", "Level 10 A").
struct TLevelNames {
    std::array<std::string, 20> longA, shortA, longB, shortB;
    TLevelNames() {
        char text[16];
        for (int i = 0; i < 20; ++i) {
            const int band = i + 1;
            std::snprintf(text, sizeof text, band < 10 ? "Level  %d A" : "Level %d A", band);
            longA[i] = text;
            std::snprintf(text, sizeof text, band < 10 ? "Level  %d B" : "Level %d B", band);
            longB[i] = text;
            std::snprintf(text, sizeof text, band < 10 ? "Lvl %dA" : "Lvl%dA", band);
            shortA[i] = text;
            std::snprintf(text, sizeof text, band < 10 ? "Lvl %dB" : "Lvl%dB", band);
            shortB[i] = text;
        }
    }
};

const TLevelNames& LevelNames() {
    static const TLevelNames names;
    return names;
}

CCTRLController* Level(const std::string& name, const std::string& shortName, CPlugInShell* shell) {
    return new (std::nothrow)
        CCTRLPoly(name.c_str(), shortName.c_str(), "%", 0.0f, 100.0f, 2, kLevelSteps, shell, 0, "%f", 3, 0.0f);
}

CCTRLMenu* TwoEntryMenu(const char* name, const char* shortName, const char* first, float firstValue,
                        const char* second, float secondValue, CPlugInShell* shell) {
    auto* menu = GCheckAlloc(new (std::nothrow) CCTRLMenu(name, shortName, "", 2, shell, 0, false));
    menu->SetEntry(0, first, firstValue);
    menu->SetEntry(1, second, secondValue);
    return menu;
}

CCTRLMenu* WaveformMenu(const char* shortName, CPlugInShell* shell) {
    static const char* const kWaveforms[] = {"TRI", "SAW DN", "SAW UP", "RECT1", "RECT2", "S/H", "LAG S/H", "SINE"};
    auto* menu = GCheckAlloc(new (std::nothrow) CCTRLMenu("LFO Waveform", shortName, "", 8, shell, 0, false));
    for (int i = 0; i < 8; ++i) menu->SetEntry(i, kWaveforms[i], static_cast<float>(i));
    return menu;
}

CCTRLTempoSync* Rate(const char* name, const char* shortName, float max, CPlugInShell* shell) {
    auto* rate = GCheckAlloc(
        new (std::nothrow) CCTRLTempoSync(name, shortName, "Hz", 0.1f, max, 200, shell, "%3.2f", 3, true));
    // Only rates in Hz: a synced rate would not survive a setting anyway.
    rate->EnableNoteValues(false);
    return rate;
}

// The family role of each host parameter 1..61.
long RoleOf(long index) {
    if (index >= P::kLevelA1 && index < P::kBoostA) return kFirstRoleA + (index - P::kLevelA1);
    if (index >= P::kLevelB1 && index < P::kBoostB) return kFirstRoleB + (index - P::kLevelB1);
    switch (index) {
        case P::kBoostA: return 108;
        case P::kBandCount: return 3;
        case P::kStereo: return 12;
        case P::kStereoMode: return 87;
        case P::kLowFrequency: return 4;
        case P::kHighFrequency: return 5;
        case P::kFormantShift: return 6;
        case P::kResonance: return 8;
        case P::kSlope: return 41;
        case P::kLfo1Rate: return 42;
        case P::kLfo1Waveform: return 43;
        case P::kLfoToFormant: return 44;
        case P::kBoostB: return 109;
        case P::kCrossfade: return 66;
        case P::kDistortion: return 110;
        case P::kLowBandMode: return 111;
        case P::kHighBandMode: return 112;
        case P::kLfo2Rate: return 85;
        case P::kLfo2Waveform: return 86;
        case P::kLfoToCrossfade: return 84;
        case P::kOutputLevel: return 20;
        default: return 0;
    }
}

}  // namespace

CZellFilterbankShell::CZellFilterbankShell() : CZellShellBasis(kPlugInId, "Zellvana", "Zellvan", nullptr) {
    SetPlugInInfo(kPlugInId, kInfoFlags, "Filter");
    for (long i = 0; i < kBands; ++i) savedLevelsA_[i] = savedLevelsB_[i] = 100.0f;
}

CZellFilterbankShell::~CZellFilterbankShell() = default;

CPlugInShell* CZellFilterbankShell::Create(int32_t) { return new (std::nothrow) CZellFilterbankShell; }

TConfigurationTable CZellFilterbankShell::GetConfigurations() { return kConfigurationSetD; }

long CZellFilterbankShell::InitPlugIn() {
    SetEditorSize(kEditorWidth, kEditorHeight, kControlIds);
    const float rate = GetEngineSampleRate();
    processor_.reset(GCheckAlloc(new (std::nothrow) CZellFilterbankDSP(
        rate, GetInputChannels(0), GetOutputChannels(0), this, GetMaxBlockSize())));
    interpolator_.reset(GCheckAlloc(new (std::nothrow) CBandInterpolator(kBands)));
    for (long i = 0; i < kBands; ++i) interpolator_->SetPoint(i, static_cast<float>(i));
    CreateControllers();
    EnterRoles();
    IndexControllers();
    // The controllers whose layout the bank is built from start at their
    // lowest step, so the first band-count change re-spreads known values.
    for (long index : {long(P::kLowFrequency), long(P::kHighFrequency), long(P::kResonance), long(P::kStereo),
                       long(P::kStereoMode)})
        GetController(index)->SetStep(0, kReasonSilent, nullptr);
    for (long band = 0; band < kBands; ++band) GetController(P::kLevelB1 + band)->SetStep(0, kReasonSilent, nullptr);
    SetFamilyDefaults();
    return 0;
}

void CZellFilterbankShell::CreateControllers() {
    const TLevelNames& names = LevelNames();
    for (int i = 0; i < kBands; ++i) AddController(Level(names.longA[i], names.shortA[i], this));
    AddController(new (std::nothrow) CCTRLLinear("BoostA", "BoostA", "dB", -20.0f, 20.0f, 120, this, 0, "%f", 0));
    AddController(new (std::nothrow) CCTRLLinear("Bands", "Bands", "", 5.0f, 20.0f, 15, this, 0, "%f", 0));
    AddController(new (std::nothrow) CCTRLFloat("Stereo", "Stereo", "", 0.0f, 1.0f, 5.0f, 50, 100, this, 0, "%f", 0));
    CCTRLMenu* stereoMode = TwoEntryMenu("Stereo Mode", "StrMde", "m/s", 0.0f, "s/s", 1.0f, this);
    // One input has no pair to keep apart.
    if (GetInputChannels(0) == 1) stereoMode->EnableEntry(1, false);
    AddController(stereoMode);
    AddController(new (std::nothrow) CCTRLLog("Low Frequency", "LoFreq.", "Hz", 75.0f, 750.0f, 100, this, 0, "%f", -2));
    AddController(new (std::nothrow) CCTRLLog("High Frequency", "HiFreq.", "Hz", 800.0f, 8000.0f, 100, this, 0, "%f", -2));
    AddController(new (std::nothrow) CCTRLFloat("Formant Shift", "Shift", "", -2.0f, 0.0f, 2.0f, 50, 100, this, 0, "%f", 0));
    AddController(new (std::nothrow) CCTRLLog("Resonance", "Res", "", 0.5f, 16.0f, 100, this, 0, "%f", -2));
    AddController(TwoEntryMenu("Slope", "Slope", " 1 ", 0.0f, " 2 ", 1.0f, this));
    AddController(Rate("LFO1 Rate", "Lfo1Rt", 200.0f, this));
    AddController(WaveformMenu("Lfo1Wv", this));
    AddController(new (std::nothrow) CCTRLPoly("LFO -> Formant", "LfoFmt", "", 0.0f, 1.0f, 2, 100, this, 0, "%f", 3, 0.0f));
    for (int i = 0; i < kBands; ++i) AddController(Level(names.longB[i], names.shortB[i], this));
    AddController(new (std::nothrow) CCTRLLinear("BoostB", "BoostB", "dB", -20.0f, 20.0f, 120, this, 0, "%f", 0));
    AddController(new (std::nothrow) CCTRLLinear("Level A<>B", "A<>B", "%", 0.0f, 100.0f, 100, this, 0, "%f", 0));
    AddController(new (std::nothrow) CCTRLMenuOnOff("Distortion", "Dist", this, 0));
    AddController(TwoEntryMenu("LowBand Mode", "LB Mode", "LP", 1.0f, "BP", 0.0f, this));
    AddController(TwoEntryMenu("HiBand Mode", "HB Mde", "HP", 1.0f, "BP", 0.0f, this));
    AddController(Rate("LFO2 Rate", "Lfo2Rt", 100.0f, this));
    AddController(WaveformMenu("Lfo2Wv", this));
    AddController(new (std::nothrow) CCTRLLinear("LFO -> Xfade", "LfoXfd", "", 0.0f, 1.0f, 100, this, 0, "%f", 0));
    AddController(new (std::nothrow) CCTRLLinear("Output Level", "OutLvl", "dB", -60.0f, 60.0f, 120, this, 0, "%f", 0));
}

void CZellFilterbankShell::EnterRoles() {
    for (long index = 1; index < P::kParameterEnd; ++index) SetRole(RoleOf(index), GetController(index));
}

long CZellFilterbankShell::ProcessBuffers(TBufferList& list) {
    return processor_ ? processor_->ProcessBlock(list) : 0;
}

void CZellFilterbankShell::ResetDSP() {
    if (processor_) processor_->Reset();
    lastChanged_ = kNoParameter;
}

CDataExchange* CZellFilterbankShell::GetDSPObject() {
    return processor_ ? static_cast<CDataExchange*>(processor_.get()) : CPlugInShell::GetDSPObject();
}

float CZellFilterbankShell::GetPerformance() {
    static constexpr float kPairCost[] = {5, 7, 9, 11};
    static constexpr float kSumCost[] = {3, 4, 5, 5};
    long row = (static_cast<long>(Value(P::kBandCount)) - 5) >> 2;
    row = row < 0 ? 0 : (row > 3 ? 3 : row);
    return Value(P::kStereoMode) != 0.0f ? kPairCost[row] : kSumCost[row];
}

void CZellFilterbankShell::AllParametersChanged(long reason) {
    CZellShellBasis::AllParametersChanged(reason);
    // The bands ring on after the input stops; that is a tail, never a
    // delay of the signal.
    if (processor_) SetTailLength(processor_->GetLatency());
}

void CZellFilterbankShell::RespreadBands(float bands) {
    if (lastChanged_ != P::kBandCount) {
        // A new run of band-count changes: every step of the run stretches
        // this snapshot, not the previous step's result.
        for (long i = 0; i < kBands; ++i) {
            savedLevelsA_[i] = Value(P::kLevelA1 + i);
            savedLevelsB_[i] = Value(P::kLevelB1 + i);
        }
        previousBandCount_ = currentBandCount_;
    }
    const long n = static_cast<long>(bands);
    const float step = bands > 1.0f ? (previousBandCount_ - 1.0f) / (bands - 1.0f) : 0.0f;
    // The re-spread levels follow from the band count the host already
    // knows about: not reported as changes of their own.
    const uint32_t flags = GetStateFlags();
    SetStateFlags(flags | kStateQuiet);
    for (const auto& [saved, first] : {std::pair{savedLevelsA_, long(P::kLevelA1)}, std::pair{savedLevelsB_, long(P::kLevelB1)}}) {
        interpolator_->SetValues(saved);
        for (long j = 0; j < n && j < kBands; ++j) {
            CCTRLController* level = GetController(first + j);
            if (level) level->SetValue(interpolator_->Interpolate(static_cast<float>(j) * step), kReasonUser, nullptr);
        }
    }
    SetStateFlags((GetStateFlags() & ~kStateQuiet) | (flags & kStateQuiet));
}

void CZellFilterbankShell::ParameterChanged(long index) {
    if (!processor_) return;
    CCTRLController* controller = GetController(index);
    if (!controller) return;
    if (index == P::kBandCount) {
        RespreadBands(controller->GetValue());
    } else if (lastChanged_ == P::kBandCount) {
        currentBandCount_ = Value(P::kBandCount);
    }
    processor_->SetParameter(index, controller->GetValue());
    if (index == P::kBandCount || index == P::kStereoMode) PerformanceChanged(kPerformanceAfterLayout);
    lastChanged_ = index;
}

bool CZellFilterbankShell::SetSetting(const void* data, long size, long flags) {
    MarkEditorLayoutStale();
    return CZellShellBasis::SetSetting(data, size, flags);
}
