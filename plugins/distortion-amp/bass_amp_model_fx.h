#pragma once
// The bass amp's DSP object: a fixed chain of pre-amp, compressor, amp tone
// stack, master gain, power-amp waveshaper and a speaker cabinet rendered as
// a short impulse response picked by speaker and microphone. It is its own
// processing context. A second pre-amp (B), an A/B mixer and a direct-signal
// output mixer are built and take their parameters, but the chain does not
// run them. The cabinet responses come from the process-wide bass table,
// converted for the rate of the first live instance.

#include <memory>

#include "dsp/cabinet_table.h"
#include "dsp/linear_table.h"
#include "plugin-framework/dsp_object.h"
#include "plugin-framework/proc_data.h"

class CAmpToneStack;
class CBassCompressorStage;
class CBassPreAmpStage;
class CBiquadChain;
class CCabinetTable;
class CDelayLine;
class CMixer;
class CWaveShaper;
struct TCabinetResponse;

class CBassAmpModelFX : public CProcData, public CDSPObject {
public:
    static constexpr long kMaxCabinetTaps = 1024;
    static constexpr float kControlInterval = 0.0008f;
    // Loudest input sample the chain takes (+60 dB): louder ones, and
    // samples that are not numbers, would only drive the filters to
    // infinity.
    static constexpr float kLoudestInput = 1000.0f;

    // Throws GSysMemoryException for a channel count outside 1..2, or when
    // the chain or the cabinet table cannot be built.
    CBassAmpModelFX(float sampleRate, long channels, long maxBlock, CPlugInShell* shell, bool dual);
    ~CBassAmpModelFX() override;

    // Parameter indices run 0..kParameterCount-1; the ones no setter uses are ignored.
    static constexpr long kParameterCount = 67;

    long ProcessList(TBufferList& list) override;
    void SetParameter(long index, float value);
    void Reset();

    long Channels() const { return channels_; }
    int Speaker() const { return speaker_; }
    int Microphone() const { return microphone_; }
    // The record the cabinet was last loaded with, or null.
    const TCabinetResponse* Cabinet() const { return cabinet_; }
    static CCabinetTable& Table();

    CBassPreAmpStage& PreAmpA() { return *preAmpA_; }
    CBassPreAmpStage& PreAmpB() { return *preAmpB_; }
    CBassCompressorStage& Compressor() { return *compressor_; }
    CAmpToneStack& ToneStack() { return *toneStack_; }
    CMixer& Master() { return *master_; }
    CMixer& ABMixer() { return *abMixer_; }
    CMixer& OutputMixer() { return *outputMixer_; }
    CWaveShaper& PowerAmp() { return *powerAmp_; }
    CBiquadChain& PostFilter() { return *postFilter_; }
    CDelayLine& CabinetLine() { return *cabinetLine_; }

private:
    using Setter = void (CBassAmpModelFX::*)(long index, float value);
    // The setter of every parameter index, kParameterCount of them.
    static const Setter* Setters();
    void Ignore(long index, float value);
    void SetPreAmpValue(long index, float value);
    void SetPreAmpBlend(long index, float value);
    void SetCompressorOn(long index, float value);
    void SetCompressorModel(long index, float value);
    void SetCompressorRatio(long index, float value);
    void SetCompressorThreshold(long index, float value);
    void SetToneStackOn(long index, float value);
    void SetToneStackModel(long index, float value);
    void SetToneStackLevel(long index, float value);
    void SetToneStackFrequency(long index, float value);
    void SetToneStackMidPosition(long index, float value);
    void SetMaster(long index, float value);
    void SetSpeaker(long index, float value);
    void SetMicrophone(long index, float value);
    void SetOutputMixLevel(long index, float value);
    void SetOutputLevel(long index, float value);

    void BuildChain();
    void ConnectChain();
    void SelectCabinet();
    void SetPreAmp(CBassPreAmpStage& stage, long position, float value);
    void SetToneStack(unsigned long position, float value);
    bool OutputsFinite(TBufferList& list, long frames) const;

    long channels_;
    bool dual_;
    TCabinetTableLease lease_;
    std::unique_ptr<float[]> bufferA_[2];
    std::unique_ptr<float[]> bufferB_[2];
    std::unique_ptr<CBassPreAmpStage> preAmpA_;
    std::unique_ptr<CBassPreAmpStage> preAmpB_;
    std::unique_ptr<CMixer> abMixer_;
    std::unique_ptr<CBassCompressorStage> compressor_;
    std::unique_ptr<CAmpToneStack> toneStack_;
    std::unique_ptr<CMixer> master_;
    std::unique_ptr<CWaveShaper> powerAmp_;
    std::unique_ptr<CBiquadChain> postFilter_;
    std::unique_ptr<CDelayLine> cabinetLine_;
    std::unique_ptr<CMixer> outputMixer_;
    CLinearTable masterTable_;
    int speaker_ = 0;
    int microphone_ = 0;
    int variant_ = 0;
    const TCabinetResponse* cabinet_ = nullptr;
};
