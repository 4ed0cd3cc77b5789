#pragma once
// The overdrive Brutzel (165) and the distortion Krazzel (164): Drive, Tone
// and Output over a per-channel saturation stage, mono or stereo. They
// differ only in the drive range and the stage's curve: the overdrive's
// soft cubic or the fuzz stage's asymmetric quadratic. Their editor is
// the same three controls around a plane picture that follows Drive and
// Tone.

#include <cstdint>
#include <memory>

#include "plugin-framework/editor/editor_shell.h"

class CDSPObject;

class CDriveShellBase : public CEditorShellBasis {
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

    // ---- The editor ----
    // The editor's control ids; the picture is found by its view id.
    enum Control : long { kOutputField = 7, kToneField = 8, kDriveFader = 9, kDriveField = 10,
                          kDistortionToneKnob = 11, kOverdriveToneKnob = 12, kOutputFader = 13, kPicture = 14 };
    // Set by a shown change of Drive, Tone or Output; the next idle redraws
    // the picture and clears it.
    static constexpr uint32_t kPictureStale = 0x1;
    void BuildEditor() override;
    void EditorOpened() override;
    void ControlsUpdated(long index, long controlId) override;
    void IdleHook() override;

    // Where one editor differs from the other.
    struct TEditorLayout {
        long width, height;
        const char* background;
        long driveX, outputX, toneKnob;
        long pictureY;
        // How far Drive swings the picture's plane; its light's base and
        // swing with Tone.
        float driveSwing, toneLightBase, toneLightSwing;
    };

protected:
    CDriveShellBase(const char* longName, const char* shortName, long plugInId, float maxDriveDb, long driveSteps,
                    const TEditorLayout& layout);
    // The stage for the shell's rate and channels.
    virtual std::unique_ptr<CDSPObject> MakeStage(float sampleRate, long channels) = 0;
    virtual void ApplyParameters(float driveDb, float toneHz, float outputDb) = 0;
    virtual void ResetStage() = 0;
    CDSPObject* Stage() const { return stage_.get(); }

private:
    void DrawPicture();

    TEditorLayout layout_;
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
