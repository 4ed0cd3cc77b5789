#pragma once
// The common base of the multi-band channel EQ (eight bands, or a four-band
// face for reduced hosts) and the linear-phase EQ: the band model, the 58
// controllers, the coupling of band gain and Q, and the translation of
// controller changes into the settings of one 14-section biquad chain.
//
// Threads: controllers change on the main thread, which keeps a design copy
// of the chain for curves and hands the wanted settings to the audio thread
// through a lock-free record; the linear-phase filters are designed on the
// main thread as well and reach the audio thread through the filter bank's
// own lock-free slots. The analyser's resolution and restarts are made by
// the audio thread between two analyses. The audio thread never allocates,
// locks or waits.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "plugin-framework/editor/editor_shell.h"
#include "plugins/eq-filter/channel-eq/eq_chain_settings.h"
#include "plugins/eq-filter/channel-eq/latest_value.h"

class CBiquadProcessor;
class CAnalyzerDSP;
class CLinearPhaseEQDSP;
class CCTRLController;
class GraphVivuRU;

class CChannelEQShellBasis : public CEditorShellBasis {
public:
    enum Variant : int32_t { kEightBand = 0, kFourBand = 1, kLinearPhase = 2 };
    enum Band : int { kLowCut, kLowShelf, kPeak1, kPeak2, kPeak3, kPeak4, kHighShelf, kHighCut, kBandCount };
    enum Controller : long {
        kLowCutOn = 1, kLowCutFrequency, kLowCutSlope, kLowCutQ,
        kLowShelfOn, kLowShelfFrequency, kLowShelfGain, kLowShelfQ,
        kPeak1On, kPeak1Frequency, kPeak1Gain, kPeak1Q,
        kPeak2On, kPeak2Frequency, kPeak2Gain, kPeak2Q,
        kPeak3On, kPeak3Frequency, kPeak3Gain, kPeak3Q,
        kPeak4On, kPeak4Frequency, kPeak4Gain, kPeak4Q,
        kHighShelfOn, kHighShelfFrequency, kHighShelfGain, kHighShelfQ,
        kHighCutOn, kHighCutFrequency, kHighCutSlope, kHighCutQ,
        kMasterGain, kAnalyzerOn, kAnalyzerResolution, kAnalyzerTop, kDbWarp, kBandSelect,
        kAnalyzerPosition, kAnalyzerMode, kAnalyzerDecay, kGainQCoupling, kGainQStrength, kShowDetails,
        kUnused45,
        kPeak1RealQ, kPeak2RealQ, kPeak3RealQ, kPeak4RealQ,
        kQCircleRelY0,
        kControllerCount = 58,
        kSavedCount = 45,
    };
    static constexpr long kSections = 14;
    static constexpr long kMaxChannels = 16;
    static constexpr long kMaxBlock = 512;
    static constexpr float kGraphTop = 30.0f;

    CChannelEQShellBasis(const char* longName, const char* shortName);
    ~CChannelEQShellBasis() override;

    // ---- Shell queries ----
    long GetControllerCount() override { return kControllerCount; }
    long GetParameterCount() override { return kSavedCount; }
    CCTRLController* GetController(long index) override;
    TConfigurationTable GetConfigurations() override;
    float GetPerformance() override;
    long GetDelaySamples() override;
    CDataExchange* GetDSPObject() override;

    long InitPlugIn() override;
    void ParameterChanged(long index) override;
    void AllParametersChanged(long) override {}
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    // ---- Editor (channel_eq_editor.cpp) ----
    void BuildEditor() override;
    void EditorOpened() override;
    void EditorClosing() override;
    void IdleHook() override;
    // A changed controller's effect on the open editor.
    void EditorParameterChanged(long index);
    void UpdateFrequencyGrid();
    void UpdateLevelGrid();
    // A picture of the summed curve, width x height, cached under name +
    // "_" + its number; the number, or 0 without an editor or a picture.
    long RenderSnapshot(const char* name, long width, long height);
    // The analyzer's idle ticks since its last data (51: reset, waiting).
    int32_t GetAnalyzerIdleTicks() const { return analyzerIdle_; }

    // ---- Settings ----
    bool AcceptsSetting(const void* data, long size) override;
    long GetSetting(void* buffer) override;
    bool SetSetting(const void* data, long size, long flags) override;

    // ---- Shared with the editor side ----
    // dB of one band (-1: the whole response with the master gain) at hz.
    float GetCurveValueAt(long band, float hz);
    float ValueToGraphY(float dB, float top, bool warp) const;
    // The graph points of a curve (channel_eq_curves.cpp): -1 the whole
    // response, 0..7 a band, -2 and -3 the analyzer's peak and RMS spectra.
    // The arrays stay the shell's and hold until the next call.
    bool GetCurve(long which, long* count, float** xs, float** ys);
    static float FrequencyToPosition(float hz);

    Variant GetEqVariant() const { return variant_; }
    bool IsLinearPhase() const { return linearPhase_; }
    bool IsBandPresent(int band) const { return bandPresent_[band]; }
    long GetChainRate() const { return static_cast<long>(chainRate_); }
    long GetDesignOrder() const { return designOrder_; }
    long GetAnalyzerOrder() const { return wanted_.analyzerOrder; }
    long GetAnalyzerOverlap() const { return wanted_.analyzerOverlap; }
    // The main thread's copy of the chain, for curves and tests.
    CBiquadChain& GetDesignChain();
    // The value the setting reader refused with, for the caller's message.
    const char* GetLastSettingError() const { return lastSettingError_; }

protected:
    // ---- What a derived shell supplies ----
    virtual long GetDisplayPointCount() const = 0;
    // Each display point's frequency in Hz, ascending.
    virtual const float* GetDisplayFrequencies() const = 0;
    // Each display point's horizontal position 0..1.
    virtual const float* GetDisplayPositions() const = 0;

    void SetEqVariant(Variant variant) { variant_ = variant; }
    void SetLinearPhase(bool on) { linearPhase_ = on; }
    void SetBandPresent(int band, bool present) { bandPresent_[band] = present; }
    void SetValueColors(uint8_t a, uint8_t r, uint8_t g, uint8_t b) { colors_[0] = a, colors_[1] = r, colors_[2] = g, colors_[3] = b; }

private:
    struct TBandInfo {
        long on, frequency, gainOrSlope, q;
        long firstSection, sectionCount;
        long type;
    };
    static const TBandInfo kBands[kBandCount];

    // The steps of InitPlugIn, in order.
    void BuildFilters(long inputs, long outputs, float rate);
    void PrepareResponseTables();
    void PrepareSections();
    void MakeControllersWithDefaults();
    void AddCouplings();
    void RestoreDefaultValues();
    void MakeControllers();
    // The steps of ParameterChanged by the kind of parameter.
    bool ApplyCutParameter(long index, float v);
    bool ApplyBandParameter(long index, float v, bool& bandChange);
    void ApplyOtherParameter(long index, float v);
    // Audio thread: the settings the main thread published last, then one
    // block through the analyser and the filters.
    void TakeChainSettings();
    void Equalise(TBufferList& list);
    void Put(long index, CCTRLController* controller);
    void ApplyFourBandDefaults();
    void ApplyFourBandRestriction();
    void UpdateCut(bool lowCut);
    void PublishResponse();
    // The response the bands make now: the linear-phase filter's curve, or
    // the chain's tail.
    void ApplyResponse();
    bool AnySectionShaping() const;
    int OriginKind(const unsigned char* record, long size, long count) const;
    bool ConvertPredecessor(std::vector<float>& values, long count);
    bool FixedValuesMatch(const std::vector<float>& values, long count);
    void Refuse(const char* reason);
    // Curves: the graph's points of one level row.
    long ReduceCurve(long which, const float* levels, const float* positions, long n, float offset, float top,
                     bool warp, float curvature, bool peaksAndGaps);
    bool GetAnalyzerCurve(long which, long* count);
    void SendCurveToGraph(long which);
    void BuildEightBandEditor();
    void BuildFourBandEditor();
    void ShowDetails();

    Variant variant_ = kEightBand;
    bool linearPhase_ = false;
    bool analyzerPresent_ = true;
    bool bandPresent_[kBandCount] = {true, true, true, true, true, true, true, true};
    uint8_t colors_[4] = {255, 133, 210, 245};

    std::unique_ptr<CCTRLController> controllers_[kControllerCount];
    std::unique_ptr<CBiquadProcessor> processor_;   // runs the chain (minimum phase)
    std::unique_ptr<CBiquadProcessor> designer_;    // main thread: curves and designs
    std::unique_ptr<CAnalyzerDSP> analyzer_;
    std::unique_ptr<CLinearPhaseEQDSP> linearPhaseDsp_;
    std::vector<double> responseTable_;
    std::vector<float> unity_;
    // Inputs x kMaxBlock: the copy of an input that held unusable samples.
    std::vector<float> guardedInput_;
    long inputChannels_ = 0;
    long outputChannels_ = 0;
    std::vector<float> magnitudes_;

    float chainRate_ = 44100.0f;
    long designOrder_ = 0;
    float masterGainDb_ = 0.0f;
    float dbWarp_ = 0.0f;
    float analyzerTop_ = 0.0f;
    std::atomic<int32_t> analyzerPosition_{2};
    std::atomic<bool> analyzerOn_{false};
    bool cutOn_[2] = {false, false};
    bool cutShapeChanged_[2] = {true, true};
    long cutOrder_[2] = {4, 2};
    float cutFrequency_[2] = {30.0f, 17000.0f};
    float cutQ_[2] = {0.707f, 0.707f};
    bool inParameterChanged_ = false;
    bool responseDirty_ = false;
    // While a setting is read the response waits for its last value: the
    // linear-phase filter is then designed once rather than per value.
    bool holdResponse_ = false;
    const char* lastSettingError_ = nullptr;

    // Main thread: the wanted settings; audio thread: what its chain has.
    TEqChainSettings wanted_;
    TEqChainSettings designApplied_;
    TEqChainSettings audioApplied_;
    TEqChainSettings incoming_;
    std::unique_ptr<TLatestValue<TEqChainSettings>> handOver_;
    bool audioFresh_ = true;

    // Editor state: the graph is the view tree's, valid while the editor is.
    GraphVivuRU* graph_ = nullptr;
    bool bandChanged_[kBandCount] = {};
    bool editorUpdatePending_ = false;
    bool editorRefreshed_ = false;
    int32_t analyzerIdle_ = 0;
    std::vector<float> curveX_;
    std::vector<float> curveY_;
    std::vector<float> levels_;
    uint32_t audioResetCount_ = 0;
};
