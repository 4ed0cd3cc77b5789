#include "plugins/eq-filter/single_band_shells.h"

#include "dsp/denormal_guard.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"
#include "plugins/eq-filter/eq_controllers.h"

using namespace eqcontrols;

const char kSingleBandCategory[] = "EQ:\x7FSingle Band";

namespace {
// Asks the host to read the plug-in's processing cost again.
constexpr unsigned long kPerformanceAfterChange = 8;
}  // namespace

// --- the shared pattern ---

template <typename Filter>
CSingleBandShell<Filter>::CSingleBandShell(const char* longName, const char* shortName, long plugInId)
    : CPlugInShell(longName, shortName, nullptr, 0) {
    SetPlugInInfo(plugInId, 0, kSingleBandCategory);
}

template <typename Filter>
TConfigurationTable CSingleBandShell<Filter>::GetConfigurations() {
    return kConfigurationSetA;
}

template <typename Filter>
long CSingleBandShell<Filter>::InitPlugIn() {
    const float rate = GetEngineSampleRate();
    filter_ = std::make_unique<Filter>(rate, GetInputChannels(0), GetOutputChannels(0));
    AddControllers();
    ResetParameters(0);
    AllParametersChanged(0);
    return 0;
}

template <typename Filter>
float CSingleBandShell<Filter>::Value(long index) {
    CCTRLController* controller = GetController(index);
    return controller ? controller->GetValue() : 0.0f;
}

template <typename Filter>
long CSingleBandShell<Filter>::ProcessBuffers(TBufferList& list) {
    if (!filter_) return 0;
    CDenormalGuard guard;
    return filter_->ProcessBlock(list);
}

template <typename Filter>
void CSingleBandShell<Filter>::ResetDSP() {
    if (filter_) filter_->Reset();
}

template <typename Filter>
CDataExchange* CSingleBandShell<Filter>::GetDSPObject() {
    return filter_ ? static_cast<CDataExchange*>(filter_.get()) : CPlugInShell::GetDSPObject();
}

template <typename Filter>
void CSingleBandShell<Filter>::AllParametersChanged(long reason) {
    if (!filter_) return;
    CPlugInShell::AllParametersChanged(reason);
    ApplyParameters(*filter_);
    // A ring-out, not a processing delay.
    SetTailLength(filter_->GetTailLength());
}

// --- high-pass and low-pass with order and glide ---

template <typename Cascade>
CCascadeShell<Cascade>::CCascadeShell(const char* longName, const char* shortName, long plugInId,
                                      const char* smoothingShort, float defaultFrequency)
    : CSingleBandShell<Cascade>(longName, shortName, plugInId),
      smoothingShort_(smoothingShort),
      defaultFrequency_(defaultFrequency) {}

template <typename Cascade>
void CCascadeShell<Cascade>::AddControllers() {
    this->AddController(Frequency("Frequency", "Freq", 20.0f, 20000.0f, 119, this));
    this->AddController(new CCTRLLinear("Order", "Order", "n", 1.0f, 12.0f, 11, this, 0, "%f", 0));
    this->AddController(new CCTRLLog("Smoothing", smoothingShort_, "ms", 10.0f, 5000.0f, 119, this, 0, "%f", -2));
    this->IndexControllers();
    this->SetDefaults({0.0, defaultFrequency_, 3.0, 20.0});
}

template <typename Cascade>
void CCascadeShell<Cascade>::ApplyParameters(Cascade& filter) {
    filter.SetParameters(this->Value(kFrequency), this->Value(kOrder), this->Value(kSmoothing));
}

template <typename Cascade>
void CCascadeShell<Cascade>::ParameterChanged(long index) {
    if (index == kOrder) this->PerformanceChanged(kPerformanceAfterChange);
}

template <typename Cascade>
float CCascadeShell<Cascade>::GetPerformance() {
    const float perSection = this->GetOutputChannels(0) == 1 ? 0.2f : 0.36f;
    return this->Value(kOrder) * perSection;
}

CHighPassCascadeShell::CHighPassCascadeShell() : CCascadeShell("Ostrel", "Ostrl", kPlugInId, "smooth", 400.0f) {}
CPlugInShell* CHighPassCascadeShell::Create(int32_t) { return new CHighPassCascadeShell; }

CLowPassCascadeShell::CLowPassCascadeShell() : CCascadeShell("Ulmaro", "Ulmar", kPlugInId, "Smooth", 7000.0f) {}
CPlugInShell* CLowPassCascadeShell::Create(int32_t) { return new CLowPassCascadeShell; }

// --- peaking band ---

CPeakBandShell::CPeakBandShell() : CSingleBandShell("Tessivan", "Tessi", kPlugInId) {}
CPlugInShell* CPeakBandShell::Create(int32_t) { return new CPeakBandShell; }

void CPeakBandShell::AddControllers() {
    AddController(Gain("Gain", "Gain", -18.0f, 18.0f, 72, this));
    AddController(Frequency("Frequency", "Freq", 20.0f, 20000.0f, 119, this));
    AddController(QFactor("Q-Factor", "Q", 0.1f, 10.0f, 30, this));
    IndexControllers();
    SetDefaults({0.0, 0.0, 1000.0, 0.7});
}

void CPeakBandShell::ApplyParameters(CEQPeakFilter& filter) {
    filter.SetParameters(Value(kFrequency), Value(kGain), Value(kQ), true);
}

// --- first-order shelves ---

template <typename Shelf>
CShelfBandShell<Shelf>::CShelfBandShell(const char* longName, const char* shortName, long plugInId,
                                        float defaultFrequency)
    : CSingleBandShell<Shelf>(longName, shortName, plugInId), defaultFrequency_(defaultFrequency) {}

template <typename Shelf>
void CShelfBandShell<Shelf>::AddControllers() {
    this->AddController(Gain("Gain", "Gain", -18.0f, 18.0f, 72, this));
    this->AddController(Frequency("Frequency", "Freq", 20.0f, 20000.0f, 119, this));
    this->IndexControllers();
    this->SetDefaults({0.0, 0.0, defaultFrequency_});
}

template <typename Shelf>
void CShelfBandShell<Shelf>::ApplyParameters(Shelf& filter) {
    filter.SetParameters(this->Value(kFrequency), this->Value(kGain), 1);
}

CHighShelf1Shell::CHighShelf1Shell() : CShelfBandShell("Altorin", "Altori", kPlugInId, 10000.0f) {}
CPlugInShell* CHighShelf1Shell::Create(int32_t) { return new CHighShelf1Shell; }

CLowShelf1Shell::CLowShelf1Shell() : CShelfBandShell("Fundrel", "Fundre", kPlugInId, 100.0f) {}
CPlugInShell* CLowShelf1Shell::Create(int32_t) { return new CLowShelf1Shell; }

// --- fixed third-order cuts ---

template <typename Cascade>
CFixedCutShell<Cascade>::CFixedCutShell(const char* name, long plugInId, float defaultFrequency)
    : CSingleBandShell<Cascade>(name, name, plugInId), defaultFrequency_(defaultFrequency) {}

template <typename Cascade>
void CFixedCutShell<Cascade>::AddControllers() {
    this->AddController(Placeholder(this));
    this->AddController(Frequency("Frequency", "Freq", 20.0f, 20000.0f, 119, this));
    this->IndexControllers();
    this->SetDefaults({0.0, 0.0, defaultFrequency_});
}

template <typename Cascade>
void CFixedCutShell<Cascade>::ApplyParameters(Cascade& filter) {
    filter.SetParameters(this->Value(kFrequency), kOrder, kGlideMs);
}

CFixedHighPassShell::CFixedHighPassShell() : CFixedCutShell("Sobrel", kPlugInId, 400.0f) {}
CPlugInShell* CFixedHighPassShell::Create(int32_t) { return new CFixedHighPassShell; }

CFixedLowPassShell::CFixedLowPassShell() : CFixedCutShell("Tipsel", kPlugInId, 7000.0f) {}
CPlugInShell* CFixedLowPassShell::Create(int32_t) { return new CFixedLowPassShell; }

template class CSingleBandShell<CEQPeakFilter>;
template class CSingleBandShell<CEQHighShelf1>;
template class CSingleBandShell<CEQLowShelf1>;
template class CSingleBandShell<CEQHighPassCascade>;
template class CSingleBandShell<CEQLowPassCascade>;
template class CCascadeShell<CEQHighPassCascade>;
template class CCascadeShell<CEQLowPassCascade>;
template class CShelfBandShell<CEQHighShelf1>;
template class CShelfBandShell<CEQLowShelf1>;
template class CFixedCutShell<CEQHighPassCascade>;
template class CFixedCutShell<CEQLowPassCascade>;
