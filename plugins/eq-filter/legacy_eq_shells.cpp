#include "plugins/eq-filter/legacy_eq_shells.h"

#include "dsp/denormal_guard.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"
#include "plugins/eq-filter/eq_controllers.h"

using namespace eqcontrols;

const char kLegacyCategory[] = "EQ:\x7F\x7FLegacy";

CLegacyEQShellBasis::CLegacyEQShellBasis(const char* longName, const char* shortName, long plugInId)
    : CPlugInShell(longName, shortName, nullptr, 0) {
    SetPlugInInfo(plugInId, 0, kLegacyCategory);
}

CLegacyEQShellBasis::~CLegacyEQShellBasis() = default;

TConfigurationTable CLegacyEQShellBasis::GetConfigurations() { return kConfigurationSetA; }

long CLegacyEQShellBasis::InitPlugIn() {
    const float rate = GetEngineSampleRate();
    const long in = GetInputChannels(0), out = GetOutputChannels(0);
    high_ = std::make_unique<CEQHighShelf1>(rate, in, out);
    mid_ = std::make_unique<CEQPeakFilter>(rate, in, out);
    low_ = std::make_unique<CEQLowShelf1>(rate, in, out);
    AddControllers();
    IndexControllers();
    ResetParameters(0);
    AllParametersChanged(0);
    return 0;
}

long CLegacyEQShellBasis::ProcessBuffers(TBufferList& list) {
    if (!high_) return 0;
    CDenormalGuard guard;
    high_->ProcessBlock(list);
    // The later bands work in place on the output.
    UseOutputsAsInputs(list);
    if (midActive_) mid_->ProcessBlock(list);
    if (lowActive_) low_->ProcessBlock(list);
    return list.frameCount;
}

void CLegacyEQShellBasis::ResetDSP() {
    if (!high_) return;
    high_->Reset();
    mid_->Reset();
    low_->Reset();
}

CDataExchange* CLegacyEQShellBasis::GetDSPObject() {
    return high_ ? static_cast<CDataExchange*>(high_.get()) : CPlugInShell::GetDSPObject();
}

void CLegacyEQShellBasis::AllParametersChanged(long reason) {
    if (!high_) return;
    CPlugInShell::AllParametersChanged(reason);
    const TBands b = ReadBands();
    midActive_ = b.midGain != 0.0f;
    lowActive_ = b.lowGain != 0.0f;
    high_->SetParameters(b.highFrequency, b.highGain, 1);
    mid_->SetParameters(b.midFrequency, b.midGain, b.midQ, true);
    low_->SetParameters(b.lowFrequency, b.lowGain, 1);
    // Three ring-outs, not a processing delay.
    SetTailLength(high_->GetTailLength() + mid_->GetTailLength() + low_->GetTailLength());
}

CFixedShelfEQShell::CFixedShelfEQShell() : CLegacyEQShellBasis("Rakso", nullptr, kPlugInId) {}
CPlugInShell* CFixedShelfEQShell::Create(int32_t) { return new CFixedShelfEQShell; }

void CFixedShelfEQShell::AddControllers() {
    // The older of the two carries no hint bits.
    AddController(Gain("High Shelf", "HiShlf", -30.0f, 18.0f, 96, this, 0));
    AddController(Frequency("Frequency", "Freq", 50.0f, 10000.0f, 20, this));
    AddController(QFactor("Q-Factor", "Q", 0.7f, 4.0f, 4, this, 0));
    AddController(Gain("Gain", "Gain", -30.0f, 18.0f, 96, this, 0));
    AddController(Gain("Low Shelf", "LoShlf", -30.0f, 18.0f, 96, this, 0));
    IndexControllers();
    SetDefaults({0.0, 0.0, 1000.0, 0.7, 0.0, 0.0});
}

CLegacyEQShellBasis::TBands CFixedShelfEQShell::ReadBands() {
    return {kHighShelfFrequency, Value(kHighShelf), Value(kFrequency), Value(kGain), Value(kQ),
            kLowShelfFrequency,  Value(kLowShelf)};
}

CThreeBandEQShell::CThreeBandEQShell() : CLegacyEQShellBasis("Narvel", "Narvl", kPlugInId) {}
CPlugInShell* CThreeBandEQShell::Create(int32_t) { return new CThreeBandEQShell; }

void CThreeBandEQShell::AddControllers() {
    AddController(Gain("High Shelf", "HiShlf", -18.0f, 18.0f, 72, this));
    AddController(Frequency("High Frequency", "HiFreq", 1000.0f, 20000.0f, 20, this));
    AddController(Frequency("Frequency", "MdFreq", 50.0f, 10000.0f, 20, this));
    AddController(QFactor("Q-Factor", "Mid Q", 0.7f, 4.0f, 4, this));
    AddController(Gain("Gain", "MdGain", -18.0f, 18.0f, 72, this));
    AddController(Gain("Low Shelf", "LoShlf", -18.0f, 18.0f, 72, this));
    AddController(Frequency("Low Frequency", "LoFreq", 20.0f, 1000.0f, 20, this));
    IndexControllers();
    SetDefaults({0.0, 0.0, 10000.0, 1000.0, 0.7, 0.0, 0.0, 50.0});
}

CLegacyEQShellBasis::TBands CThreeBandEQShell::ReadBands() {
    return {Value(kHighFrequency), Value(kHighShelf), Value(kFrequency), Value(kGain), Value(kQ),
            Value(kLowFrequency),  Value(kLowShelf)};
}
