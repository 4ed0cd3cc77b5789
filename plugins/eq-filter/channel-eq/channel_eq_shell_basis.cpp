#include "plugins/eq-filter/channel-eq/channel_eq_shell_basis.h"

#include <algorithm>
#include <cmath>

#include "dsp/analyzer_dsp.h"
#include "dsp/biquad_chain.h"
#include "dsp/biquad_processor.h"
#include "dsp/parameter_guards.h"
#include "dsp/spectrum_analyzer.h"
#include "plugin-framework/controller.h"
#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"
#include "plugins/eq-filter/channel-eq/channel_eq_dependencies.h"
#include "plugins/eq-filter/channel-eq/linear_phase_eq_dsp.h"
#include "toolkit/foundation/exceptions.h"

namespace {

using Shell = CChannelEQShellBasis;

constexpr const char* kPeakOnNames[] = {"Peak 1 On/Off", "Peak 2 On/Off", "Peak 3 On/Off", "Peak 4 On/Off"};
constexpr const char* kPeakOnShort[] = {"Peak1 Cut", "Peak2 Cut", "Peak3 Cut", "Peak4 Cut"};
constexpr const char* kPeakFreqNames[] = {"Peak 1 Frequency", "Peak 2 Frequency", "Peak 3 Frequency", "Peak 4 Frequency"};
constexpr const char* kPeakFreqShort[] = {"Peak 1 Freq", "Peak 2 Freq", "Peak 3 Freq", "Peak 4 Freq"};
constexpr const char* kPeakGainNames[] = {"Peak 1 Gain", "Peak 2 Gain", "Peak 3 Gain", "Peak 4 Gain"};
constexpr const char* kPeakQNames[] = {"Peak 1 Q-Factor", "Peak 2 Q-Factor", "Peak 3 Q-Factor", "Peak 4 Q-Factor"};
constexpr const char* kPeakQShort[] = {"Peak 1 Q", "Peak 2 Q", "Peak 3 Q", "Peak 4 Q"};
constexpr const char* kPeakRealQNames[] = {"Peak 1 Real Q", "Peak 2 Real Q", "Peak 3 Real Q", "Peak 4 Real Q"};
constexpr const char* kQCircleNames[] = {"Q Circle RelY 0", "Q Circle RelY 1", "Q Circle RelY 2", "Q Circle RelY 3",
                                         "Q Circle RelY 4", "Q Circle RelY 5", "Q Circle RelY 6", "Q Circle RelY 7"};
constexpr float kPeakDefaultFrequencies[] = {200.0f, 500.0f, 1200.0f, 3500.0f};

constexpr const char* kSlopeTexts[] = {"6dB/Oct", "12dB/Oct", "18dB/Oct", "24dB/Oct", "36dB/Oct", "48dB/Oct"};
constexpr float kSlopeOrders[] = {1, 2, 3, 4, 6, 8};
constexpr const char* kStrengthTexts[] = {"light", "medium", "strong", "asym light", "asym medium", "asym strong"};
constexpr float kStrengths[] = {0.5f, 1.0f, 2.0f, -0.5f, -1.0f, -2.0f};

// Sections a cut of this order needs; 0 for an order the chain has no family for.
long CutSections(long order) {
    switch (order) {
        case 1: case 2: return 1;
        case 3: case 4: return 2;
        case 6: return 3;
        case 8: return 4;
        default: return 0;
    }
}

template <typename T>
T* Flagged(T* controller, uint32_t flags) {
    controller->AddStateFlags(flags);
    return controller;
}

CCTRLMenu* SlopeMenu(const char* name, const char* shortName, CPlugInShell* shell) {
    auto* menu = new CCTRLMenu(name, shortName, "", 6, shell, 0, false);
    for (long i = 0; i < 6; ++i) menu->SetEntry(i, kSlopeTexts[i], kSlopeOrders[i]);
    return menu;
}

CCTRLLog* FrequencyController(const char* name, const char* shortName, CPlugInShell* shell) {
    return new CCTRLLog(name, shortName, "Hz", 20.0f, 20000.0f, 479, shell, 0, "r#3.2f", 2);
}

}  // namespace

// on, frequency, gain or slope, Q; first section, section count; section type.
const Shell::TBandInfo Shell::kBands[kBandCount] = {
    {kLowCutOn, kLowCutFrequency, kLowCutSlope, kLowCutQ, 0, 4, CBiquadChain::kPrototypeHighPass},
    {kLowShelfOn, kLowShelfFrequency, kLowShelfGain, kLowShelfQ, 4, 1, CBiquadChain::kLowShelf},
    {kPeak1On, kPeak1Frequency, kPeak1Gain, kPeak1Q, 5, 1, CBiquadChain::kPeak},
    {kPeak2On, kPeak2Frequency, kPeak2Gain, kPeak2Q, 6, 1, CBiquadChain::kPeak},
    {kPeak3On, kPeak3Frequency, kPeak3Gain, kPeak3Q, 7, 1, CBiquadChain::kPeak},
    {kPeak4On, kPeak4Frequency, kPeak4Gain, kPeak4Q, 8, 1, CBiquadChain::kPeak},
    {kHighShelfOn, kHighShelfFrequency, kHighShelfGain, kHighShelfQ, 9, 1, CBiquadChain::kHighShelf},
    {kHighCutOn, kHighCutFrequency, kHighCutSlope, kHighCutQ, 10, 4, CBiquadChain::kPrototypeLowPass},
};

CChannelEQShellBasis::CChannelEQShellBasis(const char* longName, const char* shortName)
    : CEditorShellBasis(longName, shortName, nullptr, 0) {}

CChannelEQShellBasis::~CChannelEQShellBasis() {
    // The dependencies watch controllers: they go first.
    ClearDependencies();
}

CCTRLController* CChannelEQShellBasis::GetController(long index) {
    if (static_cast<unsigned long>(index) >= static_cast<unsigned long>(kControllerCount)) return nullptr;
    return controllers_[index].get();
}

TConfigurationTable CChannelEQShellBasis::GetConfigurations() { return kConfigurationSetA; }

CBiquadChain& CChannelEQShellBasis::GetDesignChain() { return designer_->GetChain(); }

CDataExchange* CChannelEQShellBasis::GetDSPObject() {
    return analyzer_ ? static_cast<CDataExchange*>(analyzer_.get()) : CPlugInShell::GetDSPObject();
}

long CChannelEQShellBasis::GetDelaySamples() { return linearPhaseDsp_ ? linearPhaseDsp_->GetLatency() : 0; }

void CChannelEQShellBasis::Put(long index, CCTRLController* controller) {
    controllers_[index].reset(GCheckAlloc(controller));
    controllers_[index]->SetIndex(index);
}

void CChannelEQShellBasis::MakeControllers() {
    const long gainSteps = linearPhase_ ? 480 : 96;
    auto gain = [&](const char* name) {
        return Flagged(new CCTRLLinear(name, name, "dB", -24.0f, 24.0f, gainSteps, this, 1, "%.1f", 0), 0xc00);
    };
    auto q = [&](const char* name, const char* shortName, float max, long steps, uint32_t plus) {
        return Flagged(new CCTRLLog(name, shortName, "", 0.1f, max, steps, this, 0, "#3.2f", 2), plus);
    };
    if (bandPresent_[kLowCut]) {
        Put(kLowCutOn, new CCTRLMenuOnOff("Sobrel On/Off", "Sobrel", this, 0));
        Put(kLowCutFrequency, FrequencyController("Sobrel Frequency", "Sobrel Freq", this));
        Put(kLowCutSlope, SlopeMenu("Sobrel Slope", "Sobrel Slope", this));
        Put(kLowCutQ, q("Sobrel Q-Factor", "Sobrel Q", 100.0f, 127, 0x400));
    }
    if (bandPresent_[kLowShelf]) {
        Put(kLowShelfOn, new CCTRLMenuOnOff("Low Shelf On/Off", "Low Shelf", this, 0));
        Put(kLowShelfFrequency, FrequencyController("Low Shelf Frequency", "Low Shelf Freq", this));
        Put(kLowShelfGain, gain("Low Shelf Gain"));
        Put(kLowShelfQ, q("Low Shelf Q-Factor", "Low Shelf Q", 2.0f, 52, 0x400));
    }
    for (int p = 0; p < 4; ++p) {
        if (!bandPresent_[kPeak1 + p]) continue;
        const long base = kPeak1On + 4 * p;
        Put(base, new CCTRLMenuOnOff(kPeakOnNames[p], kPeakOnShort[p], this, 0));
        Put(base + 1, FrequencyController(kPeakFreqNames[p], kPeakFreqShort[p], this));
        Put(base + 2, gain(kPeakGainNames[p]));
        Put(base + 3, q(kPeakQNames[p], kPeakQShort[p], 100.0f, 127, 0xc00));
        Put(kPeak1RealQ + p, q(kPeakRealQNames[p], kPeakRealQNames[p], 100.0f, 127, 0xe10));
    }
    if (bandPresent_[kHighShelf]) {
        Put(kHighShelfOn, new CCTRLMenuOnOff("High Shelf On/Off", "High Shelf", this, 0));
        Put(kHighShelfFrequency, FrequencyController("High Shelf Frequency", "High Shelf Freq", this));
        Put(kHighShelfGain, gain("High Shelf Gain"));
        Put(kHighShelfQ, q("High Shelf Q-Factor", "High Shelf Q", 2.0f, 52, 0x400));
    }
    if (bandPresent_[kHighCut]) {
        Put(kHighCutOn, new CCTRLMenuOnOff("Tipsel On/Off", "Tipsel", this, 0));
        Put(kHighCutFrequency, FrequencyController("Tipsel Frequency", "Tipsel Freq", this));
        Put(kHighCutSlope, SlopeMenu("Tipsel Slope", "Tipsel Slope", this));
        Put(kHighCutQ, q("Tipsel Q-Factor", "Tipsel Q", 100.0f, 127, 0x400));
    }
    Put(kMasterGain, gain("Master  Gain"));
    Put(kDbWarp, Flagged(new CCTRLLinear("dB Warp", "dB Warp", "", 0.0f, 2.0f, 40, this, 1, "%f", 0), 0x400));
    if (analyzerPresent_) {
        Put(kAnalyzerOn, new CCTRLMenuOnOff("Analyzer On/Off", "Analyzer", this, 0));
        auto* position = new CCTRLMenu("Analyzer Position", "Analyzer Pos", "", 2, this, 0, false);
        position->SetEntry(0, "pre EQ", "pre EQ", 1.0f);
        position->SetEntry(1, "post EQ", "post EQ", 2.0f);
        Put(kAnalyzerPosition, position);
        auto* resolution = new CCTRLMenu("Analyzer Resolution", "Analyzer Resolution", "", 3, this, 4, false);
        resolution->SetEntry(0, "Resolution low (1024 points)", "low", 10.0f);
        resolution->SetEntry(1, "Resolution medium (2048 points)", "medium", 11.1f);
        resolution->SetEntry(2, "Resolution high (4096 points)", "high", 12.2f);
        Put(kAnalyzerResolution, resolution);
        auto* mode = new CCTRLMenu("Analyzer Mode", "AnlMode", "", 2, this, 0x40, false);
        mode->SetEntry(0, "Peak", 0.0f);
        mode->SetEntry(1, "RMS", 1.0f);
        Put(kAnalyzerMode, mode);
        Put(kAnalyzerDecay, Flagged(new CCTRLFloat("Analyzer Decay", "AnlDcy", "dB/s", 0.0f, 10.0f, 30.0f, 10, 20,
                                                   this, 1, "%f", 0),
                                    0x40));
        Put(kAnalyzerTop, new CCTRLLinear("Analyzer Top", "Analyzer Top", "dB", 20.0f, -40.0f, 12, this, 1, "%f", 0));
    }
    Put(kGainQCoupling, Flagged(new CCTRLMenuOnOff("Gain-Q coupling", "Gain-Q", this, 0), 0x10));
    auto* strength = new CCTRLMenu("Gain-Q Couple Strength", "GainQ Strength", "", 6, this, 0x54, false);
    for (long i = 0; i < 6; ++i) strength->SetEntry(i, kStrengthTexts[i], kStrengths[i]);
    if (variant_ == kFourBand) strength->AddStateFlags(0x200);
    Put(kGainQStrength, strength);
    if (variant_ == kFourBand) {
        Put(kShowDetails, new CCTRLMenuOnOff("Show Details", "Details", this, 0));
        // A setting import that leaves mask bit 0 out keeps the user's choice.
        controllers_[kShowDetails]->SetSetMask(1);
    }
    Put(kBandSelect,
        Flagged(new CCTRLLinear("Band Select", "Band", "", -1.0f, 8.0f, 9, this, 1, "%f", 0), 0x40210));
}

void CChannelEQShellBasis::ApplyFourBandDefaults() {
    const std::pair<long, float> defaults[] = {
        {kLowShelfOn, 1}, {kLowShelfFrequency, 80}, {kLowShelfGain, 0}, {kLowShelfQ, 1.1f},
        {kPeak2On, 1}, {kPeak2Frequency, 250}, {kPeak2Gain, 0}, {kPeak2Q, 1.6f},
        {kPeak3On, 1}, {kPeak3Frequency, 2000}, {kPeak3Gain, 0}, {kPeak3Q, 0.88f},
        {kHighShelfOn, 1}, {kHighShelfFrequency, 12000}, {kHighShelfGain, 0}, {kHighShelfQ, 1.1f},
        {kMasterGain, 0}, {kAnalyzerOn, 0}, {kAnalyzerResolution, 10.0f}, {kAnalyzerTop, 0}, {kDbWarp, 0},
        {kAnalyzerPosition, 1}, {kBandSelect, -1}, {kGainQCoupling, 1},
    };
    for (const auto& [index, value] : defaults)
        if (CCTRLController* controller = GetController(index)) controller->SetDefault(value, nullptr);
}

void CChannelEQShellBasis::ApplyFourBandRestriction() {
    // Parameter numbers count from 0 here: controller index minus one.
    static constexpr int32_t kVisible[] = {5, 6, 13, 14, 17, 18, 25, 26, 33};
    static constexpr TParameterRestriction::FixedValue kFixed[] = {
        {4, 1.0f}, {7, 1.1f}, {12, 1.0f}, {15, 1.6f}, {16, 1.0f}, {19, 0.88f}, {24, 1.0f}, {27, 1.1f},
        {32, 0.0f}, {34, 11.1f}, {35, 0.0f}, {36, 0.0f}, {38, 2.0f}, {39, 0.0f}, {40, 10.0f}, {41, 1.0f},
        {42, 1.0f},
    };
    RestrictParameters(kVisible, kFixed);
}

long CChannelEQShellBasis::InitPlugIn() {
    const long inputs = GetInputChannels(0), outputs = GetOutputChannels(0);
    if (outputs < 1 || outputs > kMaxChannels || inputs < 1 || inputs > kMaxChannels) return -1002;
    const float rate = GetEngineSampleRate();
    SetEditorSize(variant_ == kFourBand ? 348 : 535, variant_ == kFourBand ? 249 : 302, 49);

    BuildFilters(inputs, outputs, rate);
    PrepareResponseTables();
    PrepareSections();
    handOver_ = std::make_unique<TLatestValue<TEqChainSettings>>(wanted_);
    MakeControllersWithDefaults();
    AddCouplings();
    RestoreDefaultValues();
    if (analyzer_) analyzer_->Analyzer().SetBandFrequencies(GetDisplayFrequencies());
    if (variant_ == kFourBand) ApplyFourBandRestriction();
    EnableGainStage();
    // Nothing plays yet: the first filter is taken at once, without a fade.
    if (linearPhaseDsp_) {
        PublishResponse();
        linearPhaseDsp_->Reset();
    }
    return 0;
}

// The filter chains, the analyser and the linear-phase filter for the
// configuration; the chain runs at twice a low rate for linear phase.
void CChannelEQShellBasis::BuildFilters(long inputs, long outputs, float rate) {
    inputChannels_ = inputs;
    outputChannels_ = outputs;
    guardedInput_.assign(static_cast<size_t>(inputs * kMaxBlock), 0.0f);
    chainRate_ = linearPhase_ && rate < 50000.0f ? 2.0f * rate : rate;
    processor_ = std::make_unique<CBiquadProcessor>(chainRate_, outputs, kMaxBlock, kSections);
    designer_ = std::make_unique<CBiquadProcessor>(chainRate_, 1, kMaxBlock, kSections);
    if (analyzerPresent_) {
        analyzer_ = std::make_unique<CAnalyzerDSP>(rate, inputs, kMaxBlock, GetDisplayPointCount());
    }
    if (linearPhase_) {
        designOrder_ = static_cast<long>(std::log(rate / 40000.0f) / std::log(2.0f)) + 12;
        linearPhaseDsp_ = std::make_unique<CLinearPhaseEQDSP>(rate, outputs, kMaxBlock, 10, designOrder_);
        SetTailLength((1L << designOrder_) + 1024);
        SetLatency(linearPhaseDsp_->GetLatency());
    } else {
        SetTailLength(0);
    }
}

// The display frequencies' response table and the unity curve.
void CChannelEQShellBasis::PrepareResponseTables() {
    const long points = GetDisplayPointCount();
    unity_.assign(static_cast<size_t>(points + 5), 1.0f);
    magnitudes_.assign(static_cast<size_t>(points + 5), 1.0f);
    responseTable_.assign(static_cast<size_t>(4 * points), 0.0);
    designer_->GetChain().PrepareResponseTable(points, GetDisplayFrequencies(), responseTable_.data());
}

// Every band's sections, off, of the band's type, in both chains.
void CChannelEQShellBasis::PrepareSections() {
    for (int b = 0; b < kBandCount; ++b) {
        for (long s = 0; s < kBands[b].sectionCount; ++s) {
            const long section = kBands[b].firstSection + s;
            for (CBiquadProcessor* p : {processor_.get(), designer_.get()}) {
                p->GetChain().SetEnabled(true);
                p->GetChain().SetBandActive(-1, section, false, false);
                p->GetChain().SetType(-1, section, kBands[b].type, true);
            }
        }
    }
}

// The controllers with their defaults, and the full editor's Q circles.
void CChannelEQShellBasis::MakeControllersWithDefaults() {
    MakeControllers();
    const double defaults[] = {0,
        0, 30, 4, 0.707,            // low cut
        1, 80, 0, 0.707,            // low shelf
        1, 200, 0, 0.707, 1, 500, 0, 0.707, 1, 1200, 0, 0.707, 1, 3500, 0, 0.707,
        1, 10000, 0, 0.707,         // high shelf
        0, 17000, 2, 0.707,         // high cut
        0, 0, 10.0, 0, 0, -1, 2, 0, 10, 0, 1, 0, 0,
        0, 0, 0, 0,                 // real Q follows the dependencies
        0, 0, 0, 0, 0, 0, 0, 0};
    static_assert(std::size(defaults) == kControllerCount);
    SetDefaults(kControllerCount, defaults);
    for (int p = 0; p < 4; ++p)
        if (CCTRLController* c = GetController(kPeak1Frequency + 4 * p)) c->SetDefault(kPeakDefaultFrequencies[p], nullptr);

    if (variant_ != kFourBand) {
        for (long b = 0; b < kBandCount; ++b) {
            Put(kQCircleRelY0 + b, Flagged(new CCTRLLinear(kQCircleNames[b], kQCircleNames[b], "", 0.0f, 1.0f, 200,
                                                           this, 0, "%.2f", 0),
                                           0x210));
        }
    }
    if (variant_ == kFourBand) ApplyFourBandDefaults();
}

// The gain-Q coupling of the peaks and, on the full editor, the Q circles.
void CChannelEQShellBasis::AddCouplings() {
    for (long index : {kGainQStrength, kGainQCoupling}) {
        CCTRLController* c = GetController(index);
        if (c->GetStepCount() > 0) c->SetValue(c->GetDefault(), kReasonUser, nullptr);
        else c->SetStep(0, kReasonUser, nullptr);
    }
    auto* coupling = new CDEPGainQCoupling(this, kGainQCoupling, kGainQStrength);
    AddDependency(coupling);
    for (int p = 0; p < 4; ++p)
        if (bandPresent_[kPeak1 + p]) coupling->AddControlSet(kPeak1Gain + 4 * p, kPeak1Q + 4 * p, kPeak1RealQ + p);
    if (variant_ != kFourBand) {
        for (long b = 0; b < kBandCount; ++b) {
            const TBandInfo& band = kBands[b];
            AddDependency(new CDEPQCircleHeight(this, b, kQCircleRelY0 + b, band.on, band.frequency,
                                                band.gainOrSlope, band.q));
        }
    }
}

// Every saved controller at its default, set as a restore.
void CChannelEQShellBasis::RestoreDefaultValues() {
    for (long i = 1; i < kSavedCount; ++i) {
        CCTRLController* c = GetController(i);
        if (!c) continue;
        if (c->GetStepCount() > 0) c->SetValue(c->GetDefault(), kReasonRestore, nullptr);
        else c->SetStep(0, kReasonRestore, nullptr);
    }
}

// ---- Controller changes (main thread) ----

void CChannelEQShellBasis::UpdateCut(bool lowCut) {
    const int side = lowCut ? 0 : 1;
    const TBandInfo& band = kBands[lowCut ? kLowCut : kHighCut];
    const long used = CutSections(cutOrder_[side]);
    if (cutOn_[side] && used == 0) return;  // an order without a family leaves the chain alone
    for (long s = 0; s < band.sectionCount; ++s) {
        TEqSectionSettings& section = wanted_.sections[band.firstSection + s];
        section.active = cutOn_[side] && s < used;
        if (!section.active) continue;
        section.frequency = cutFrequency_[side];
        if (cutShapeChanged_[side] || section.cutOrder == 0) {
            section.cutQ = cutQ_[side];
            section.cutOrder = static_cast<int32_t>(cutOrder_[side]);
            section.cutSection = static_cast<int32_t>(s + 1);
        }
    }
    cutShapeChanged_[side] = false;
}

bool CChannelEQShellBasis::AnySectionShaping() const {
    for (long s = 0; s < kSections; ++s) {
        const TEqSectionSettings& section = wanted_.sections[s];
        if (section.active && (section.cutOrder > 0 || section.gain != 0.0f)) return true;
    }
    return false;
}

// The chain's whole response at the display frequencies becomes the new
// linear-phase filter, designed here and taken over by the audio thread.
void CChannelEQShellBasis::PublishResponse() {
    const long points = GetDisplayPointCount();
    if (designer_->GetChain().GetResponse(unity_.data(), magnitudes_.data(), responseTable_.data(), points) != 0)
        return;
    linearPhaseDsp_->SetCurve(points, GetDisplayFrequencies(), magnitudes_.data());
}

void CChannelEQShellBasis::ApplyResponse() {
    if (responseDirty_) {
        if (linearPhaseDsp_) PublishResponse();
        else SetTailLength(AnySectionShaping() ? static_cast<long>(0.2f * GetSampleRate()) : 0);
    }
    responseDirty_ = false;
}

void CChannelEQShellBasis::ParameterChanged(long index) {
    CCTRLController* controller = GetController(index);
    if (!controller || inParameterChanged_ || !designer_) return;
    inParameterChanged_ = true;
    const float v = controller->GetValue();
    bool bandChange = index >= kLowCutOn && index <= kHighCutQ;
    if (!ApplyCutParameter(index, v) && !ApplyBandParameter(index, v, bandChange)) ApplyOtherParameter(index, v);
    responseDirty_ = responseDirty_ || bandChange;
    ApplyChainSettings(designer_->GetChain(), wanted_, designApplied_, false);
    handOver_->Publish(wanted_);
    if (!holdResponse_) ApplyResponse();
    SetControlsNeedRefresh();
    EditorParameterChanged(index);
    inParameterChanged_ = false;
}

// A low or high cut's parameter; false for any other.
bool CChannelEQShellBasis::ApplyCutParameter(long index, float v) {
    switch (index) {
        case kLowCutOn: case kHighCutOn:
            cutOn_[index == kLowCutOn ? 0 : 1] = v != 0.0f;
            UpdateCut(index == kLowCutOn);
            PerformanceChanged(8);
            break;
        case kLowCutFrequency: case kHighCutFrequency:
            cutFrequency_[index == kLowCutFrequency ? 0 : 1] = v;
            UpdateCut(index == kLowCutFrequency);
            break;
        case kLowCutSlope: case kHighCutSlope:
            cutOrder_[index == kLowCutSlope ? 0 : 1] = static_cast<long>(v);
            cutShapeChanged_[index == kLowCutSlope ? 0 : 1] = true;
            UpdateCut(index == kLowCutSlope);
            break;
        case kLowCutQ: case kHighCutQ:
            cutQ_[index == kLowCutQ ? 0 : 1] = v;
            cutShapeChanged_[index == kLowCutQ ? 0 : 1] = true;
            UpdateCut(index == kLowCutQ);
            break;
        default: return false;
    }
    return true;
}

// A shelf's or a peak's parameter; false for any other. A peak's Q moves
// the response only through its real Q.
bool CChannelEQShellBasis::ApplyBandParameter(long index, float v, bool& bandChange) {
    auto sectionOf = [](long on) { return kBands[(on - kLowShelfOn) / 4 + kLowShelf].firstSection; };
    switch (index) {
        case kLowShelfOn: case kPeak1On: case kPeak2On: case kPeak3On: case kPeak4On: case kHighShelfOn:
            wanted_.sections[sectionOf(index)].active = v != 0.0f;
            PerformanceChanged(8);
            break;
        case kLowShelfFrequency: case kPeak1Frequency: case kPeak2Frequency: case kPeak3Frequency:
        case kPeak4Frequency: case kHighShelfFrequency:
            wanted_.sections[sectionOf(index - 1)].frequency = v;
            break;
        case kLowShelfGain: case kPeak1Gain: case kPeak2Gain: case kPeak3Gain: case kPeak4Gain: case kHighShelfGain:
            wanted_.sections[sectionOf(index - 2)].gain = v;
            PerformanceChanged(8);
            break;
        case kLowShelfQ: case kHighShelfQ:
            wanted_.sections[sectionOf(index - 3)].resonance = v;
            break;
        case kPeak1RealQ: case kPeak2RealQ: case kPeak3RealQ: case kPeak4RealQ:
            // A peak's Q reaches the chain only through its real Q.
            wanted_.sections[kBands[kPeak1 + (index - kPeak1RealQ)].firstSection].resonance = v;
            bandChange = true;
            break;
        case kPeak1Q: case kPeak2Q: case kPeak3Q: case kPeak4Q:
            bandChange = false;
            break;
        default: return false;
    }
    return true;
}

// The master gain and the analyser's parameters.
void CChannelEQShellBasis::ApplyOtherParameter(long index, float v) {
    switch (index) {
        case kMasterGain:
            masterGainDb_ = v;
            SetGainFactor(0, std::pow(10.0f, v / 20.0f));
            break;
        case kAnalyzerOn:
            analyzerOn_.store(v > 0.0f, std::memory_order_relaxed);
            PerformanceChanged(8);
            break;
        case kAnalyzerResolution:
            if (analyzer_) {
                const long order = static_cast<long>(v);
                wanted_.analyzerOrder = static_cast<int32_t>(order);
                wanted_.analyzerOverlap = 1 << static_cast<int>((v - float(order)) * 10.0f + 0.49f);
                PerformanceChanged(8);
            }
            break;
        case kAnalyzerTop: analyzerTop_ = v; break;
        case kDbWarp: dbWarp_ = v; break;
        case kAnalyzerPosition: analyzerPosition_.store(static_cast<int32_t>(v), std::memory_order_relaxed); break;
        case kAnalyzerMode:
            if (analyzer_ && v >= 0.0f && v <= 2.0f) wanted_.analyzerMode = static_cast<int32_t>(v);
            break;
        case kAnalyzerDecay:
            if (analyzer_) wanted_.analyzerDecay = v;
            break;
        default: break;
    }
}

// ---- Audio thread ----

namespace {

// Far above full scale and far below where a section's sums overflow.
constexpr float kInputLimit = 1.0e6f;

bool AnyOutsideLimit(const float* samples, long frames) {
    bool outside = false;
    // No early exit, so that the loop runs on the vector unit; a NaN fails
    // the comparison.
    for (long i = 0; i < frames; ++i) outside |= !(std::fabs(samples[i]) <= kInputLimit);
    return outside;
}

}  // namespace

long CChannelEQShellBasis::ProcessBuffers(TBufferList& list) {
    if (!processor_) return 0;
    TakeChainSettings();
    bool guard = false;
    for (long c = 0; c < inputChannels_ && !guard; ++c)
        guard = list.inputs && list.inputs[c] && AnyOutsideLimit(list.inputs[c], list.frameCount);
    if (!guard) {
        Equalise(list);
        return list.frameCount;
    }
    // A NaN or an infinity would stay in the sections' state for good: the
    // block is run from copies in which such samples are silence and huge
    // ones are held at the limit. The host's input stays as it was.
    for (long done = 0; done < list.frameCount; done += kMaxBlock) {
        const long chunk = std::min<long>(kMaxBlock, list.frameCount - done);
        float* ins[kMaxChannels] = {};
        float* outs[kMaxChannels] = {};
        for (long c = 0; c < inputChannels_; ++c) {
            if (!list.inputs || !list.inputs[c]) continue;
            ins[c] = guardedInput_.data() + c * kMaxBlock;
            FiniteWithin(list.inputs[c] + done, ins[c], chunk, kInputLimit);
        }
        for (long c = 0; c < outputChannels_; ++c) outs[c] = list.outputs && list.outputs[c] ? list.outputs[c] + done : nullptr;
        TBufferList part{list.blockPosition + static_cast<int32_t>(done), static_cast<int32_t>(chunk), ins, outs};
        Equalise(part);
    }
    return list.frameCount;
}

void CChannelEQShellBasis::TakeChainSettings() {
    if (handOver_->Take(incoming_)) {
        ApplyChainSettings(processor_->GetChain(), incoming_, audioApplied_, audioFresh_);
        // The analyser's resolution and its restart change the state its
        // analysis works on: they are made here, between two analyses.
        if (analyzer_) ApplyAnalyzerSettings(analyzer_->Analyzer(), incoming_, audioApplied_, audioFresh_);
        audioFresh_ = false;
        if (incoming_.resetCount != audioResetCount_) {
            audioResetCount_ = incoming_.resetCount;
            processor_->Reset();
            if (analyzer_) analyzer_->ResetAnalyser();
            if (linearPhaseDsp_) linearPhaseDsp_->Reset();
        }
    }
}

void CChannelEQShellBasis::Equalise(TBufferList& list) {
    const bool analyse = analyzer_ && analyzerOn_.load(std::memory_order_relaxed);
    const int32_t position = analyzerPosition_.load(std::memory_order_relaxed);
    if (analyse && (position == 1 || position == 3 || position == 5)) analyzer_->ProcessBlock(list);
    if (linearPhaseDsp_) linearPhaseDsp_->ProcessBlock(list);
    else processor_->ProcessBlock(list);
    if (analyse && (position == 2 || position == 4 || position == 6)) {
        // The analyser reads the EQ's output; the host's own pointer lists
        // stay as they were.
        TBufferList equalised = list;
        equalised.inputs = list.outputs;
        analyzer_->ProcessBlock(equalised);
    }
}

// Restarting the chain's state is asked of the audio thread, which owns it.
void CChannelEQShellBasis::ResetDSP() {
    if (!handOver_) return;
    if (analyzer_) analyzer_->GetData(CAnalyzerDSP::kSetNewData, 0, 0, false);
    ++wanted_.resetCount;
    handOver_->Publish(wanted_);
}

float CChannelEQShellBasis::GetPerformance() {
    const long resolution = wanted_.analyzerOrder;
    const long in = GetTotalInputChannels(), out = GetTotalOutputChannels();
    if (linearPhase_) return static_cast<float>(2 * out + (resolution - 9));
    const long a = analyzerOn_.load(std::memory_order_relaxed) ? std::max(1L, resolution - 9) : 0;
    bool anyActive = cutOn_[0] || cutOn_[1];
    for (const TEqSectionSettings& s : wanted_.sections) anyActive = anyActive || s.active;
    return static_cast<float>(a * std::max(in, out) + (anyActive ? 1 : 0));
}

// ---- Curves ----

float CChannelEQShellBasis::GetCurveValueAt(long band, float hz) {
    if (!designer_ || band < -1 || band >= kBandCount || !(hz > 0.0f)) return 0.0f;
    CBiquadChain& chain = designer_->GetChain();
    double table[4];
    chain.PrepareResponseTable(1, &hz, table);
    float magnitude = 1.0f;
    if (band == -1) {
        const float one = 1.0f;
        chain.GetResponse(&one, &magnitude, table, 1);
        magnitude *= std::pow(10.0f, masterGainDb_ / 20.0f);
    } else {
        for (long s = 0; s < kBands[band].sectionCount; ++s) {
            const long section = kBands[band].firstSection + s;
            if (!wanted_.sections[section].active) continue;
            chain.GetBandResponse(section, &magnitude, &magnitude, table, 1);
        }
    }
    return 20.0f * std::log10(std::max(magnitude, 1e-12f));
}

float CChannelEQShellBasis::ValueToGraphY(float dB, float top, bool warp) const {
    float y = (dB - (top - 60.0f)) / 60.0f;
    if (warp && dbWarp_ != 0.0f) {
        const float d = 2.0f * (y - 0.5f);
        const float sign = d < 0.0f ? -1.0f : 1.0f;
        y = (sign * (dbWarp_ + 1.0f) * std::fabs(d) / (std::fabs(d) * dbWarp_ + 1.0f) + 1.0f) / 2.0f;
    }
    return y;
}
