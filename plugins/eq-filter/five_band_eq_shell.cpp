#include "plugins/eq-filter/five_band_eq_shell.h"

#include <algorithm>
#include <cmath>

#include "dsp/denormal_guard.h"
#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"
#include "plugins/eq-filter/eq_controllers.h"
#include "plugins/eq-filter/five_band_eq_response.h"

using namespace eqcontrols;

namespace {
constexpr unsigned long kPerformanceAfterChange = 8;
constexpr float kCostPerBand = 0.4f;
constexpr float kCutGlideMs = 10.0f;

CCTRLController* Order(const char* name, const char* shortName, CPlugInShell* shell) {
    auto* controller = new CCTRLLinear(name, shortName, "", 1.0f, 10.0f, 9, shell, 0, "%f", 0);
    controller->AddStateFlags(kShapeHints);
    return controller;
}
}  // namespace

CFiveBandEQShell::CFiveBandEQShell() : CEditorShellBasis("Brondel", "Brond", nullptr, 0) {
    SetPlugInInfo(kPlugInId, 1, "EQ");
}

CFiveBandEQShell::~CFiveBandEQShell() = default;

CPlugInShell* CFiveBandEQShell::Create(int32_t) { return new CFiveBandEQShell; }

TConfigurationTable CFiveBandEQShell::GetConfigurations() { return kConfigurationSetA; }

long CFiveBandEQShell::InitPlugIn() {
    SetEditorSize(kEditorWidth, kEditorHeight, kControlIds);
    const float rate = GetEngineSampleRate();
    const long in = GetInputChannels(0), out = GetOutputChannels(0);
    band1Shelf_ = std::make_unique<CEQLowShelf1>(rate, in, out);
    band1Cut_ = std::make_unique<CEQHighPassCascade>(rate, in, out);
    band2Peak_ = std::make_unique<CEQPeakFilter>(rate, in, out);
    band2Shelf_ = std::make_unique<CEQLowShelf2>(rate, in, out);
    band3Peak_ = std::make_unique<CEQPeakFilter>(rate, in, out);
    band4Peak_ = std::make_unique<CEQPeakFilter>(rate, in, out);
    band4Shelf_ = std::make_unique<CEQHighShelf2>(rate, in, out);
    band5Shelf_ = std::make_unique<CEQHighShelf1>(rate, in, out);
    band5Cut_ = std::make_unique<CEQLowPassCascade>(rate, in, out);
    output_ = std::make_unique<CEQGainStage>(rate, in, out);
    response_ = std::make_unique<CFiveBandEQResponse>(rate);

    AddController(new CCTRLMenuOnOff("Band 1", "Band 1", this, 0));
    AddController(Menu("Mode 1", "Mode 1", "Shelf", "Cut", this));
    AddController(Frequency("Frequency 1", "Freq 1", 20.0f, 20000.0f, 119, this));
    AddController(Order("Order 1", "Order 1", this));
    AddController(Gain("Gain 1", "Gain 1", -18.0f, 18.0f, 72, this));
    AddController(new CCTRLMenuOnOff("Band 2", "Band 2", this, 0));
    AddController(Menu("Mode 2", "Mode 2", "Par", "Shelf", this));
    AddController(Frequency("Frequency 2", "Freq 2", 20.0f, 20000.0f, 119, this));
    AddController(QFactor("Q-Factor 2", "Q 2", 0.1f, 10.0f, 30, this));
    AddController(Gain("Gain 2", "Gain 2", -18.0f, 18.0f, 72, this));
    AddController(new CCTRLMenuOnOff("Band 3", "Band 3", this, 0));
    AddController(Frequency("Frequency 3", "Freq 3", 20.0f, 20000.0f, 119, this));
    AddController(QFactor("Q-Factor 3", "Q 3", 0.1f, 10.0f, 30, this));
    AddController(Gain("Gain 3", "Gain 3", -18.0f, 18.0f, 72, this));
    AddController(new CCTRLMenuOnOff("Band 4", "Band 4", this, 0));
    AddController(Menu("Mode 4", "Mode 4", "Par", "Shelf", this));
    AddController(Frequency("Frequency 4", "Freq 4", 20.0f, 20000.0f, 119, this));
    AddController(QFactor("Q-Factor 4", "Q 4", 0.1f, 10.0f, 30, this));
    AddController(Gain("Gain 4", "Gain 4", -18.0f, 18.0f, 72, this));
    AddController(new CCTRLMenuOnOff("Band 5", "Band 5", this, 0));
    AddController(Menu("Mode 5", "Mode 5", "Shelf", "Cut", this));
    AddController(Frequency("Frequency 5", "Freq 5", 20.0f, 20000.0f, 119, this));
    AddController(Order("Order 5", "Order 5", this));
    AddController(Gain("Gain 5", "Gain 5", -18.0f, 18.0f, 72, this));
    auto* level = new CCTRLLinear("Masterlevel", "Level", "dB", -20.0f, 20.0f, 80, this, 0, "%f", 0);
    level->AddStateFlags(kGainHints);
    AddController(level);
    IndexControllers();
    SetDefaults({0.0,
                 1.0, 0.0, 20.0, 3.0, 0.0,
                 1.0, 0.0, 200.0, 0.7, 0.0,
                 1.0, 1000.0, 0.7, 0.0,
                 1.0, 0.0, 4000.0, 0.7, 0.0,
                 1.0, 0.0, 10000.0, 3.0, 0.0,
                 0.0});
    ResetParameters(0);
    AllParametersChanged(0);
    return 0;
}

long CFiveBandEQShell::ProcessBuffers(TBufferList& list) {
    if (!output_) return 0;
    CDenormalGuard guard;
    band3Peak_->ProcessBlock(list);
    // Every later stage works in place on the output. A band that is
    // switched off still runs: at 0 dB it copies, a cut is bypassed.
    UseOutputsAsInputs(list);
    if (plan_.cut1) band1Cut_->ProcessBlock(list);
    else band1Shelf_->ProcessBlock(list);
    if (plan_.shelf2) band2Shelf_->ProcessBlock(list);
    else band2Peak_->ProcessBlock(list);
    if (plan_.shelf4) band4Shelf_->ProcessBlock(list);
    else band4Peak_->ProcessBlock(list);
    if (plan_.cut5) band5Cut_->ProcessBlock(list);
    else band5Shelf_->ProcessBlock(list);
    output_->ProcessBlock(list);
    return list.frameCount;
}

void CFiveBandEQShell::ResetDSP() {
    if (!output_) return;
    band1Shelf_->Reset();
    band1Cut_->Reset();
    band2Peak_->Reset();
    band2Shelf_->Reset();
    band3Peak_->Reset();
    band4Peak_->Reset();
    band4Shelf_->Reset();
    band5Shelf_->Reset();
    band5Cut_->Reset();
    output_->Reset();
}

CDataExchange* CFiveBandEQShell::GetDSPObject() {
    return output_ ? static_cast<CDataExchange*>(output_.get()) : CPlugInShell::GetDSPObject();
}

CFiveBandEQShell::TBandPlan CFiveBandEQShell::PlanBands(const float* v) {
    TBandPlan plan{};
    plan.cut1 = v[kMode1] != 0.0f;
    plan.shelf2 = v[kMode2] != 0.0f;
    plan.shelf4 = v[kMode4] != 0.0f;
    plan.cut5 = v[kMode5] != 0.0f;
    const bool on1 = v[kBand1] != 0.0f, on2 = v[kBand2] != 0.0f, on3 = v[kBand3] != 0.0f;
    const bool on4 = v[kBand4] != 0.0f, on5 = v[kBand5] != 0.0f;
    plan.active2 = on2 && v[kGain2] != 0.0f;
    plan.active4 = on4 && v[kGain4] != 0.0f;
    // A cut filters whatever its gain says.
    plan.active1 = on1 && (plan.cut1 || v[kGain1] != 0.0f);
    plan.active5 = on5 && (plan.cut5 || v[kGain5] != 0.0f);
    plan.gain[0] = on1 ? v[kGain1] : 0.0f;
    plan.gain[1] = on2 ? v[kGain2] : 0.0f;
    plan.gain[2] = on3 ? v[kGain3] : 0.0f;
    plan.gain[3] = on4 ? v[kGain4] : 0.0f;
    plan.gain[4] = on5 ? v[kGain5] : 0.0f;
    return plan;
}

void CFiveBandEQShell::AllParametersChanged(long reason) {
    if (!output_ || busy_) return;
    busy_ = true;
    CPlugInShell::AllParametersChanged(reason);
    std::array<float, kParameterCount> v{};
    for (long i = kBand1; i < kParameterCount; ++i) v[i] = Value(i);
    const TBandPlan plan = PlanBands(v.data());
    plan_ = plan;
    band1Cut_->SetBypass(!plan.active1);
    band5Cut_->SetBypass(!plan.active5);

    band1Shelf_->SetParameters(v[kFrequency1], plan.gain[0], 1);
    band1Cut_->SetParameters(v[kFrequency1], v[kOrder1], kCutGlideMs);
    band2Peak_->SetParameters(v[kFrequency2], plan.gain[1], v[kQ2], true);
    band2Shelf_->SetParameters(v[kFrequency2], plan.gain[1], v[kQ2], 1);
    band3Peak_->SetParameters(v[kFrequency3], plan.gain[2], v[kQ3], true);
    band4Peak_->SetParameters(v[kFrequency4], plan.gain[3], v[kQ4], true);
    band4Shelf_->SetParameters(v[kFrequency4], plan.gain[3], v[kQ4], 1);
    band5Shelf_->SetParameters(v[kFrequency5], plan.gain[4], 1);
    band5Cut_->SetParameters(v[kFrequency5], v[kOrder5], kCutGlideMs);
    output_->SetParameters(v[kMasterLevel], 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);

    // Nine ring-outs in series; never reported as latency.
    SetTailLength(band1Shelf_->GetTailLength() + band1Cut_->GetTailLength() + band2Peak_->GetTailLength() +
                  band2Shelf_->GetTailLength() + band3Peak_->GetTailLength() + band4Peak_->GetTailLength() +
                  band4Shelf_->GetTailLength() + band5Shelf_->GetTailLength() + band5Cut_->GetTailLength());
    busy_ = false;
}

void CFiveBandEQShell::RefreshCurve() {
    if (!response_) return;
    std::array<float, kParameterCount> v{};
    for (long i = kBand1; i < kParameterCount; ++i) v[i] = Value(i);
    response_->Compute(v.data());
}

const float* CFiveBandEQShell::GetCurveDb() const { return response_->Db(); }

const int32_t* CFiveBandEQShell::GetCurveOffsets() const { return response_->Offsets(); }

void CFiveBandEQShell::ParameterChanged(long index) {
    curvePending_.store(true, std::memory_order_relaxed);
    switch (index) {
    case kBand1: case kGain1: case kBand2: case kGain2: case kBand3:
    case kGain3: case kBand4: case kGain4: case kBand5: case kGain5:
        PerformanceChanged(kPerformanceAfterChange);
        break;
    default:
        break;
    }
}

float CFiveBandEQShell::GetPerformance() {
    const long switches[] = {kBand1, kBand2, kBand3, kBand4, kBand5};
    const long gains[] = {kGain1, kGain2, kGain3, kGain4, kGain5};
    int active = 0;
    for (int b = 0; b < 5; ++b)
        if (Value(switches[b]) != 0.0f && Value(gains[b]) != 0.0f) ++active;
    return kCostPerBand * static_cast<float>(active);
}
