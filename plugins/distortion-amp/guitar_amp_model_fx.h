#pragma once
// The guitar amp's DSP object: a two-tube pre-amp with filter chains around
// the tubes, an amp tone stack at one of three places in it, a spring
// reverb, a tremolo/vibrato, a power-amp waveshaper, an output high-pass, a
// speaker cabinet picked by speaker, microphone type and microphone
// position, and a two-band compressor after the cabinet. An amp model sets
// the internal parameters 22..75 at once from its row of the model table.
// The cabinet responses come from the process-wide guitar table, converted
// for the rate of the first live instance.

#include <memory>

#include "dsp/cabinet_table.h"
#include "dsp/linear_table.h"
#include "plugin-framework/dsp_object.h"
#include "plugin-framework/proc_data.h"

class CAllpassModulator;
class CAmpToneStack;
class CBiquadChain;
class CDelayLine;
class CMultibandCompressor;
class CSpringReverb;
class CTempoSyncHelper;
class CWaveShaper;

class CGuitarAmpModelFX : public CProcData, public CDSPObject {
public:
    static constexpr long kMaxCabinetTaps = 1024;
    static constexpr float kControlInterval = 0.0008f;
    static constexpr int kSpeakers = 18;
    // Louder input samples (+60 dB), and samples that are not numbers, would
    // only drive the filters to infinity.
    static constexpr float kLoudestInput = 1000.0f;
    // Filter frequencies stay below this share of the sample rate, where
    // the bilinear designs still hold.
    static constexpr float kHighestFrequencyShare = 0.49f;
    // Every band's q is given against this corner level.
    static constexpr float kCornerDb = -3.0f;
    enum Place { kBeforeInput = 0, kBetweenTubes = 1, kAfterPost = 2 };
    enum Stage { kTube1 = 0, kTube2 = 1, kPowerAmp = 2 };
    // Parameter ids run 0..kParameterCount-1; the ones no setter uses are ignored.
    static constexpr long kParameterCount = 77;

    // Throws GSysMemoryException for a channel count outside 1..2, or when
    // the chain or the cabinet table cannot be built.
    CGuitarAmpModelFX(float sampleRate, long channels, CPlugInShell* shell, long maxBlock);
    ~CGuitarAmpModelFX() override;

    long ProcessList(TBufferList& list) override;
    void SetParameter(long id, float value);
    void Reset();

    static CCabinetTable& Table();

    long Channels() const { return channels_; }
    int Model() const { return model_; }
    int Speaker() const { return speaker_; }
    int MicrophoneType() const { return microphoneType_; }
    int MicrophonePosition() const { return microphonePosition_; }
    int ToneStackPlace() const { return place_; }
    int PresenceModel() const { return presenceModel_; }
    float Presence() const { return presence_; }
    float GainDb() const { return gainDb_; }
    float MasterDb() const { return masterDb_; }
    bool CompressorOn() const { return compressorOn_ == 1; }
    bool TempoSynced() const { return tempoSync_; }
    // The waveshaper curve and oversampling factor each stage was given.
    long Curve(Stage stage) const { return curve_[stage]; }
    long Oversampling(Stage stage) const { return oversampling_[stage]; }
    float Bias(Stage stage) const { return bias_[stage]; }
    // The record the cabinet was last loaded with, or null.
    const TCabinetResponse* Cabinet() const { return cabinet_; }

    CAmpToneStack& ToneStack() { return *toneStack_; }
    CBiquadChain& InputChain() { return *inputChain_; }
    CBiquadChain& InterStageChain() { return *interChain_; }
    CBiquadChain& PostChain() { return *postChain_; }
    CBiquadChain& OutputChain() { return *outputChain_; }
    CWaveShaper& Shaper(Stage stage) { return *shapers_[stage]; }
    CAllpassModulator& Modulation() { return *modulation_; }
    CSpringReverb& Reverb() { return *reverb_; }
    CMultibandCompressor& Compressor() { return *compressor_; }
    CDelayLine& CabinetLine() { return *cabinetLine_; }

private:
    using Setter = void (CGuitarAmpModelFX::*)(long id, float value);
    // The setter of every parameter id, kParameterCount of them.
    static const Setter* Setters();
    void Ignore(long id, float value);
    void SelectModel(long id, float value);
    void SetGain(long id, float value);
    void SetBass(long id, float value);
    void SetMiddle(long id, float value);
    void SetTreble(long id, float value);
    void SetPresence(long id, float value);
    void SetMaster(long id, float value);
    void SetCabinetChoice(long id, float value);
    void SetOutputLevel(long id, float value);
    void SetModulationOn(long id, float value);
    void SetModulationMode(long id, float value);
    void SetModulationDepth(long id, float value);
    void SetModulationRate(long id, float value);
    void SetModulationSync(long id, float value);
    void SetReverbOn(long id, float value);
    void SetReverbSpring(long id, float value);
    void SetReverbLevel(long id, float value);
    void SetToneStackModel(long id, float value);
    void SetToneStackPlace(long id, float value);
    void SetPresenceModel(long id, float value);
    void SetGainOffset(long id, float value);
    void SetMasterOffset(long id, float value);
    void SetStageCurve(long id, float value);
    void SetStageOversampling(long id, float value);
    void SetStageBias(long id, float value);
    void SetInterStageLevel(long id, float value);
    void SetInputHighPassSlope(long id, float value);
    void SetInputHighPassFrequency(long id, float value);
    void SetCompressorOn(long id, float value);

    static float DbToLinear(float db);
    void BuildChain(CPlugInShell* shell);
    void ConnectChain();
    void ConfigureCompressor();
    void LoadModel(int model);
    void SetBandParameter(long id, float value);
    void SetShaperCurve(Stage stage, float value, const long* curves, long count);
    void SetShaperOversampling(Stage stage, float value);
    void ApplyInputGain();
    void ApplyMaster();
    void ApplyPresence();
    void SelectCabinet();
    float LimitFrequency(float hz) const;
    void UpdateTempoSync(long frames);
    void CopySafeInput(const float* in, float* out, long frames) const;
    bool OutputsFinite(TBufferList& list, long frames) const;
    float* Work(long channel) const { return work_ + channel * CProcData::GetMaxBlock(); }

    long channels_;
    TCabinetTableLease lease_;
    // Channel after channel, one block each, from a 16-byte boundary.
    std::unique_ptr<float[]> workStore_;
    float* work_ = nullptr;
    std::unique_ptr<CAmpToneStack> toneStack_;
    std::unique_ptr<CBiquadChain> inputChain_;
    std::unique_ptr<CBiquadChain> interChain_;
    std::unique_ptr<CBiquadChain> postChain_;
    std::unique_ptr<CWaveShaper> shapers_[3];
    std::unique_ptr<CAllpassModulator> modulation_;
    std::unique_ptr<CTempoSyncHelper> tempoSyncHelper_;
    std::unique_ptr<CSpringReverb> reverb_;
    std::unique_ptr<CBiquadChain> outputChain_;
    std::unique_ptr<CMultibandCompressor> compressor_;
    std::unique_ptr<CDelayLine> cabinetLine_;
    CLinearTable gainTable_;
    CLinearTable masterTable_;

    int model_ = 0;
    int speaker_ = 0;
    int microphoneType_ = 0;
    int microphonePosition_ = 0;
    float gainDb_ = 0.0f;
    float presence_ = 0.0f;
    float masterDb_ = 0.0f;
    int place_ = kBetweenTubes;
    int presenceModel_ = 0;
    float gainOffsetDb_ = 0.0f;
    float interStageGainDb_ = 0.0f;
    float masterOffsetDb_ = 0.0f;
    float bias_[3] = {};
    long curve_[3] = {4, 4, 3};
    long oversampling_[3] = {1, 1, 1};
    int compressorOn_ = 0;
    bool tempoSync_ = false;
    const TCabinetResponse* cabinet_ = nullptr;
};
