#pragma once
// Cavelle, the convolution reverb: the shell around CConvolutionReverbDSP.
// It owns the 85 parameters, turns each change into a DSP parameter, keeps
// the values of the impulse-response type not in use (sampled file or
// synthesized) and swaps them in when the type changes, reads and writes
// the 2000-byte setting with the response file's path, and reports the
// processing delay and the tail (the response's length) to the host.

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "plugin-framework/editor/editor_shell.h"
#include "plugins/reverb/convolution/convolution_reverb_dsp.h"

class GImageView;
class GLevelMeterBar;
class GVavoraCreate;
class GVavoraEnvelopeView;
class GVavoraValueMapper;
class ZUZCtMultiBandEQ;

class CConvolutionReverbShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 231;
    static constexpr long kControllerCount = 85;
    enum IRType : long { kSampled = 0, kSynthesized = 1 };
    enum Parameter : long {
        kDirectOut = 1, kReverbOut = 2, kPreDelay = 3, kLength = 4, kLatencyCompensation = 5,
        kInputCrossfeed = 6, kSampleRate = 7, kPreserveLength = 8, kReverse = 9,
        kDecayTime = 16, kFilter = 35, kFilterMode = 37, kFilterResonance = 38, kXoverFreq = 41,
        kStereoSpread = 42, kRevVolComp = 44, kStartPosition = 49,
        kLoadIR = 57, kLoadIRAgain = 58, kCreateIR = 59, kDecodeIR = 60, kResetEnvelope = 61,
        kEnvelopeMode = 62, kEQ = 63, kDefinition = 76, kProcessMode = 82, kLfeToReverb = 83,
    };
    // Ids of the editor's controls and views in the control table.
    enum EditorControl : long {
        kDirectOutControl = 7, kReverbOutControl = 8, kLengthText = 13, kLatencyButton = 16,
        kCrossfeedSlider = 17, kInputOutputPanel = 18, kSampleRateSlider = 19, kPreserveLengthButton = 20,
        kReverseButton = 21, kFilterModeKnob = 49, kResonanceKnob = 50, kLoadAgainLight = 107, kCreateLight = 108,
        kBandMatrix = 106, kResetEnvelopeButton = 109, kVolumeModeButton = 111, kFilterModeButton = 112, kDensityModeButton = 113,
        kEQModeButton = 114, kEnvelopeModeGroup = 115, kDefinitionText = 119, kLoadMenu = 122, kFilterButton = 123,
        kEnvelopeView = 130, kEQGraph = 131, kZoomDecayButton = 134, kZoomAttackButton = 135,
        kZoomAttackDecayButton = 136, kVolumePanel = 137, kFilterPanel = 138, kDensityPanel = 139, kEQFrame = 140,
        kDefinitionPanel = 141, kProgressBar = 142, kDropTarget = 155,
    };
    // Entries of the "load IR" menu.
    enum LoadAction : long { kLoad = 1, kLoadAgain = 2, kLoadAndInit = 3, kShowInFileManager = 4 };
    // The host's file dialog asking for a setting's missing response.
    static constexpr long kLocateDialogId = 31;

    CConvolutionReverbShell();
    ~CConvolutionReverbShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    long GetDelaySamples() override;
    float GetPerformance() override;
    void Idle() override;
    void FinishPendingWork() override;
    long GetControllerCount() override { return kControllerCount; }
    CCTRLController* GetController(long index) override;
    CDataExchange* GetDSPObject() override { return dsp_.get(); }
    void AllParametersChanged(long reason) override;
    void ParameterChanged(long index) override;
    long GetSetting(void* buffer) override;
    bool SetSetting(const void* data, long size, long flags) override;
    void SwapSettingValues(void* dst, const void* src, long size) override;
    void BuildEditor() override;
    void EditorOpened() override;
    void EditorClosing() override;
    void ControlsUpdated(long index, long controlId) override;
    void IdleHook() override;
    void OnControlMessage(GChangeMessage& message) override;
    // A file: URL dropped on the editor; false, changing nothing, unless it
    // names a sound file the reader takes.
    bool TakeDroppedFile(const std::string& url);
    // A file the user dropped or chose: refused, with the reason shown
    // over the envelope graph, when its header asks for more than the
    // reverb can play; otherwise the sampled type (with parameters 2 to 55
    // reset when asked) and the file.
    bool AcceptFile(const std::filesystem::path& path, bool resetControllers);
    // Why the last file dropped or chosen was refused; empty when it was taken.
    const std::string& GetRefusal() const { return refusal_; }
    GLevelMeterBar* GetProgressBar() const { return views_.progress; }
    // The editor's graphs; null while no editor is open.
    GVavoraEnvelopeView* GetEnvelopeView() const { return views_.envelope; }
    ZUZCtMultiBandEQ* GetEQGraph() const { return views_.eqGraph; }

    // Switches between the sampled and the synthesized response, exchanging
    // the parameter sets of the two.
    void SetIRType(long type);
    long GetIRType() const { return irType_; }
    // Takes a response file the user chose; false for a path that is not an
    // acceptable file (nothing changes then).
    bool SetIRFile(const std::filesystem::path& file);
    const std::string& GetIRPath() const { return irPath_; }
    const std::string& GetIRName() const { return irName_; }
    float StoredValue(long index) const { return index > 0 && index < kControllerCount ? altValues_[index] : 0.0f; }
    void RequestSettingReapply() { reapplySetting_ = true; }
    // Wet only: the direct signal is muted, also in the stored set.
    bool ApplyWetOnly() override;
    // A filter level (0 to 100) as the editor shows it: 20 Hz to 20 kHz on
    // a log scale, at the response's rate.
    std::string FilterLevelText(float level) const;
    CConvolutionReverbDSP* GetDSP() const { return dsp_.get(); }
    // The frequency of the EQ curves' point i (0 .. 199): 20 Hz to 20 kHz
    // on a log scale.
    static float EQCurveFrequency(long i);

    // The busy indication, level 1 of the progress bar: on while a control
    // whose change rebuilds the response is held, fading over 2.5 s after
    // its release; the idle work waits until it has gone out, so that a
    // gesture rebuilds the response once, not at every step.
    enum BusyState : long { kBusyOff = 0, kBusyOn = 1, kBusyFading = 2 };
    static constexpr double kBusyFadeSeconds = 2.5;
    // Seconds on a monotonic clock; tests give a fake one.
    using BusyClock = double (*)();
    void SetBusyClock(BusyClock clock) { busyClock_ = clock; }
    void SetBusy(bool on, bool fade);
    // True while the indication is on or still fading. Any thread.
    bool UpdateBusy();
    // 1 while on, falling to 0 over the fade, 0 when off.
    float BusyLevel() const;
    long GetBusyState() const { return busyState_.load(); }

private:
    void CreateControllers();
    void SetTypeDefaults(long type);
    void SetStoredDefaults(long type);
    void AdaptSampleRate();
    long SendToDSP(long index, float value);
    void RunLoadAction(long action);
    void ResetControllers();
    std::optional<std::filesystem::path> AskUserToLocate(const std::string& name);
    long ConfigurationCode();
    void BuildInputSection(GVavoraCreate& create);
    void BuildResponseRow(GVavoraCreate& create);
    void BuildEnvelopeSection(GVavoraCreate& create);
    void BuildEnvelopePanels(GVavoraCreate& create);
    void BuildOutputSection(GVavoraCreate& create);
    void BuildRightColumn(GVavoraCreate& create);
    // What the editor shows for a parameter's current value.
    void ShowEnvelopeMode();
    void ShowFilterSwitch();
    // The envelope mode's entry in the parameter's menu and in the editor's
    // mode group, so that neither offers a mode the response cannot show.
    void EnableEnvelopeModeEntry(long mode, bool enabled);
    void UpdateLengthText();
    // The response's name, length and channels in the envelope graph's
    // captions, and the texts that depend on its length.
    void ShowResponse();
    float ResponseSeconds();
    std::string ChannelText() const;
    void UpdateDefinitionText();
    // Shows the "Definition" panel when asked and the input has more than
    // one channel, hides it otherwise. Main thread.
    void ShowChannelPanel(bool show, bool redraw);
    void UpdateRampText();
    void UpdateCrossoverText();
    void UpdateFilterLevelTexts();
    float RateFactor() const;
    float EffectiveLengthFactor();
    void UpdateLengthMapper();
    void UpdateTimeTexts(long attack, long decay, long attackText, long decayText);
    // The "Start position" entries in seconds of the response file.
    void UpdateStartLabels();
    // What a control message means for the busy indication; may mark the
    // message final.
    void TrackBusy(GChangeMessage& message);
    double BusyNow() const;
    // The busy level of the progress bar; main thread.
    void ShowBusy();
    // The load, "load IR again" and "create IR" lights.
    void ShowLoadLights();
    void ShowLoadAgainLight();
    void ShowTypeLights();
    // The reset buttons of the envelope and EQ section.
    void HandleResetButton(long controlId);
    void ResetEnvelope(long kind);
    void ResetEQ();
    void ResyncEnvelopeGraphs();
    void UpdateAllTimeTexts();
    void RefreshForIRType();
    void ActivateStartPositionGroup(bool on);
    void ActivateStereoGroup(bool on);
    bool GraphSync(long code);
    // The four bands' curves and their sum from the DSP's filter chain.
    void UpdateEQCurves();
    void ShowEQSwitch();
    void SyncSelectedBand(long leader);
    void SetValue(long index, float value, long reason);
    // The DSP's overviews into the envelope graph, when written since last shown.
    void RefreshOverviews();
    void RefreshProgress();

    // The editor's views the shell drives; all null while it is closed.
    struct TEditorViews {
        GImageView* background = nullptr;
        GImageView* inputOutputPanel = nullptr;
        std::array<GImageView*, 4> panels{};
        GImageView* eqFrame = nullptr;
        GImageView* definitionPanel = nullptr;
        GVavoraEnvelopeView* envelope = nullptr;
        ZUZCtMultiBandEQ* eqGraph = nullptr;
        GLevelMeterBar* progress = nullptr;
    };
    TEditorViews views_;
    std::unique_ptr<CConvolutionReverbDSP> dsp_;
    // The host's idle work and its parameter changes may come from two
    // threads; the DSP's main-thread side sees one at a time.
    std::mutex dspMutex_;
    std::array<std::unique_ptr<GVavoraValueMapper>, kControllerCount> mappers_;
    std::array<float, kControllerCount> altValues_{};
    long irType_ = kSynthesized;
    std::string irPath_;
    std::string irName_;
    std::string refusal_;
    float startFactor_ = 1.0f;
    float lengthFactor_ = 1.0f;
    float rateDivider_ = 1.0f;
    bool preserveLength_ = false;
    bool initialised_ = false;
    bool readingSetting_ = false;
    bool reapplySetting_ = false;
    long lastLoadCount_ = 0;
    long shownOverviewUpdates_ = -1;
    // The factor and response length the start entries were last labelled with.
    float labelFactor_ = -1.0f;
    float labelLength_ = -1.0f;
    std::atomic<bool> startLabelsChanged_{false};
    // A build finished since the editor last showed the response.
    std::atomic<bool> responsePending_{false};
    // Set on the main thread, read by the host's idle work as well.
    std::atomic<long> busyState_{kBusyOff};
    std::atomic<double> busyStart_{0.0};
    BusyClock busyClock_ = nullptr;  // null: the steady clock
    // Whether the indication was still on after the last change the DSP
    // took; a filter mode change lights it only then.
    std::atomic<bool> lastChangeBusy_{false};
    bool reanchorPoints_ = false;
    // A created response moves the attack and decay ends: the zooms follow
    // at the next idle refresh. A parameter change may come from the host's
    // thread, hence atomic.
    std::atomic<bool> syncGraphs_{false};
};
