#pragma once
// A small stereo gain built on the shell the way every built-in plug-in is:
// left and right gain in dB (linked by a dependency), a mute switch that
// changes behind the shell's fade, and a DSP object that the engine's
// blocks reach through ProcessBlock.

#include <atomic>
#include <memory>

#include "plugin-framework/dsp_object.h"
#include "plugin-framework/plugin_shell.h"

class CGainTestDSP : public CDSPObject {
public:
    CGainTestDSP(long channels, CPlugInShell* shell, long maxBlock);
    void SetGains(float left, float right);
    long ProcessList(TBufferList& list) override;
    long ProcessChannel(const float* in, float* out, long frames, long channel) override;
    long ProcessStereoPair(const float* inL, const float* inR, float* outL, float* outR, long frames) override;
    long GetListCalls() const { return listCalls_; }

private:
    std::atomic<float> left_{1.0f};
    std::atomic<float> right_{1.0f};
    long listCalls_ = 0;
};

class CGainTestShell : public CPlugInShell {
public:
    static constexpr long kPlugInId = 250;
    enum Parameter : long { kLeftGain = 1, kRightGain = 2, kMute = 3, kParameterCount = 4 };

    CGainTestShell();
    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override {}
    void AllParametersChanged(long reason) override;
    void ParameterChanged(long index) override;
    CDataExchange* GetDSPObject() override;
    CGainTestDSP* GetDSP() const { return dsp_.get(); }

private:
    void UpdateGains();

    std::unique_ptr<CGainTestDSP> dsp_;
};
