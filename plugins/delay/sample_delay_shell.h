#pragma once
// The Tikkel sample delay: delays each channel by a whole number of samples
// (0 to 10000) for aligning signals, without an editor. With one output only
// Delay is shown, and the hidden right delay follows it.

#include <array>
#include <cstdint>
#include <memory>

#include "dsp/sample_delay.h"
#include "plugin-framework/dependency.h"
#include "plugin-framework/plugin_shell.h"

// Keeps the right delay equal to the left one while linked, and always with
// one output channel.
class CDEPSampleDelayLink : public CDEPDependency {
public:
    CDEPSampleDelayLink(CPlugInShell* shell, long link, long left, long right, bool mono);
    void AfterChange(long index, long step, long reason) override;

private:
    long link_;
    long left_;
    long right_;
    CCTRLController* linkController_;
    CCTRLController* leftController_;
    CCTRLController* rightController_;
    bool mono_;
};

class CSampleDelayShell : public CPlugInShell {
public:
    static constexpr long kPlugInId = 259;
    static constexpr long kRingLength = 16384;
    enum Parameter : long { kDelayLeft = 1, kDelayRight, kLink, kParameterCount };

    CSampleDelayShell();
    ~CSampleDelayShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    long GetControllerCount() override { return kParameterCount; }
    CCTRLController* GetController(long index) override;
    void AllParametersChanged(long) override;
    void ParameterChanged(long index) override;

    CSampleDelayDSP* GetDSP() const { return dsp_.get(); }

private:
    std::unique_ptr<CSampleDelayDSP> dsp_;
    std::array<std::unique_ptr<CCTRLController>, kParameterCount> table_;
};
