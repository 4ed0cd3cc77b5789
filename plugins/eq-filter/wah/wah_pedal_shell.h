#pragma once
// Grelvo, the wah pedal: a resonant wah filter with six filter models, a
// pedal played from the host or pushed by an envelope of the input (or of a
// side chain), an automatic gain, and an optional compressor and fuzz whose
// place before or after the wah is selectable.

#include <cstdint>
#include <memory>

#include "plugin-framework/editor/editor_shell.h"

class CDynamicsDetector;
class CFuzzDistortion;
class CWahDSP;
class CWahFilterNetwork;

class CWahPedalShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 155;
    static constexpr long kEditorWidth = 295;
    static constexpr long kEditorHeight = 195;
    static constexpr long kEditorControls = 22;
    static constexpr long kTooManyOutputs = -1001;
    static constexpr long kUnequalChannels = -1002;

    enum Parameter : long {
        kWahMode = 1,
        kWahLevel,
        kPedalPosition,
        kRangeStart,
        kRangeEnd,
        kRelativeQ,
        kDepth,
        kAttack,
        kRelease,
        kAutoGain,
        kCompRatio,
        kFuzzGain,
        kFuzzTone,
        kFxOrder,
        kParameterCount,
    };
    // Values of the mode menu: -1 off, 0..5 the network's models.
    enum Mode : long { kModeOff = -1, kModeCryB = 0, kModeMorl1, kModeMorl2, kModeResoLP, kModeResoHP, kModePeak };

    CWahPedalShell();
    ~CWahPedalShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    float GetPerformance() override;
    void ParameterChanged(long index) override;
    void AllParametersChanged(long reason) override;

    // ---- Editor ----
    void BuildEditor() override;
    void ControlsUpdated(long index, long controlId) override;

    CWahDSP* GetWah() const { return wah_.get(); }
    CWahFilterNetwork* GetNetwork() const;
    CDynamicsDetector* GetCompressor() const { return compressor_.get(); }
    CFuzzDistortion* GetFuzz() const { return fuzz_.get(); }
    bool IsCompressorOn() const { return compressorOn_; }
    bool IsFuzzOn() const { return fuzzOn_; }
    bool IsWahFirst() const { return wahFirst_; }
    // The tone the fuzz was last given, Hz.
    float GetFuzzToneSent() const { return fuzzToneSent_; }

private:
    void MakeControllers();
    void UpdateFuzz();
    void ReportTail();
    bool HostIsSetting() const;

    std::unique_ptr<CWahDSP> wah_;
    std::unique_ptr<CDynamicsDetector> compressor_;
    std::unique_ptr<CFuzzDistortion> fuzz_;
    float fuzzGain_ = 0.0f;
    float fuzzTone_ = 6000.0f;
    float fuzzToneSent_ = 0.0f;
    float rangeStart_ = 0.0f;
    float rangeEnd_ = 1.0f;
    bool fuzzOn_ = false;
    bool compressorOn_ = false;
    bool wahFirst_ = true;
    // Input pointers of the stages, so that chaining them never rewrites
    // the host's own pointer array.
    float* stageInputs_[4] = {};
};
