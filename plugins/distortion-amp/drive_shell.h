#pragma once
// The overdrive Brutzel (165) and the distortion Krazzel (164): Drive, Tone
// and Output over a per-channel saturation stage, mono or stereo. They
// differ only in the drive range and the stage's curve: the overdrive's
// soft cubic or the fuzz stage's asymmetric quadratic. The host's parameter
// view is their editor.

#include <cstdint>
#include <memory>

#include "plugin-framework/plugin_shell.h"

class CDSPObject;

class CDriveShellBase : public CPlugInShell {
public:
    enum Parameter : long { kDrive = 1, kTone, kOutput, kParameterCount };

    ~CDriveShellBase() override;

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    float GetPerformance() override { return 1.0f; }
    void AllParametersChanged(long reason) override;
    void ParameterChanged(long) override {}

protected:
    CDriveShellBase(const char* longName, const char* shortName, long plugInId, float maxDriveDb, long driveSteps);
    // The stage for the shell's rate and channels.
    virtual std::unique_ptr<CDSPObject> MakeStage(float sampleRate, long channels) = 0;
    virtual void ApplyParameters(float driveDb, float toneHz, float outputDb) = 0;
    virtual void ResetStage() = 0;
    CDSPObject* Stage() const { return stage_.get(); }

private:
    float maxDriveDb_;
    long driveSteps_;
    std::unique_ptr<CDSPObject> stage_;
};

class COverdriveShell : public CDriveShellBase {
public:
    static constexpr long kPlugInId = 165;
    COverdriveShell();
    static CPlugInShell* Create(int32_t variant);

protected:
    std::unique_ptr<CDSPObject> MakeStage(float sampleRate, long channels) override;
    void ApplyParameters(float driveDb, float toneHz, float outputDb) override;
    void ResetStage() override;
};

class CDistortionShell : public CDriveShellBase {
public:
    static constexpr long kPlugInId = 164;
    CDistortionShell();
    static CPlugInShell* Create(int32_t variant);

protected:
    std::unique_ptr<CDSPObject> MakeStage(float sampleRate, long channels) override;
    void ApplyParameters(float driveDb, float toneHz, float outputDb) override;
    void ResetStage() override;
};
