#include "plugins/modulation-pitch/lfo_delay_shell_base.h"

#include <array>

#include "plugin-framework/controller.h"
#include "plugin-framework/host.h"
#include "plugin-framework/shell_constants.h"
#include "plugin-framework/full_wet_mix.h"

CLfoDelayShellBase::CLfoDelayShellBase(const char* longName, const char* shortName, long plugInId)
    : CEditorShellBasis(longName, shortName, nullptr, 0) {
    SetPlugInInfo(plugInId, 1, "Modulation");
}

CLfoDelayShellBase::~CLfoDelayShellBase() { ClearDependencies(); }

TConfigurationTable CLfoDelayShellBase::GetConfigurations() { return kConfigurationSetH; }

bool CLfoDelayShellBase::CreateDSP() {
    const long inputs = GetInputChannels(0), outputs = GetOutputChannels(0);
    const float rate = GetEngineSampleRate();
    try {
        if (outputs < 3) {
            dsp_ = std::make_unique<CLfoDelayDSP>(rate, inputs, outputs, 0, nullptr);
        } else {
            std::array<float, CLfoDelayDSP::kMaxChannels> angles{};
            for (long c = 0; c < outputs && c < CLfoDelayDSP::kMaxChannels; ++c)
                angles[c] = GetHost() ? GetHost()->GetChannelPosition(GetOutputLayout(0), c) : CHost::kNoChannelPosition;
            dsp_ = std::make_unique<CLfoDelayDSP>(rate, inputs, outputs, GetMaxBlockSize(), angles.data());
        }
    } catch (const std::bad_alloc&) {
        dsp_.reset();
        return false;
    }
    return true;
}

float CLfoDelayShellBase::ParameterValue(long index) {
    CCTRLController* controller = GetController(index);
    return controller ? controller->GetValue() : 0.0f;
}

void CLfoDelayShellBase::Apply(const CLfoDelayDSP::Values& values) {
    if (!dsp_) return;
    dsp_->SetParameters(values);
    // The delay line rings on after the input stops; it delays nothing that
    // the host would have to compensate, so it is a tail, not a latency.
    SetTailLength(dsp_->GetTailFrames());
}

long CLfoDelayShellBase::ProcessBuffers(TBufferList& list) { return dsp_ ? dsp_->ProcessBlock(list) : 0; }

void CLfoDelayShellBase::ResetDSP() {
    if (dsp_) dsp_->Reset();
}

CDataExchange* CLfoDelayShellBase::GetDSPObject() {
    return dsp_ ? static_cast<CDataExchange*>(dsp_.get()) : CPlugInShell::GetDSPObject();
}

bool CLfoDelayShellBase::ApplyWetOnly() { return SetMixFullyWet(*this, kMixParameter); }
