#include "tests/plugin-framework/gain_test_plugin.h"

#include <cmath>

#include "plugin-framework/dependency.h"
#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/numeric_controllers.h"
#include "plugin-framework/shell_constants.h"

CGainTestDSP::CGainTestDSP(long channels, CPlugInShell* shell, long maxBlock)
    : CDSPObject(0, channels, channels, shell, maxBlock) {}

void CGainTestDSP::SetGains(float left, float right) {
    left_.store(left);
    right_.store(right);
}

long CGainTestDSP::ProcessList(TBufferList& list) {
    ++listCalls_;
    if (GetOutputChannels() == 2) ProcessStereo(list);
    else ProcessChannels(list);
    return list.frameCount;
}

long CGainTestDSP::ProcessChannel(const float* in, float* out, long frames, long) {
    const float gain = left_.load();
    for (long i = 0; i < frames; ++i) out[i] = in[i] * gain;
    return frames;
}

long CGainTestDSP::ProcessStereoPair(const float* inL, const float* inR, float* outL, float* outR, long frames) {
    const float left = left_.load();
    const float right = right_.load();
    for (long i = 0; i < frames; ++i) {
        outL[i] = inL[i] * left;
        outR[i] = inR[i] * right;
    }
    return frames;
}

CGainTestShell::CGainTestShell() : CPlugInShell("Stereo Gain", "Gain", nullptr, 0) {
    SetPlugInInfo(kPlugInId, 0, "Utility");
}

long CGainTestShell::InitPlugIn() {
    AddController(new CCTRLLinear("Left Gain", "Left", "dB", -24.0f, 24.0f, 48, this, 1, "%f", 0));
    AddController(new CCTRLLinear("Right Gain", "Right", "dB", -24.0f, 24.0f, 48, this, 1, "%f", 0));
    auto* mute = new CCTRLMenuOnOff("Mute", "Mute", this, 0);
    mute->SetDeferredUpdate(true);
    AddController(mute);
    AddDependency(new CDEPLinkValues(this, kLeftGain, kRightGain, true));
    dsp_ = std::make_unique<CGainTestDSP>(GetRequestedOutputChannels(), this, 256);
    IndexControllers();
    SetDefaults({0.0, 0.0, 0.0, 0.0});
    ResetParameters(0);
    return 0;
}

TConfigurationTable CGainTestShell::GetConfigurations() { return kConfigurationSetA; }

long CGainTestShell::ProcessBuffers(TBufferList& list) { return dsp_->ProcessBlock(list); }

void CGainTestShell::AllParametersChanged(long) { UpdateGains(); }

void CGainTestShell::ParameterChanged(long) { UpdateGains(); }

CDataExchange* CGainTestShell::GetDSPObject() { return dsp_ ? dsp_.get() : CPlugInShell::GetDSPObject(); }

void CGainTestShell::UpdateGains() {
    if (!dsp_) return;
    const bool muted = GetController(kMute)->GetValue() != 0.0f;
    auto linear = [&](long index) {
        return muted ? 0.0f : std::pow(10.0f, GetController(index)->GetValue() / 20.0f);
    };
    dsp_->SetGains(linear(kLeftGain), linear(kRightGain));
}
